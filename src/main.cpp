#include "shell/main.h"

#ifdef QUORVEL_DEBUG_BUILD
#include "dev/dev_hooks.h"
#endif

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
#ifdef QUORVEL_DEBUG_BUILD
    Main::install_dev_hooks = [](Main* root) { new DevHooks(root); };
#endif
    AppWindow window;
    window.show();
    return app.exec();
}
