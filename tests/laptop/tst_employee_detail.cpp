// The employee sheet's detail page against the stand-in home server: what each control sends, the
// safe mode lines, the model menu, the role card and persona forms, the delete dialog and the reduced
// page of an executive.
#include "core/bridge_client.h"
#include "core/states.h"
#include "core/ui_kit.h"
#include "home/home_stub.h"
#include "laptop/avatar.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"
#include "laptop/employee_sheet.h"
#include "world/character_frames.h"
#include "world/look_picker.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

namespace {
constexpr int WAIT = 5000;

// Builds one employee record for the tests that hand the list in themselves. `more` is a copy, so
// the caller's object stays as it was, and a "name" inside it is overwritten by `name`. Example:
// emp("a", {{"fired", true}}) gives name "a", fired true and state "idle".
QJsonObject emp(const QString& name, QJsonObject more = {}) {
    more.insert(QStringLiteral("name"), name);
    // A state given by the caller wins over the default, which is how the rows for working and
    // offline employees work.
    if (!more.contains(QStringLiteral("state")))
        more.insert(QStringLiteral("state"), QStringLiteral("idle"));
    return more;
}

// Fills the sheet's static hooks with the real look picker: make the widget, read its look, set
// its look, and find the look of an employee. The casts hold because the widget handed to the
// second and third function must be the one the first made. `init` clears the hooks again, so a
// test that needs the look chip calls this before its page is built.
void use_look_picker() {
    EmployeeSheet::looks = {
        [](QWidget* parent) -> QWidget* { return new LookPicker(parent); },
        [](QWidget* p) { return static_cast<LookPicker*>(p)->look(); },
        [](QWidget* p, const QString& code) { static_cast<LookPicker*>(p)->set_look(code); },
        [](const QString& n, const QString& r, const QString& l) {
            return CharacterFrames::picker_look(n, r, l);
        }};
}

// A shown laptop with the sheet open; with `home`, against the stand-in, whose employee lists reach it
// as they reach the program.
struct Sheet {
    QTemporaryDir data;
    std::unique_ptr<HomeStub> stub;
    BridgeClient bridge;
    BossLaptop laptop;

    explicit Sheet(bool home, const QJsonObject& me = {}) {
        laptop.set_role(me, 3);
        laptop.resize(960, 720);
        if (home) {
            HomeStub::Options options;
            options.work_ms = 0;
            options.data_dir = data.path();
            stub = std::make_unique<HomeStub>(options);
            QVERIFY(stub->listen());
            // The spy is made before `open` so that it cannot miss the signal.
            QSignalSpy up(&bridge, &BridgeClient::connected);
            QCOMPARE(bridge.open(QStringLiteral("127.0.0.1"), stub->port(), QStringLiteral("demo-key")),
                     BridgeClient::OpenError::Ok);
            QVERIFY(up.wait(WAIT));
            laptop.bridge = &bridge;
            QObject::connect(&bridge, &BridgeClient::event_received, &laptop, [this](const QJsonObject& ev) {
                if (ev.value(QStringLiteral("event")).toString() == QLatin1String("employees"))
                    laptop.set_employees(ev.value(QStringLiteral("employees")).toArray(),
                                         ev.value(QStringLiteral("teams")).toArray());
            });
            // The first lists are handed over directly, so the cards are there without waiting for
            // an event.
            laptop.open(stub->employees(), stub->teams());
        } else {
            laptop.open({});
        }
        // Keyboard focus takes effect in an active window, and several tests type text or check
        // which field has the focus.
        laptop.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&laptop));
        // The sheet is opened the way a user does it, through its dock icon; `sheet`, `part` and
        // `page` find their widgets after this click.
        QTest::mouseClick(laptop.dock_icon(QStringLiteral("sheet")), Qt::LeftButton);
    }
    [[nodiscard]] EmployeeSheet* sheet() const { return laptop.findChild<EmployeeSheet*>(); }
    // Looks the widget up by object name at every call and gives null when there is none. A
    // rebuilt page brings new widgets under the same names, so after a new employee list a test
    // asks again or keeps a QPointer rather than a plain pointer.
    template <class T = QWidget> [[nodiscard]] T* part(const QString& name) const {
        return laptop.findChild<T*>(name);
    }
    // Null while the sheet shows its list, which the tests use to tell that the page has been
    // left.
    [[nodiscard]] QWidget* page() const { return part(QStringLiteral("detail_page")); }
    // The page's section of that name, or null.
    [[nodiscard]] QWidget* section(const char* name) const {
        // Sections are told apart by a dynamic property, not by object name. A frame without the
        // property gives an empty string and so matches no section name.
        for (QFrame* f : laptop.findChildren<QFrame*>())
            if (f->property("section").toString() == QLatin1String(name))
                return f;
        return nullptr;
    }
    // A hidden message line counts as no message, whatever text it still holds. That lets a test
    // compare with an empty string to say that nothing is being told.
    [[nodiscard]] QString message() const {
        auto* line = part<QLabel>(QStringLiteral("sheet_message"));
        return line->isVisible() ? line->text() : QString();
    }
    // Taps the employee's card (under the fired filter when `fired`) and waits for its page.
    bool open_page(const QString& name, bool fired = false) {
        // Former employees are listed under their own filter, so it has to be pressed before the
        // card is looked for. There is no wait in between: the cards must be in place when the
        // click returns.
        if (fired)
            QTest::mouseClick(part<QPushButton>(QStringLiteral("sheet_filter_fired")), Qt::LeftButton);
        QWidget* card = nullptr;
        // The property holds the record's "name", such as "nora", and not the display name on the
        // card. Should two cards carry the same name, the last one found is tapped.
        for (QWidget* w : laptop.findChildren<QWidget*>(QStringLiteral("sheet_card")))
            if (w->property("employee").toString() == name)
                card = w;
        // Without a card nothing is clicked, and the false result makes the caller's QVERIFY stop
        // the test there.
        if (!card)
            return false;
        QTest::mouseClick(card, Qt::LeftButton);
        return QTest::qWaitFor([&] { return page() && page()->isVisible(); }, WAIT);
    }
    // Taps the button of that name once it shows: a page built anew shows from the event loop.
    void click(const QString& name) {
        QPushButton* b = nullptr;
        // The button is looked up again at every poll, because the page may be replaced during the
        // wait and a pointer taken earlier would then be stale. On a timeout the failure prints
        // the button's name, as many tests go through this one line.
        QVERIFY2(QTest::qWaitFor([&] { return (b = part<QPushButton>(name)) && b->isVisible(); }, WAIT),
                 qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Presses OK in the dialog of that name once it shows.
    void accept(const QString& dialog) {
        QDialog* d = nullptr;
        // The dialog may not exist yet when this is called, so both its lookup and its visibility
        // are polled. The search starts at the sheet, so a dialog has to be a child of the sheet
        // to be found.
        QVERIFY(QTest::qWaitFor([&] { return (d = sheet()->findChild<QDialog*>(dialog)) && d->isVisible(); },
                                WAIT));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("dialog_ok")), Qt::LeftButton);
    }
    // The model menu once it shows, or null.
    [[nodiscard]] QMenu* shown_menu() const {
        // The result of the wait is dropped because the menu's own state is checked again
        // afterwards: after a timeout the pointer is either null or a menu that is not visible,
        // and both come back as null.
        QMenu* menu = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                return (menu = sheet()->findChild<QMenu*>(QStringLiteral("model_menu"))) && menu->isVisible();
            },
            WAIT);
        return menu && menu->isVisible() ? menu : nullptr;
    }
    // The requests of `type` the stand-in received, without their id and type.
    [[nodiscard]] QList<QJsonObject> sent(const QString& type) const {
        QList<QJsonObject> out;
        for (QJsonObject f : stub->received()) {
            if (f.value(QStringLiteral("type")).toString() != type)
                continue;
            f.remove(QStringLiteral("id"));
            f.remove(QStringLiteral("type"));
            out.append(f);
        }
        return out;
    }
};

