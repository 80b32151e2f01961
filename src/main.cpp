#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/lang.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    Lang::setup();

    QLabel window;
    window.setWindowTitle(QStringLiteral("Quorvel"));
    window.resize(960, 600);
    window.show();
    return app.exec();
}
