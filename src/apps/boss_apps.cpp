#include "apps/boss_apps.h"

#include "apps/appmaker/app_maker.h"
#include "laptop/boss_laptop.h"

void BossApps::install(BossLaptop* laptop) {
    if (!laptop)
        return;
    laptop->install_app(QStringLiteral("appmaker"), [](BossLaptop* l) -> QWidget* { return new AppMaker(l); });
}
