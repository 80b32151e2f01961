// The shell's part of same-floor presence: what presence may do to the office world of the moment.
#include "core/presence_sync.h"
#include "shell/main.h"
#include "world/boss.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <cmath>

// Bundles the calls through which presence reads and changes the office, so that code needs no
// pointer to the world itself. Each hook fetches `world_view->office()` when it is called, never
// at the time of building. Only `has_world` and `world_object` check for a null `world_view`; the
// caller must see `has_world` return true before using the others. The hooks hold a plain `this`,
// so they must not outlive the shell.
PresenceWorld Main::_presence_world_hooks() {
    PresenceWorld w;
    // Every call goes to the current world: a change of floor plan replaces it.
    w.has_world = [this] { return world_view && world_view->office().is_built() && world_view->office().boss; };
    w.world_object = [this]() -> QObject* { return world_view ? &world_view->office() : nullptr; };
    w.hook_local_calls = [this](PresenceSync* p) {
        OfficeWorld* world = &world_view->office();
        // Qt drops these connections when the world is destroyed, so a new world needs this hook
        // to run again.
        connect(world, &OfficeWorld::employee_called_local, p, &PresenceSync::local_call);
        connect(world, &OfficeWorld::employee_released_local, p, &PresenceSync::local_release);
    };
    w.call_employee = [this](const QString& name, const QString& by) { world_view->office().call_employee(name, by); };
    w.release_remote = [this](const QString& name) { world_view->office().release_remote(name); };
    w.boss_state = [this] {
        const OfficeWorld& world = world_view->office();
        const Boss& boss = *world.boss;
        // The speed is the length of the velocity: (3, 4) gives 5, whatever the direction.
        return PresenceBoss{boss.position.x(),
                            boss.position.y(),
                            boss.facing,
                            std::hypot(boss.velocity.x(), boss.velocity.y()),
                            boss.seated,
                            boss.pose,
                            world.is_walking_to()};
    };
    w.show_speech = [this](const QString& key, const QString& text, bool raw) {
        world_view->show_speech(key, text, raw);
    };
    w.upsert_remote = [this](const QJsonObject& person) { world_view->office().upsert_remote(person); };
    w.remove_remote = [this](const QString& id) { world_view->office().remove_remote(id); };
    w.clear_remotes = [this] { world_view->office().clear_remotes(); };
    w.remote_count = [this] { return int(world_view->office().remotes().size()); };
    return w;
}
