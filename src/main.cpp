#include "core/ui_kit.h"
#include "shell/main.h"

#ifdef QUORVEL_DEBUG_BUILD
#include "dev/dev_hooks.h"
#endif

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    // Whatever no screen styles itself (message boxes, menus, tooltips) takes the dark panels' colours.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(UiKit::dark_palette());
#ifdef QUORVEL_DEBUG_BUILD
    Main::install_dev_hooks = [](Main* root) { new DevHooks(root); };
#endif
    AppWindow window;
    window.show();
    return app.exec();
}
