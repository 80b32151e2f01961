#include "apps/boss_apps.h"

#include "laptop/boss_laptop.h"

void BossApps::install(BossLaptop* laptop) {
    if (!laptop)
        return;
}
