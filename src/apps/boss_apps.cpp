/*
 * Registers the boss pages with the laptop, each under a short id with a function that builds it.
 * No page is made here: a widget comes into being when its function is called, with the laptop
 * passed in as host.
 */
#include "apps/boss_apps.h"

#include "apps/board/board_app.h"
#include "apps/teams/teams_app.h"
#include "apps/company/company_app.h"
#include "apps/execs/exec_app.h"
#include "apps/appmaker/app_maker.h"
#include "laptop/boss_laptop.h"

void BossApps::install(BossLaptop* laptop) {
    if (!laptop)
        return;
    laptop->install_app(QStringLiteral("board"), [](BossLaptop* l) -> QWidget* { return new BoardApp(l); });
    laptop->install_app(QStringLiteral("teams"), [](BossLaptop* l) -> QWidget* { return new TeamsApp(l); });
    laptop->install_app(QStringLiteral("company"), [](BossLaptop* l) -> QWidget* { return new CompanyApp(l); });
    laptop->install_app(QStringLiteral("execs"), [](BossLaptop* l) -> QWidget* { return new ExecApp(l); });
    laptop->install_app(QStringLiteral("appmaker"), [](BossLaptop* l) -> QWidget* { return new AppMaker(l); });
}
