// The debug hooks' stagings of the office, the gates and the panels, after the first connection.
#include "dev_stage.h"
#include "setup/engine_gate.h"
#include "setup/settings_panel.h"
#include "setup/folder_picker.h"
#include "shell/hire_dialog.h"
#include "shell/main.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestDevStage : public QObject {
    Q_OBJECT

    DevStage _stage;
    QStringList _said;

    void set(const char* name, const QByteArray& value) { _stage.set(name, value); }
    std::unique_ptr<Main> start() { return _stage.start(); }

private slots:
    void initTestCase() { QVERIFY(_stage.set_up_case([this](const QString& line) { _said.append(line); })); }
    void init() {
        _said.clear();
        QVERIFY(_stage.set_up());
    }
    void cleanup() { _stage.tear_down(); }

    void key_names() {
        QCOMPARE(DevHooks::key_of(QStringLiteral("d")), Qt::Key_D);
        QCOMPARE(DevHooks::key_of(QStringLiteral("space")), Qt::Key_Space);
        QCOMPARE(DevHooks::key_of(QStringLiteral("enter")), Qt::Key_Return);
        QCOMPARE(DevHooks::key_of(QStringLiteral("q")), Qt::Key_unknown);
    }

    // A toast with the sample name and 3 in place of %s and %d, and the Codex gate's staged code page:
    // the device code with its copy button, no code entry.
    void toast_and_codex_code_page() {
        set("OFFICE_PANEL", "toast:%s님 외 %d명,login:codex:code,nosuch");
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(m->toast_text().contains(QStringLiteral("외 3명")), 10000);
        QVERIFY(!m->toast_text().contains(u'%'));
        EngineGate* gate = m->codex_login;
        QTRY_VERIFY(gate->showing());
        QVERIFY(gate->device_code->isVisible());
        QVERIFY(gate->copy_button->isVisible());
        QVERIFY(!gate->code_field->isVisible());
        QVERIFY(!gate->check_button->isVisible());
        QVERIFY(!gate->start_button->isVisible());
        QCOMPARE(gate->title->text(), QStringLiteral("브라우저에서 로그인하세요"));
        QVERIFY(gate->description->text().contains(QStringLiteral("https://")));
    }

    // The agy gate's code page asks for the code; the settings panel shows logout armed, still logged in.
    void agy_code_page_and_armed_logout() {
        set("OFFICE_PANEL", "settings:armed,login:agy:code");
        auto m = start();
        QSignalSpy logout(m->settings_panel, &SettingsPanel::logout_requested);
        EngineGate* gate = m->agy_login;
        QTRY_VERIFY_WITH_TIMEOUT(gate->showing(), 10000);
        QVERIFY(gate->code_field->isVisible());
        QVERIFY(gate->check_button->isVisible());
        QVERIFY(!gate->device_code->isVisible());
        QCOMPARE(gate->status->text(), QStringLiteral("로그인이 끝나기를 기다리는 중..."));
        QVERIFY(m->settings_panel->logout_armed());
        QCOMPARE(m->settings_panel->logout_button->text(), QStringLiteral("한 번 더 누르면 로그아웃해요"));
        QCOMPARE(logout.size(), 0);
        QVERIFY(m->office_shown());
    }

    // Walking makes a seated boss stand up: seated next to the nearest boss chair first, then walked.
    void walking_stands_the_boss_up() {
        set("OFFICE_DEMO_WALK_AFTER", "1|down:0.6");
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(_said.filter(QStringLiteral("[stand] 뒤")).size() == 1, 15000);
        const QStringList lines = _said.filter(QStringLiteral("[stand]"));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("[stand] 앉기: true 의자=(")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("[stand] 전: seated=true")), qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).startsWith(QStringLiteral("[stand] 뒤: seated=false")), qPrintable(lines.at(2)));
    }

    // Selecting an employee far from the boss calls it over; after deselecting it goes back to its seat.
    void select_then_deselect() {
        set("OFFICE_SELECT", "dave");
        set("OFFICE_DESELECT_AFTER", "1.5");
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(_said.filter(QStringLiteral("[select] 해제 뒤")).size() == 1, 15000);
        const QStringList lines = _said.filter(QStringLiteral("[select]"));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("[select] 선택 해제, dave mode=")), qPrintable(lines.at(0)));
        QVERIFY2(!lines.at(0).endsWith(QStringLiteral("mode=0")), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), QStringLiteral("[select] 해제 뒤 mode=3"));
    }
    // The Claude gate lets its follow-up run when the home PC is signed in (the toast), and an offline
    // employee's alert is staged from its patched record.
    void claude_login_and_offline_alert() {
        set("OFFICE_CLAUDE_LOGIN", "1");
        set("OFFICE_PANEL", "offline:bob,offline:nobody");
        auto m = start();
        QTRY_COMPARE_WITH_TIMEOUT(m->toast_text(), QStringLiteral("Claude 로그인 확인됨"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m->_find(QStringLiteral("bob")).value(QStringLiteral("state")).toString(),
                                  QStringLiteral("offline"), 5000);
        QVERIFY(m->alert_bar->isVisible());
        QVERIFY(m->alert_text->text().contains(m->_dn(QStringLiteral("bob"))));
    }

    // An index past the folder list takes its last item, the folder picker; the pick with ":ok" adds
    // and selects the folder and prints it with the folder explanation.
    void hire_with_a_picked_folder() {
        set("OFFICE_HIRE", "99");
        set("OFFICE_HIRE_PICK", "projects/site:ok");
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(_said.filter(QStringLiteral("[hire-pick]")).size() == 1, 15000);
        QVERIFY(m->hire_dialog->isVisible());
        QVERIFY(!m->hire_dialog->hire_picker->isVisible());
        const QString line = _said.filter(QStringLiteral("[hire-pick]")).first();
        QVERIFY2(line.contains(QStringLiteral("site")), qPrintable(line));
        QVERIFY(line.contains(QStringLiteral(" | ")));
    }
};

QTEST_MAIN(TestDevStage)
#include "tst_dev_stage.moc"