// Accepts null: both casts then give null and the result is empty. The tables rely on this, since
// an empty expected text also covers a widget that is not on the page. A label that carries a
// `full_text` property is read from there instead of from what it displays.
QString text_of(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->property("full_text").isValid() ? l->property("full_text").toString() : l->text();
    if (auto* b = qobject_cast<const QPushButton*>(w))
        return b->text();
    return {};
}
} // namespace

// Each test builds its own `Sheet`, so windows, connections and employee records do not pass from
// one to the next. A slot whose name ends in `_data` fills the table for the slot of the same
// name, which then runs once per row.
class TestEmployeeDetail : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and before every row of a table. The hooks and
    // the model list are static and would outlive a `Sheet`: a picker left behind would add a look
    // chip where none is expected, and a remembered model list would spoil the counts of fetches.
    void init() {
        Avatar::faces = {};
        EmployeeSheet::looks = {};
        States::forget_models();
    }

    // Every control that changes the employee sends its request with exactly its arguments, after its
    // dialog where it has one.
    void controls_send_their_arguments_data() {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<bool>("fired");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("said");
        // Makes the expected arguments: the employee's name plus whatever the request carries
        // besides. Example: name("bob", {{"on", true}}) is the object {name: "bob", on: true}.
        const auto name = [](const char* n, QJsonObject more = {}) {
            more.insert(QStringLiteral("name"), QLatin1String(n));
            return more;
        };
        // The request carries the plain name "frank", while the message speaks of the display
        // name. The rows below keep the same split, apart from the deletion, which reports the
        // plain name.
        QTest::newRow("back to work") << "frank" << false << "offline_rehire"
                                      << ""
                                      << "rehire" << name("frank")
                                      << "지훈이(가) 다시 출근했어요.";
        // Bob's safe mode is off, so the same chip that asks first for alice sends "on" here
        // without a question.
        QTest::newRow("safe mode on") << "bob" << false << "safe_toggle"
                                      << ""
                                      << "employee.isolation" << name("bob", {{QStringLiteral("on"), true}})
                                      << "준호님이 하던 일을 끝내면 적용합니다";
        QTest::newRow("safe mode off, asked first")
            << "alice" << false << "safe_toggle"
            << "safe_off_dialog"
            << "employee.isolation" << name("alice", {{QStringLiteral("on"), false}})
            << "민지님이 하던 일을 끝내면 적용합니다";
        // The new value is the opposite of the present one: alice is being asked about commands,
        // so the press sends false, and dave in the next row is not, so it sends true.
        QTest::newRow("stop asking") << "alice" << false << "ask_toggle"
                                     << ""
                                     << "employee.askCommands"
                                     << name("alice", {{QStringLiteral("on"), false}})
                                     << "민지님은 이제 명령을 묻지 않고 실행해요";
        QTest::newRow("ask every time")
            << "dave" << false << "ask_toggle"
            << ""
            << "employee.askCommands" << name("dave", {{QStringLiteral("on"), true}})
            << "도윤님은 이제 명령마다 물어봐요";
        // The dialog is accepted without touching the picker, so the expected look is the one the
        // picker starts with for alice.
        QTest::newRow("look") << "alice" << false << "detail_look"
                              << "look_dialog"
                              << "employee.look"
                              << name("alice",
                                      {{QStringLiteral("look"), QStringLiteral("f0-2b1d14-e0607e")}})
                              << ""; // a new look says nothing
        QTest::newRow("fire") << "carol" << false << "detail_fire"
                              << "fire_dialog"
                              << "fire" << name("carol")
                              << "서연님을 해고했습니다 ([퇴사]에서 재고용할 수 있습니다)";
        QTest::newRow("rehire") << "nora" << true << "detail_rehire"
                                << ""
                                << "rehire" << name("nora")
                                << "나래님이 다시 출근합니다";
        // The dialog is accepted as it opens, with its folder box unchecked, so the folder flag is
        // false. `delete_dialog` covers the checked box.
        QTest::newRow("delete, folder kept")
            << "nora" << true << "detail_remove"
            << "remove_dialog"
            << "employee.remove" << name("nora", {{QStringLiteral("folder"), false}})
            << "nora 삭제했습니다";
    }
    void controls_send_their_arguments() {
        QFETCH(QString, employee);
        QFETCH(bool, fired);
        QFETCH(QString, control);
        QFETCH(QString, dialog);
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(QString, said);
        // The look row needs this: the chip is on the page only when the picker hooks are set. It
        // has to come before `open_page`, which builds the page.
        use_look_picker();
        Sheet s(true);
        QVERIFY(s.open_page(employee, fired));
        // Opening the page may send requests of its own. They are dropped here, so the count of
        // one below belongs to the control alone.
        s.stub->clear_received();
        s.click(control);
        if (!dialog.isEmpty())
            s.accept(dialog);
        // Waits for the request first and compares its arguments after that, so a wrong argument
        // is reported as a difference between two objects and not as a timeout.
        QTRY_COMPARE_WITH_TIMEOUT(s.sent(type).size(), 1, WAIT);
        QCOMPARE(s.sent(type).first(), args);
        QTRY_COMPARE_WITH_TIMEOUT(s.message(), said, WAIT);
    }

    void safe_mode_lines_data() {
        QTest::addColumn<QJsonObject>("e");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QString>("ask_chip");
        // Puts the isolation record into an employee together with the two other fields these
        // lines depend on. Left out, `commands` becomes an empty string, for which the table
        // expects neither a command line nor an ask chip.
        const auto with = [](QJsonObject iso, const QString& commands = {},
                             const QString& engine = QStringLiteral("claude")) {
            return emp(QStringLiteral("a"), {{QStringLiteral("isolation"), iso},
                                             {QStringLiteral("commands"), commands},
                                             {QStringLiteral("engine"), engine}});
        };
        const QString ask_each = QStringLiteral("명령을 실행할 때마다 사장님께 물어봐요");
        const QString off_asks =
            QStringLiteral("안전 모드가 꺼져 있어서 명령을 실행할 때마다 사장님께 물어봐요");
        // The status line goes by "on" and the chip by "want". Here safe mode is still on while
        // the wish is off, so the status says it is on and will go off, and the chip offers to
        // switch it on again.
        QTest::newRow("on, going off") << with({{QStringLiteral("on"), true},
                                                {QStringLiteral("want"), false},
                                                {QStringLiteral("pending"), true}},
                                               QStringLiteral("ask"))
                                       << "안전 모드 켜짐 · 다음에 다시 출근하면 꺼져요"
                                       << "켜기" << ask_each << "묻지 않기";
        // Without a "want" the chip behaves as if it were true and offers to switch off. The "off
        // until next start" row shows the same with "on" false: the status says off, but the chip
        // offers to switch off, since safe mode is due to come back.
        QTest::newRow("on") << with({{QStringLiteral("on"), true}}, QStringLiteral("auto"))
                            << "안전 모드 켜짐"
                            << "끄기"
                            << "명령은 묻지 않고 실행해요 (되돌리기 어려운 것만 물어봐요)"
                            << "매번 묻기";
        // With safe mode off the command line says that every command is asked about, even though
        // "commands" is "auto", and there is no chip to change that. The next row expects the same
        // line for "ask".
        QTest::newRow("off by the boss") << with({{QStringLiteral("on"), false},
                                                  {QStringLiteral("want"), false},
                                                  {QStringLiteral("off"), QStringLiteral("boss")}},
                                                 QStringLiteral("auto"))
                                         << "안전 모드 꺼짐 (사장님이 끔)"
                                         << "켜기" << off_asks << "";
        QTest::newRow("off until next start")
            << with({{QStringLiteral("on"), false}, {QStringLiteral("off"), QStringLiteral("next")}},
                    QStringLiteral("ask"))
            << "안전 모드 꺼짐 · 다음에 다시 출근하면 안전 모드가 켜져요"
            << "끄기" << off_asks << "";
        // There is no "off" field here, just a sentence in "reason". This sentence has to lead to
        // the same status as "off" being "boss".
        QTest::newRow("off, older server's words")
            << with({{QStringLiteral("on"), false},
                     {QStringLiteral("want"), false},
                     {QStringLiteral("reason"), QStringLiteral("사장이 격리를 껐습니다")}})
            << "안전 모드 꺼짐 (사장님이 끔)"
            << "켜기"
            << ""
            << "";
        QTest::newRow("off, no reason")
            << with({{QStringLiteral("on"), false}, {QStringLiteral("want"), false}}) << "안전 모드 꺼짐"
            << "켜기"
            << ""
            << "";
        // An unknown reason is added to the status as it came, with its tags left in the text as
        // plain characters. With no "want" given, the chip again offers to switch off.
        QTest::newRow("off, free reason")
            << with({{QStringLiteral("on"), false},
                     {QStringLiteral("reason"), QStringLiteral("<b>디스크 부족</b>")}})
            << "안전 모드 꺼짐 · <b>디스크 부족</b>"
            << "끄기"
            << ""
            << "";
        // For an engine other than those with the switch the status is still told, but the toggle
        // chip is gone.
        QTest::newRow("an engine without the switch")
            << with({{QStringLiteral("on"), true}}, QString(), QStringLiteral("other")) << "안전 모드 켜짐"
            << ""
            << ""
            << "";
        // With no isolation record the whole section is missing. The command line goes with it,
        // although "commands" is set.
        QTest::newRow("an older server: no section")
            << emp(QStringLiteral("a"), {{QStringLiteral("commands"), QStringLiteral("ask")}}) << ""
            << ""
            << ""
            << "";
    }
    void safe_mode_lines() {
        QFETCH(QJsonObject, e);
        QFETCH(QString, status);
        QFETCH(QString, chip);
        QFETCH(QString, commands);
        QFETCH(QString, ask_chip);
        Sheet s(false);
        s.laptop.set_employees({e});
        QVERIFY(s.open_page(QStringLiteral("a")));
        // An empty expected status stands for a missing section. The four texts below then compare
        // as empty too, because `text_of` gives an empty text for a widget that is not there.
        QCOMPARE(bool(s.section("safe_mode")), !status.isEmpty());
        QCOMPARE(text_of(s.part(QStringLiteral("safe_status"))), status);
        QCOMPARE(text_of(s.part(QStringLiteral("safe_toggle"))), chip);
        QCOMPARE(text_of(s.part(QStringLiteral("ask_status"))), commands);
        QCOMPARE(text_of(s.part(QStringLiteral("ask_toggle"))), ask_chip);
    }

    // Safe mode switched off through the chip and its question, then on again: each new employee list
    // redraws the status, the chip and the command row.
    void safe_mode_follows_the_list() {
        Sheet s(true);
        QVERIFY(s.stub->finish_work(QStringLiteral("alice"))); // idle, so the switch applies at once
        QVERIFY(s.open_page(QStringLiteral("alice")));
        QCOMPARE(text_of(s.part(QStringLiteral("safe_toggle"))), QStringLiteral("끄기"));
        s.click(QStringLiteral("safe_toggle"));
        s.accept(QStringLiteral("safe_off_dialog"));
        QTRY_COMPARE_WITH_TIMEOUT(text_of(s.part(QStringLiteral("safe_status"))),
                                  QStringLiteral("안전 모드 꺼짐 (사장님이 끔)"), WAIT);
        QCOMPARE(text_of(s.part(QStringLiteral("safe_toggle"))), QStringLiteral("켜기"));
        QCOMPARE(text_of(s.part(QStringLiteral("ask_status"))),
                 QStringLiteral("안전 모드가 꺼져 있어서 명령을 실행할 때마다 사장님께 물어봐요"));
        // While safe mode is off every command is asked about, so the choice between asking and
        // not asking has to disappear.
        QVERIFY(!s.part(QStringLiteral("ask_toggle")));

        // Switching on has no question to accept: this click alone leads to the new status.
        s.click(QStringLiteral("safe_toggle"));
        QTRY_COMPARE_WITH_TIMEOUT(text_of(s.part(QStringLiteral("safe_status"))), QStringLiteral("안전 모드 켜짐"),
                                  WAIT);
        QCOMPARE(text_of(s.part(QStringLiteral("safe_toggle"))), QStringLiteral("끄기"));
        QCOMPARE(text_of(s.part(QStringLiteral("ask_status"))),
                 QStringLiteral("명령을 실행할 때마다 사장님께 물어봐요"));
        QCOMPARE(text_of(s.part(QStringLiteral("ask_toggle"))), QStringLiteral("묻지 않기"));
    }

    // A new employee list builds the page again only when what the page draws of its own employee
    // changed; either way the boss's half-typed persona, role card and name stay where they are, with
    // the focus, and the fields he has not touched show the new record.
    void page_rebuilds_only_for_what_it_draws_data() {
        // `who` is the employee whose record changes while alice's page is open, `key` and `value`
        // are the change, and `rebuilt` tells whether her page must be a new widget afterwards.
        // The key "role+model" stands for two changes in one list and is handled apart in the
        // test.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("rebuilt");
        const QJsonObject off{{QStringLiteral("on"), false},
                              {QStringLiteral("want"), false},
                              {QStringLiteral("off"), QStringLiteral("boss")}};
        QTest::newRow("another's safe mode") << "bob" << "isolation" << QJsonValue(off) << false;
        QTest::newRow("another's model") << "bob" << "model" << QJsonValue(QStringLiteral("gpt-5")) << false;
        // Carol is not in the starting list, so this row adds a record instead of changing one.
        QTest::newRow("a new colleague") << "carol" << "team" << QJsonValue(QStringLiteral("web")) << false;
        // The boss has typed into the persona by then, so the typed text must win over this new
        // value. An untouched field takes the new one, as the job title row shows.
        QTest::newRow("its persona saved elsewhere")
            << "alice" << "persona" << QJsonValue(QStringLiteral("다른 글")) << false;
        QTest::newRow("its role card")
            << "alice" << "roleCard" << QJsonValue(QJsonObject{{QStringLiteral("owns"), QStringLiteral("화면")}})
            << false;
        // Going from working to idle leaves the page alone, while going offline, further down,
        // builds it again: an offline employee's page has a section of its own.
        QTest::newRow("its work ending") << "alice" << "state" << QJsonValue(QStringLiteral("idle")) << false;
        QTest::newRow("its job title") << "alice" << "role" << QJsonValue(QStringLiteral("리뷰어")) << false;
        QTest::newRow("its display name")
            << "alice" << "displayName" << QJsonValue(QStringLiteral("민지")) << false;
        QTest::newRow("its safe mode") << "alice" << "isolation" << QJsonValue(off) << true;
        QTest::newRow("its model") << "alice" << "model" << QJsonValue(QStringLiteral("sonnet")) << true;
        QTest::newRow("its command asks") << "alice" << "commands" << QJsonValue(QStringLiteral("auto")) << true;
        QTest::newRow("its going home") << "alice" << "state" << QJsonValue(QStringLiteral("offline")) << true;
        // The model forces a rebuild and the job title changes in the same list, so this row
        // checks that a rebuilt page shows the new title in its untouched field and still keeps
        // what the boss typed elsewhere.
        QTest::newRow("its job title and model")
            << "alice" << "role+model" << QJsonValue(QStringLiteral("리뷰어")) << true;
    }
    void page_rebuilds_only_for_what_it_draws() {
        QFETCH(QString, who);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, rebuilt);
        Sheet s(false);
        QJsonArray list{emp(QStringLiteral("alice"),
                            {{QStringLiteral("state"), QStringLiteral("working")},
                             {QStringLiteral("persona"), QStringLiteral("Calm")},
                             {QStringLiteral("model"), QStringLiteral("opus")},
                             {QStringLiteral("commands"), QStringLiteral("ask")},
                             {QStringLiteral("isolation"),
                              QJsonObject{{QStringLiteral("on"), true}, {QStringLiteral("want"), true}}}}),
                        emp(QStringLiteral("bob"), {{QStringLiteral("engine"), QStringLiteral("codex")}})};
        s.laptop.set_employees(list);
        QVERIFY(s.open_page(QStringLiteral("alice")));
        // Becomes null when the page is deleted, which is how a rebuild is noticed further down.
        // The check there runs without an event loop in between, so the old page has to be gone
        // when `set_employees` returns.
        QPointer<QWidget> page = s.page();
        auto* persona = s.part<QPlainTextEdit>(QStringLiteral("persona_text"));
        persona->setFocus();
        // The cursor starts before the existing text. Moved to the end, the keys turn "Calm" into
        // "Calm and car".
        persona->moveCursor(QTextCursor::End);
        QTest::keyClicks(persona, QStringLiteral(" and car"));
        s.click(QStringLiteral("rolecard_edit"));
        QTest::keyClicks(s.part<QTextEdit>(QStringLiteral("rolecard_owns")), QStringLiteral("screen de"));
        // The rename row is opened last, so the focus is in its field when the new list comes.
        s.click(QStringLiteral("detail_rename"));
        auto* field = s.part<QLineEdit>(QStringLiteral("rename_field"));
        // The field opens with the employee's name in it. With everything selected, the typed text
        // replaces that name.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Min"));
        // A place in the middle of "Min". A cursor simply put back at the start or the end of the
        // text, at 0 or 3, would fail the last check.
        field->setCursorPosition(1);

        // Finds the record to change; -1 means that `who` is not in the list yet, and the record
        // is then made new and appended. With alice at 0 and bob at 1, "carol" leaves it at -1.
        qsizetype at = -1;
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list.at(i).toObject().value(QStringLiteral("name")).toString() == who)
                at = i;
        QJsonObject e = at < 0 ? emp(who) : list.at(at).toObject();
        if (key == QLatin1String("role+model")) {
            e.insert(QStringLiteral("role"), value);
            e.insert(QStringLiteral("model"), QStringLiteral("sonnet"));
        } else {
            e.insert(key, value);
        }
        if (at < 0)
            list.append(e);
        else
            list.replace(at, e);
        // The whole list is passed again, as the home server's event does, even though one record
        // differs. The sheet has to find out by itself whether that touches the open page.
        s.laptop.set_employees(list);

        QCOMPARE(!page, rebuilt);
        QCOMPARE(s.part<QPlainTextEdit>(QStringLiteral("persona_text"))->toPlainText(), QStringLiteral("Calm and car"));
        // The records start without a job title, so this field is empty unless the row changes
        // "role". The boss has not typed in it, so it must follow the new record whether or not
        // the page was rebuilt.
        QCOMPARE(s.part<QLineEdit>(QStringLiteral("persona_role"))->text(),
                 key == QLatin1String("role") || key == QLatin1String("role+model") ? QStringLiteral("리뷰어") : QString());
        QVERIFY(s.part(QStringLiteral("rolecard_form"))->isVisible());
        QCOMPARE(s.part<QTextEdit>(QStringLiteral("rolecard_owns"))->toPlainText(), QStringLiteral("screen de"));
        QVERIFY(s.part(QStringLiteral("rename_row"))->isVisible());
        // Looked up again because a rebuild deletes the earlier field. The focus has to be in the
        // new one, with the same text and the same cursor position.
        field = s.part<QLineEdit>(QStringLiteral("rename_field"));
        QCOMPARE(field->text(), QStringLiteral("Min"));
        QCOMPARE(s.laptop.focusWidget(), field);
        QCOMPARE(field->cursorPosition(), 1);
    }

    // The model list of an engine that comes from the boss's account is fetched once, and the menu opens
    // only with its answer; the model already in use sends nothing when chosen again.
    void model_menu() {
        Sheet s(true);
        QVERIFY(s.open_page(QStringLiteral("carol"))); // agy, gemini-3-pro
        s.stub->set_hold(QStringLiteral("agy.models"));
        s.click(QStringLiteral("detail_model_menu"));
        QTRY_COMPARE_WITH_TIMEOUT(s.sent(QStringLiteral("agy.models")).size(), 1, WAIT);
        QVERIFY(!s.sheet()->findChild<QMenu*>());
        // The count is the number of answers that were waiting; one means that the press asked a
        // single time.
        QCOMPARE(s.stub->release_held(QStringLiteral("agy.models")), 1);
        QPointer<QMenu> menu = s.shown_menu();
        QVERIFY(menu);
        QCOMPARE(menu->width(), 160);
        QStringList rows;
        QString checked;
        // Collects the rows in menu order and the text of the checked one. The first row stands
        // for the default model, and the account's models follow it.
        for (QAction* a : menu->actions()) {
            rows.append(a->text());
            if (a->isChecked())
                checked = a->text();
        }
        QCOMPARE(rows, (QStringList{QStringLiteral("기본"), QStringLiteral("Gemini 3 Pro"),
                                    QStringLiteral("Gemini 3 Flash")}));
        QCOMPARE(checked, QStringLiteral("Gemini 3 Pro"));
        // Row 1 is the model carol already uses. Nothing can be seen of a request that is not
        // sent, so the proof comes later: after the next choice the count of `employee.model`
        // requests is one and not two.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
        QTRY_VERIFY_WITH_TIMEOUT(!menu, 2000); // freed when it closes

        // Again, without a second fetch; another model is sent, and only that.
        s.click(QStringLiteral("detail_model_menu"));
        menu = s.shown_menu();
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(2)).center());
        QTRY_COMPARE_WITH_TIMEOUT(s.sent(QStringLiteral("employee.model")).size(), 1, WAIT);
        QCOMPARE(s.sent(QStringLiteral("employee.model")).first(),
                 (QJsonObject{{QStringLiteral("name"), QStringLiteral("carol")},
                              {QStringLiteral("model"), QStringLiteral("gemini-3-flash")}}));
        // Still one after two openings of the menu: the second one used the list kept from the
        // first answer.
        QCOMPARE(s.sent(QStringLiteral("agy.models")).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(
            s.message(), QStringLiteral("서연님이 Gemini 3 Flash(으)로 다시 시작합니다 (대화는 이어집니다)"),
            WAIT);
    }

    // Without the account's list: Claude falls back on the built-in list, the others say so and open
    // no menu; the next press asks again.
    void model_list_unavailable_data() {
        // `engine` is both the prefix of the request, as in "codex.models", and the key for the
        // built-in list. Where `menu` is true no message is checked, so that column stays empty.
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QString>("message");
        QTest::newRow("claude") << "alice"
                                << "claude" << true << "";
        QTest::newRow("codex") << "bob"
                               << "codex" << false << "Codex 모델 목록을 받지 못했습니다";
    }
    void model_list_unavailable() {
        QFETCH(QString, employee);
        QFETCH(QString, engine);
        QFETCH(bool, menu);
        QFETCH(QString, message);
        Sheet s(true);
        // Set before the chip is pressed, so that the first fetch already fails.
        s.stub->set_failure(engine + QStringLiteral(".models"), QStringLiteral("down"));
        QVERIFY(s.open_page(employee));
        s.click(QStringLiteral("detail_model_menu"));
        QTRY_COMPARE_WITH_TIMEOUT(s.sent(engine + QStringLiteral(".models")).size(), 1, WAIT);
        if (menu) {
            QMenu* m = s.shown_menu();
            QVERIFY(m);
            // The menu has to begin with the same label as the program's own list for this engine,
            // which shows that it opened although the fetch failed.
            QCOMPARE(m->actions().first()->text(), States::models_for(engine).first().label);
            m->close();
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(s.message(), message, WAIT);
        QVERIFY(!s.sheet()->findChild<QMenu*>());
        // A failed fetch must not be remembered as an answer: the second press has to send a
        // second request.
        s.click(QStringLiteral("detail_model_menu"));
        QTRY_COMPARE_WITH_TIMEOUT(s.sent(engine + QStringLiteral(".models")).size(), 2, WAIT);
    }

    void delete_dialog_data() {
        QTest::addColumn<QJsonObject>("e");
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("kept_line");
        QTest::addColumn<bool>("folder");
        // A former employee whose kind and team decide about the folder. The directory is the same
        // in every row, so the path line of the dialog does not vary.
        const auto fired = [](const char* kind, const char* team) {
            return emp(QStringLiteral("nora"),
                       {{QStringLiteral("fired"), true},
                        {QStringLiteral("kind"), QLatin1String(kind)},
                        {QStringLiteral("team"), QLatin1String(team)},
                        {QStringLiteral("displayName"), QStringLiteral("나래")},
                        {QStringLiteral("dir"), QStringLiteral("/home/boss/work/nora")}});
        };
        // The box is offered for an internal employee without a team. A team, or a kind other than
        // internal, hides it and brings the line saying that the folder is kept. `check` is what
        // the test tries to do and `folder` is what has to be sent in the end.
        QTest::newRow("own folder, left unchecked")
            << fired("internal", "") << false << true << false << false;
        QTest::newRow("own folder, checked") << fired("internal", "") << true << true << false << true;
        QTest::newRow("in a team") << fired("internal", "web") << true << false << true << false;
        QTest::newRow("an existing folder") << fired("external", "") << true << false << true << false;
        QTest::newRow("an open work window") << fired("tmux", "") << true << false << true << false;
    }
    void delete_dialog() {
        QFETCH(QJsonObject, e);
        QFETCH(bool, check);
        QFETCH(bool, box);
        QFETCH(bool, kept_line);
        QFETCH(bool, folder);
        Sheet s(true);
        // Answers with the folder flag it was sent, so the closing message can be checked in both
        // wordings: a request with the folder is told as a deletion that included it.
        s.stub->set_handler(QStringLiteral("employee.remove"),
                            [](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
                                return QJsonObject{{QStringLiteral("folderDeleted"),
                                                    req.value(QStringLiteral("folder")).toBool()}};
                            });
        s.laptop.set_employees({e});
        QVERIFY(s.open_page(QStringLiteral("nora"), true));
        s.click(QStringLiteral("detail_remove"));
        auto* dialog = s.sheet()->findChild<QDialog*>(QStringLiteral("remove_dialog"));
        QTRY_VERIFY(dialog->isVisible());
        auto* folder_box = dialog->findChild<QCheckBox*>(QStringLiteral("remove_folder"));
        QCOMPARE(folder_box->isVisible(), box);
        // The folder is never marked for deletion by default; the boss has to tick the box
        // himself.
        QVERIFY(!folder_box->isChecked());
        QString body;
        // The question is the label with word wrap, which sets it apart from the dialog's other
        // labels.
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->wordWrap())
                body = l->text();
        QVERIFY(body.startsWith(QStringLiteral("나래님을 완전히 삭제할까요?\n")));
        QVERIFY(body.contains(QStringLiteral("같은 영문 이름(nora)으로")));
        // The dialog puts zero-width spaces into its text, which would break the comparison.
        // `remove` changes `body` itself, so the check on the next line reads the cleaned text
        // too. The home part of the path is shortened: /home/boss/work/nora is shown as
        // ~/work/nora.
        QCOMPARE(body.remove(QChar(0x200B)).contains(QStringLiteral("\n\n작업 폴더: ~/work/nora")), true);
        QCOMPARE(body.endsWith(QStringLiteral("\n(사장님 프로젝트 폴더라 그대로 둡니다)")), kept_line);
        QCOMPARE(dialog->width(), 380);
        // In the rows without a box there is nothing to click, and the folder flag has to stay
        // false. The click lands near the left edge at half height, where the box itself is drawn.
        if (check && box)
            QTest::mouseClick(folder_box, Qt::LeftButton, {}, QPoint(6, folder_box->height() / 2));
        s.accept(QStringLiteral("remove_dialog"));
        QTRY_COMPARE_WITH_TIMEOUT(s.sent(QStringLiteral("employee.remove")).size(), 1, WAIT);
        QCOMPARE(s.sent(QStringLiteral("employee.remove")).first(),
                 (QJsonObject{{QStringLiteral("name"), QStringLiteral("nora")},
                              {QStringLiteral("folder"), folder}}));
        QTRY_COMPARE_WITH_TIMEOUT(s.message(),
                                  folder ? QStringLiteral("nora 삭제했습니다 (작업 폴더 포함)")
                                         : QStringLiteral("nora 삭제했습니다"),
                                  WAIT);
        // After a deletion no employee may stay selected, as the page would belong to someone who
        // is gone.
        QVERIFY(s.sheet()->selected.isEmpty());
    }

    // An executive's page only shows; with the permission to hire it fires and rehires, and it never
    // deletes, not even through the dialog's own entry.
    void an_executive_page_data() {
        // `may_hire` is the executive's permission, while `fired` and `state` describe the
        // employee. `chips` lists the buttons that must be visible, in the order in which the test
        // looks for them.
        QTest::addColumn<bool>("may_hire");
        QTest::addColumn<bool>("fired");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("may hire, current")
            << true << false << "idle" << QStringList{QStringLiteral("detail_fire")};
        QTest::newRow("may hire, gone home")
            << true << false << "offline"
            << QStringList{QStringLiteral("offline_rehire"), QStringLiteral("detail_fire")};
        QTest::newRow("may hire, fired")
            << true << true << "offline" << QStringList{QStringLiteral("detail_rehire")};
        // Without the permission not even an employee who has gone home can be called back, so the
        // list is empty.
        QTest::newRow("may not hire, gone home") << false << false << "offline" << QStringList();
        QTest::newRow("may not hire, fired") << false << true << "offline" << QStringList();
    }
    void an_executive_page() {
        QFETCH(bool, may_hire);
        QFETCH(bool, fired);
        QFETCH(QString, state);
        QFETCH(QStringList, chips);
        // The role alone gives the reduced page; the "hire" permission adds the buttons to fire
        // and rehire.
        QJsonObject me{{QStringLiteral("role"), QStringLiteral("exec")}};
        if (may_hire)
            me.insert(QStringLiteral("perms"), QJsonArray{QStringLiteral("hire")});
        Sheet s(false, me);
        const QJsonObject e =
            emp(QStringLiteral("a"), {{QStringLiteral("state"), state},
                                      {QStringLiteral("fired"), fired},
                                      {QStringLiteral("team"), QStringLiteral("web")},
                                      {QStringLiteral("kind"), QStringLiteral("internal")},
                                      {QStringLiteral("hiredAt"), QStringLiteral("2026-09-14T09:30:00Z")}});
        s.laptop.set_employees({e});
        QVERIFY(s.open_page(QStringLiteral("a"), fired));
        QStringList shown;
        // Goes through the buttons for changing an employee, including those no row expects:
        // delete, rename, model and saving the persona. A button that exists but is hidden counts
        // as absent, so what is compared is what the executive can press.
        for (const char* name : {"offline_rehire", "detail_fire", "detail_rehire", "detail_remove",
                                 "detail_rename", "detail_model_menu", "persona_save"})
            if (auto* b = s.part<QPushButton>(QLatin1String(name)); b && b->isVisible())
                shown.append(QLatin1String(name));
        QCOMPARE(shown, chips);
        // The exact text also shows what is left out compared with the boss's lines: no state, no
        // folder and no way of working. The hiring time is cut to its date, so
        // "2026-09-14T09:30:00Z" becomes "2026-09-14".
        QCOMPARE(text_of(s.part(QStringLiteral("detail_info"))),
                 QStringLiteral("영문 이름  a\n팀  web\nAI  Claude · 기본 모델\n채용  2026-09-14"));
    }

    // The boss's information lines and the sections that depend on the engine.
    void information_and_sections_data() {
        // `info` is the complete text, so a line too many fails as well as a missing one. `tools`
        // stands for two sections, tools and connections, which come and go together.
        QTest::addColumn<QJsonObject>("e");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("tools");
        // A working employee has a state line with the detail of the work. The idle employees in
        // the next rows have none.
        QTest::newRow("claude in its own folder")
            << emp(QStringLiteral("alice"),
                   {{QStringLiteral("dir"), QStringLiteral("/home/boss/work/alice")},
                    {QStringLiteral("kind"), QStringLiteral("internal")},
                    {QStringLiteral("hiredAt"), QStringLiteral("2026-09-14T09:30:00Z")},
                    {QStringLiteral("model"), QStringLiteral("opus")},
                    {QStringLiteral("state"), QStringLiteral("working")},
                    {QStringLiteral("detail"), QStringLiteral("화면 작업")}})
            << "영문 이름  alice\n상태  화면 작업\n폴더  ~/work/alice\n방식  자기 폴더\n채용  2026-09-14\nAI "
               " Claude · Opus"
            << true;
        // A folder outside the home directory is shown in full. This kind also has a line for its
        // session, which the row for an own folder does not show.
        QTest::newRow("codex in an open window")
            << emp(QStringLiteral("frank"), {{QStringLiteral("engine"), QStringLiteral("codex")},
                                             {QStringLiteral("dir"), QStringLiteral("/srv/qa")},
                                             {QStringLiteral("kind"), QStringLiteral("tmux")},
                                             {QStringLiteral("session"), QStringLiteral("qa-1")},
                                             {QStringLiteral("hiredAt"), QStringLiteral("2026-11-20")}})
            << "영문 이름  frank\n폴더  /srv/qa\n방식  열어 둔 작업 창\n채용  2026-11-20\n작업 창  qa-1\nAI  "
               "Codex · 기본"
            << false;
        // A kind the page does not know drops the line about the way of working. A missing folder
        // or hiring date keeps its line, with nothing after the label.
        QTest::newRow("agy, unknown kind")
            << emp(QStringLiteral("erin"), {{QStringLiteral("engine"), QStringLiteral("agy")},
                                            {QStringLiteral("kind"), QStringLiteral("cloud")}})
            << "영문 이름  erin\n폴더  \n채용  \nAI  Google (agy) · 기본" << false;
    }
    void information_and_sections() {
        QFETCH(QJsonObject, e);
        QFETCH(QString, info);
        QFETCH(bool, tools);
        Sheet s(false);
        s.laptop.set_employees({e});
        QVERIFY(s.open_page(json_text_of(e)));
        QCOMPARE(text_of(s.part(QStringLiteral("detail_info"))), info);
        QCOMPARE(bool(s.section("tools")), tools);
        QCOMPARE(bool(s.section("connections")), tools);
        // Without a look picker there is no look chip.
        QVERIFY(!s.part(QStringLiteral("detail_look")));
    }

    // The rename row: hidden on a new page, filled with the display name when shown, Enter sends the
    // trimmed text; it hides on success and stays with the failure told.
    void rename_row() {
        Sheet s(true);
        QVERIFY(s.open_page(QStringLiteral("alice")));
        // The row and the field are kept as plain pointers through two failures and a success.
        // That works because a changed display name refills the head card without building the
        // page again, as the end of this test checks.
        auto* row = s.part(QStringLiteral("rename_row"));
        auto* field = s.part<QLineEdit>(QStringLiteral("rename_field"));
        QVERIFY(row->isHidden());
        s.click(QStringLiteral("detail_rename"));
        QVERIFY(row->isVisible());
        QCOMPARE(field->text(), QStringLiteral("민지"));
        QCOMPARE(s.laptop.focusWidget(), field);

        s.stub->set_failure(QStringLiteral("employee.rename"), QStringLiteral("too long"));
        field->clear();
        // The spaces around the name must not reach the server; the requests compared at the end
        // hold the trimmed text.
        field->insert(QStringLiteral("  새 민지 "));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(s.message(), QStringLiteral("이름을 바꾸지 못했습니다: too long"), WAIT);
        QVERIFY(row->isVisible());
        QCOMPARE(s.laptop.focusWidget(), field);

        // A different failure text than before, so that the wait below cannot be satisfied by the
        // message of the first attempt.
        s.stub->set_failure(QStringLiteral("employee.rename"), QStringLiteral("busy"));
        s.click(QStringLiteral("rename_save"));
        QTRY_COMPARE_WITH_TIMEOUT(s.message(), QStringLiteral("이름을 바꾸지 못했습니다: busy"), WAIT);
        QCOMPARE(s.laptop.focusWidget(), field); // not in the pressed chip

        s.stub->clear_script();
        s.click(QStringLiteral("rename_save"));
        QTRY_VERIFY_WITH_TIMEOUT(row->isHidden(), WAIT);
        // Nor handed on to the job title when the row goes.
        QVERIFY(s.laptop.focusWidget() != s.part(QStringLiteral("persona_role")));
        const QList<QJsonObject> sent = s.sent(QStringLiteral("employee.rename"));
        // Enter and two presses of the save chip make three requests. The failed ones count too,
        // and all three must carry the same name.
        QCOMPARE(sent.size(), 3);
        for (const QJsonObject& f : sent)
            QCOMPARE(f, (QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")},
                                     {QStringLiteral("displayName"), QStringLiteral("새 민지")}}));
        // The new name comes with the next employee list: the head card is refilled, the page stays.
        QPointer<QWidget> page = s.page();
        QTRY_COMPARE_WITH_TIMEOUT(text_of(s.page()->findChild<QLabel*>(QStringLiteral("card_name"))),
                                  QStringLiteral("새 민지"), WAIT);
        // A QPointer to a deleted page would be null and differ from the present page, so equality
        // means that the page was not replaced.
        QCOMPARE(s.page(), page.data());
    }

    void persona_saves() {
        Sheet s(true);
        QVERIFY(s.open_page(QStringLiteral("alice"))); // working: applied later
        // These pointers stay valid through the save, because neither a new persona nor a new job
        // title makes the page be built again.
        auto* role = s.part<QLineEdit>(QStringLiteral("persona_role"));
        auto* persona = s.part<QPlainTextEdit>(QStringLiteral("persona_text"));
        auto* save = s.part<QPushButton>(QStringLiteral("persona_save"));
        auto* line = s.part<QLabel>(QStringLiteral("persona_msg"));
        QCOMPARE(role->text(), QStringLiteral("프론트엔드 개발자"));
        role->setText(QStringLiteral(" 리드 개발자  "));
        persona->setPlainText(QStringLiteral("\n차분하게 설명한다.\n"));

        s.stub->set_failure(QStringLiteral("employee.persona"), QStringLiteral("busy"));
        s.click(QStringLiteral("persona_save"));
        // Checked straight after the click, before the answer is handled: the button is off while
        // the request is under way, so a second press cannot send the same text twice.
        QVERIFY(!save->isEnabled());
        QCOMPARE(line->text(), QStringLiteral("저장하는 중..."));
        // The failure line is set by the time the button is enabled again, so it can be compared
        // without a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), WAIT);
        QCOMPARE(line->text(), QStringLiteral("저장하지 못했습니다: busy"));

        s.stub->clear_script();
        s.click(QStringLiteral("persona_save"));
        // Alice is working, so the line says that the change comes after the present work. An idle
        // employee gets a different line, as `role_card` shows with carol.
        QTRY_COMPARE_WITH_TIMEOUT(line->text(),
                                  QStringLiteral("저장했습니다. 직원이 지금 일을 끝내면 적용됩니다."), WAIT);
        QVERIFY(save->isEnabled());
        // The last request is taken because the failed attempt was received as well. Spaces and
        // line breaks around both texts are gone.
        QCOMPARE(s.sent(QStringLiteral("employee.persona")).last(),
                 (QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")},
                              {QStringLiteral("persona"), QStringLiteral("차분하게 설명한다.")},
                              {QStringLiteral("role"), QStringLiteral("리드 개발자")}}));
        QCOMPARE(s.stub->employee(QStringLiteral("alice")).value(QStringLiteral("role")).toString(),
                 QStringLiteral("리드 개발자"));
    }

    // The role card: viewing, editing, cancelling (edits dropped), a failed save (the form stays) and
    // a saved one (the view shows what was sent).
    void role_card() {
        Sheet s(true);
        QVERIFY(s.open_page(QStringLiteral("carol"))); // idle: applied at once
        auto* view = s.part(QStringLiteral("rolecard_view"));
        auto* form = s.part(QStringLiteral("rolecard_form"));
        auto* owns = s.part<QTextEdit>(QStringLiteral("rolecard_owns"));
        auto* deliverable = s.part<QTextEdit>(QStringLiteral("rolecard_deliverable"));
        auto* edit = s.part<QPushButton>(QStringLiteral("rolecard_edit"));
        auto* cancel = s.part<QPushButton>(QStringLiteral("rolecard_cancel"));
        auto* line = s.part<QLabel>(QStringLiteral("rolecard_msg"));
        // Reads the view's labels at each call and joins them with a bar, so one comparison covers
        // the number of lines, their order and their text.
        const auto view_text = [view] {
            QStringList lines;
            for (QLabel* l : view->findChildren<QLabel*>())
                lines.append(l->text());
            return lines.join(QLatin1Char('|'));
        };
        // Carol has no role card yet: the note.
        QCOMPARE(
            view_text(),
            QStringLiteral(
                "아직 정하지 않았어요. 정해 두면 팀원끼리 일을 넘길 때 누구에게 줄지 고르는 기준이 돼요."));

        s.click(QStringLiteral("rolecard_edit"));
        QVERIFY(form->isVisible() && view->isHidden() && cancel->isVisible());
        // One button does both jobs: it opens the form and, while the form is open, saves it. That
        // is why the later presses of `rolecard_edit` send the card.
        QCOMPARE(edit->text(), QStringLiteral("저장"));
        owns->setPlainText(QStringLiteral("버려질 글"));
        s.click(QStringLiteral("rolecard_cancel"));
        QVERIFY(view->isVisible() && form->isHidden() && cancel->isHidden());
        QCOMPARE(edit->text(), QStringLiteral("고치기"));
        // Opening the form again has to fill it from the stored card, which is still empty, and
        // not from what was typed before cancelling.
        s.click(QStringLiteral("rolecard_edit"));
        QCOMPARE(owns->toPlainText(), QString()); // the edits were dropped

        owns->setPlainText(QStringLiteral("  화면 설계  "));
        deliverable->setPlainText(QStringLiteral("시안 두 장\n"));
        s.stub->set_failure(QStringLiteral("employee.rolecard"), QStringLiteral("no"));
        s.click(QStringLiteral("rolecard_edit"));
        QVERIFY(!edit->isEnabled());
        QCOMPARE(line->text(), QStringLiteral("저장하는 중..."));
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), QStringLiteral("저장하지 못했습니다: no"), WAIT);
        // After a failure the form stays open with the button enabled, so the press below sends
        // the same text again without typing.
        QVERIFY(form->isVisible() && edit->isEnabled());

        s.stub->clear_script();
        s.click(QStringLiteral("rolecard_edit"));
        QTRY_COMPARE_WITH_TIMEOUT(line->text(),
                                  QStringLiteral("저장했습니다. 직원이 다시 떠서 바로 적용됩니다."), WAIT);
        QVERIFY(view->isVisible() && form->isHidden());
        // The view has two lines for the two filled fields, already trimmed. The request below
        // likewise holds just these two.
        QCOMPARE(view_text(), QStringLiteral("맡는 일: 화면 설계|결과물: 시안 두 장"));
        QCOMPARE(s.sent(QStringLiteral("employee.rolecard")).last(),
                 (QJsonObject{{QStringLiteral("name"), QStringLiteral("carol")},
                              {QStringLiteral("roleCard"),
                               QJsonObject{{QStringLiteral("owns"), QStringLiteral("화면 설계")},
                                           {QStringLiteral("deliverable"), QStringLiteral("시안 두 장")}}}}));
    }

    // An offline employee gets the section first under its card; once back the section goes.
    void back_to_work() {
        Sheet s(true);
        QVERIFY(s.open_page(QStringLiteral("frank")));
        // The cast holds as long as the page is laid out by a vertical box; the section's position
        // is checked through it.
        auto* column = static_cast<QVBoxLayout*>(s.page()->layout());
        QCOMPARE(column->itemAt(2)->widget(), s.section("offline"));
        // Turns null when the section is deleted. That tells apart a failed attempt, after which
        // the same section must still be there, and a successful one, after which it must go.
        QPointer<QWidget> section = s.section("offline");
        s.stub->set_failure(QStringLiteral("rehire"), QStringLiteral("no session"));
        s.click(QStringLiteral("offline_rehire"));
        // Compared without a wait: this message is set by the click itself, before any answer.
        QCOMPARE(s.message(), QStringLiteral("지훈 다시 출근하는 중..."));
        QTRY_COMPARE_WITH_TIMEOUT(s.message(), QStringLiteral("다시 출근시키지 못했습니다: no session"),
                                  WAIT);
        // The button has to be usable again after a failure, since the next step presses it once
        // more.
        QVERIFY(section && s.part<QPushButton>(QStringLiteral("offline_rehire"))->isEnabled());
        s.stub->clear_script();
        s.click(QStringLiteral("offline_rehire"));
        QTRY_VERIFY_WITH_TIMEOUT(!section, WAIT);
        // The message has to survive the redraw that took the section away, so it is read after
        // the section is gone.
        QCOMPARE(s.message(), QStringLiteral("지훈이(가) 다시 출근했어요."));
    }

    // A rehire the list does not show yet ends on the current list with its message; the back chip
    // brings the list back.
    void rehire_and_back() {
        Sheet s(true);
        // Reports success without changing nora's record, so the employee list still has her as
        // fired after the rehire.
        s.stub->set_handler(QStringLiteral("rehire"), [](const QJsonObject&, HomeStub::Session&, QString*,
                                                         QString*) { return QJsonObject(); });
        QVERIFY(s.open_page(QStringLiteral("nora"), true));
        s.click(QStringLiteral("detail_rehire"));
        QTRY_COMPARE_WITH_TIMEOUT(s.message(), QStringLiteral("나래님이 다시 출근합니다"), WAIT);
        QCOMPARE(s.sheet()->filter, QStringLiteral("current"));
        QVERIFY(s.part<QPushButton>(QStringLiteral("sheet_filter_current"))->isChecked());
        QVERIFY(s.sheet()->selected.isEmpty());
        // Her page belonged to the fired filter. With the filter back on the current employees,
        // nobody is selected and no page may stay open.
        QVERIFY(!s.page());
        QVERIFY(s.open_page(QStringLiteral("alice")));
        s.click(QStringLiteral("detail_back"));
        QTRY_VERIFY(!s.page());
        QVERIFY(s.message().isEmpty());
        QCOMPARE(s.laptop.findChildren<QWidget*>(QStringLiteral("sheet_card")).size(), 6);
    }

    // Pictures of the pages, the model menu and the delete dialog in Korean and English, into the
    // folder QUORVEL_SHOT names.
    void shots() {
        // Without the variable, or when the folder cannot be created, the test is skipped, so an
        // ordinary run writes no pictures. A folder that already exists is accepted.
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        Avatar::faces = {[](const QString& look) { return CharacterFrames::sheet(look); },
                         [](const QString& n, const QString& r, const QString& l) {
                             return CharacterFrames::look_for(n, r, l);
                         }};
        use_look_picker();
        // The palette belongs to the whole application, so the old one is kept here and put back
        // after the last picture.
        const QPalette was = QApplication::palette();
        QApplication::setPalette(UiKit::dark_palette());
        // The list's height follows its new page a few events later.
        const auto settle = [](const Sheet& s) {
            QWidget* body = s.part<QScrollArea>(QStringLiteral("sheet_list"))->widget();
            QVERIFY(
                QTest::qWaitFor([body] { return body->height() >= body->minimumSizeHint().height(); }, WAIT));
        };
        // Grabbing a widget does not include menus and dialogs, which are windows of their own.
        // The popup is therefore grabbed apart and painted over the laptop's picture at the place
        // it has on the screen.
        const auto with_popup = [](QWidget* under, QWidget* popup) {
            QImage img = under->grab().toImage();
            QPainter p(&img);
            p.drawPixmap(under->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
            return img;
        };
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            // Lives for one round of the loop. It is installed before the sheets are built, so
            // their texts are made in that language, and it is removed at the end of the round,
            // after both sheets are gone.
            QTranslator english;
            if (lang == QLatin1String("en")) {
                QVERIFY(english.load(QStringLiteral(":/i18n/quorvel_en.qm")));
                QCoreApplication::installTranslator(&english);
            }
            // `init` runs once for the whole test, so the model list is forgotten here too and the
            // second language fetches its own.
            States::forget_models();
            {
                Sheet s(true);
                QVERIFY(s.open_page(QStringLiteral("alice")));
                settle(s);
                s.laptop.grab().save(dir + QStringLiteral("/detail_top.%1.png").arg(lang));
                auto* scroll = s.part<QScrollArea>(QStringLiteral("sheet_list"));
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
                // Lets the new scroll position take effect before the picture is taken.
                QCoreApplication::processEvents();
                s.laptop.grab().save(dir + QStringLiteral("/detail_middle.%1.png").arg(lang));
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
                s.laptop.grab().save(dir + QStringLiteral("/detail_bottom.%1.png").arg(lang));
                scroll->verticalScrollBar()->setValue(0);
                s.click(QStringLiteral("detail_model_menu"));
                QMenu* menu = s.shown_menu();
                QVERIFY(menu);
                with_popup(&s.laptop, menu).save(dir + QStringLiteral("/model_menu.%1.png").arg(lang));
                menu->close();
                s.click(QStringLiteral("detail_look"));
                auto* look = s.sheet()->findChild<QDialog*>(QStringLiteral("look_dialog"));
                QTRY_VERIFY(look->isVisible());
                with_popup(&s.laptop, look).save(dir + QStringLiteral("/look_dialog.%1.png").arg(lang));
                look->reject();
                s.click(QStringLiteral("safe_toggle"));
                QDialog* off = nullptr;
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        return (off = s.sheet()->findChild<QDialog*>(QStringLiteral("safe_off_dialog"))) &&
                               off->isVisible();
                    },
                    WAIT));
                with_popup(&s.laptop, off).save(dir + QStringLiteral("/safe_off_dialog.%1.png").arg(lang));
                off->reject();
                s.click(QStringLiteral("detail_back"));
                QTRY_VERIFY(!s.page());
                QVERIFY(s.open_page(QStringLiteral("nora"), true));
                settle(s);
                s.click(QStringLiteral("detail_remove"));
                auto* remove = s.sheet()->findChild<QDialog*>(QStringLiteral("remove_dialog"));
                QTRY_VERIFY(remove->isVisible());
                with_popup(&s.laptop, remove).save(dir + QStringLiteral("/remove_dialog.%1.png").arg(lang));
                remove->reject();
                s.laptop.grab().save(dir + QStringLiteral("/detail_fired.%1.png").arg(lang));
            }
            {
                // An executive who may hire, looking at an employee who is offline: the reduced
                // page with the buttons to call back and to fire.
                Sheet s(true, {{QStringLiteral("role"), QStringLiteral("exec")},
                               {QStringLiteral("perms"), QJsonArray{QStringLiteral("hire")}}});
                QVERIFY(s.open_page(QStringLiteral("frank")));
                settle(s);
                s.laptop.grab().save(dir + QStringLiteral("/detail_exec.%1.png").arg(lang));
            }
            QCoreApplication::removeTranslator(&english);
        }
        QApplication::setPalette(was);
    }

private:
    // The employee's name as `open_page` expects it; empty when the record has none, and then no
    // card would be found.
    static QString json_text_of(const QJsonObject& e) { return e.value(QStringLiteral("name")).toString(); }
};

// Makes the main function, with an application object for the widgets, and runs the slots above.
// The include after it brings in the meta-object code, which Q_OBJECT needs for a class defined in
// a source file.
QTEST_MAIN(TestEmployeeDetail)
#include "tst_employee_detail.moc"
