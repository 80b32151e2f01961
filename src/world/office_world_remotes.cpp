// The world's side of the visiting bosses: their table by presence id, which of them are drawn, and
// what their coming and going means for the employees they called.
#include "world/employee.h"
#include "world/office_world.h"
#include "world/remote_boss.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

// Keeps the visiting bosses in two containers that change together: _remotes finds one by id, and
// _arrivals holds the order in which they came. The first MAX_DRAWN_REMOTES in that order are
// drawn, so _pick_drawn runs after each arrival and departure. A departure also sends home the
// employees that visitor had called. The queries for points and heads report drawn visitors only.
void OfficeWorld::upsert_remote(const QJsonObject& person) {
    const QJsonValue v = person.value("id"_L1);
    const QString id = v.isString() ? v.toString() : QString();
    if (id.isEmpty())
        return;
    RemoteBoss* r = _remotes.value(id);
    if (!r) {
        r = new RemoteBoss(this);
        r->id = id;
        _remotes.insert(id, r);
        _arrivals.append(id);
        _pick_drawn();
    }
    r->apply(person);
}

void OfficeWorld::remove_remote(const QString& id) {
    RemoteBoss* r = _remotes.take(id);
    if (!r)
        return;
    _arrivals.removeOne(id);
    delete r;
    // Whoever moves up into the freed place starts to be drawn now.
    _pick_drawn();
    // Names are gathered first because _go_back and remove change _moves, which must not happen
    // while iterating over it.
    QStringList called;
    for (auto it = _moves.cbegin(); it != _moves.cend(); ++it) {
        if (it->caller == id && (it->mode == TO_BOSS || it->mode == WAITING))
            called.append(it.key());
    }
    for (const QString& name : std::as_const(called)) {
        if (Employee* f = _figure(name))
            _go_back(name, f);
        else
            _moves.remove(name);
    }
}

void OfficeWorld::clear_remotes() {
    // A copy, since remove_remote takes ids out of _arrivals.
    const QStringList ids = _arrivals;
    for (const QString& id : ids)
        remove_remote(id);
}

void OfficeWorld::_pick_drawn() {
    for (qsizetype i = 0; i < _arrivals.size(); ++i) {
        if (RemoteBoss* r = _remotes.value(_arrivals.at(i)))
            r->drawn = i < MAX_DRAWN_REMOTES;
    }
}

QList<RemoteBoss*> OfficeWorld::drawn_remotes() const {
    QList<RemoteBoss*> out;
    const qsizetype n = std::min<qsizetype>(_arrivals.size(), MAX_DRAWN_REMOTES);
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (RemoteBoss* r = _remotes.value(_arrivals.at(i)))
            out.append(r);
    }
    return out;
}

QHash<QString, QPointF> OfficeWorld::remote_points() const {
    QHash<QString, QPointF> out;
    for (const RemoteBoss* r : drawn_remotes())
        out.insert(r->id, r->position);
    return out;
}

QHash<QString, std::pair<QPointF, QString>> OfficeWorld::remote_heads() const {
    QHash<QString, std::pair<QPointF, QString>> out;
    for (const RemoteBoss* r : drawn_remotes())
        out.insert(r->id, {r->head(), r->label});
    return out;
}

void OfficeWorld::step_remotes(double dt) {
    // Visitors that are not drawn step too, so their state is current when they move up.
    for (RemoteBoss* r : std::as_const(_remotes))
        r->step(dt);
}
