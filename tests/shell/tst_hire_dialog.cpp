// The hire dialog: its form and checks on their own, and the `hire` request through the shell against
// the stand-in home server (the gate before it, its fields, a failed answer, a successful hire).
#include "shell/shell_fixture.h"

#include "core/clock.h"
#include "core/lang.h"
#include "core/markers.h"
#include "core/states.h"
#include "core/text_contrast.h"
#include "setup/engine_gate.h"
#include "setup/folder_picker.h"
#include "shell/hire_dialog.h"
#include "stubs/scripted_home.h"
#include "world/character_frames.h"
#include "world/look_picker.h"
#include "world/world_view.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>
#include <QLayout>
#include <QPainter>
#include <QStyleHints>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/qtestspontaneevent.h>

using namespace Qt::StringLiterals;

namespace {

// The tests compare the status line with this text word for word, and init() and initTestCase()
// leave the Korean texts in place, so it has to change together with the message the dialog shows.
const QString NAME_ERROR = u"영문 이름은 영문 소문자, 숫자, - 만 쓸 수 있습니다 (예: hong-gildong)"_s;

// A staff record cut down to what the naming rule is tested with. A fired employee stays in the
// list with fired set, which lets a row show that such a name still counts as taken.
QJsonObject emp(const QString& name, bool fired = false) {
    return {{u"name"_s, name}, {u"fired"_s, fired}};
}

// Without a project the key is still there, holding an empty string; the entry for such a team is
// then expected to show no folder.
QJsonObject team(const QString& name, const QString& project = QString()) {
    return {{u"name"_s, name}, {u"project"_s, project}};
}
// The same, where a test's own `team` hides it.
QJsonObject team_record(const QString& name, const QString& project) { return team(name, project); }

// A dialog on its own, with recording hooks.
struct Standalone {
    // The hooks set in the constructor capture this object and read staff, teams and exec when the
    // dialog calls them. A test can therefore fill these members after construction, but has to do
    // it before the open() that should see them. Calls coming back are recorded in the lists below
    // for comparison.
    HireDialog d;
    QJsonArray staff;
    QJsonArray teams;
    QJsonObject exec;
    QStringList toasts;
    QStringList selected;
    QStringList gated;                    // the engines whose gate was asked
    QList<std::function<void()>> pending; // their continuations, not yet run
    int popups = 0;

    // No gate and no bridge are set here. A confirmed form then goes straight from its checks to
    // the attempt to hire, which ends in the status line as a failure. Tests that need the gate
    // call hold_gates(), and those that need answers set the bridge.
    Standalone() {
        d.employees = [this] { return staff; };
        d.teams = [this] { return teams; };
        d.exec_role = [this] { return exec; };
        d.toast = [this](const QString& t) { toasts << t; };
        d.select = [this](const QString& n) { selected << n; };
        // Stands in for the shell's way of showing a widget at a size. Just the dialog itself is
        // counted, so another widget shown through this hook, such as one laid over the dialog,
        // leaves popups alone.
        d.popup = [this](QWidget* w, QSize size) {
            popups += w == &d ? 1 : 0;
            w->resize(size);
            // Centres the widget in its parent: in a parent 600 wide, a widget 400 wide lands at x
            // = 100. The dialog has no parent here and keeps its position.
            if (QWidget* area = w->parentWidget())
                w->move((area->width() - size.width()) / 2, (area->height() - size.height()) / 2);
            w->show();
        };
    }
    // Call this before pressing the confirm button. The continuation is stored and not run, so the
    // test decides when, or whether, the gate lets the hire through, by calling
    // pending.takeFirst()().
    void hold_gates() {
        d.gate = [this](const QString& engine, std::function<void()> then) {
            gated << engine;
            pending << std::move(then);
        };
    }
    // The team list as the boss reads it, top to bottom. For the boss the first entry is the one
    // for no team, so the first record of teams is at index 1; an executive has no such entry.
    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < d.hire_team->count(); ++i)
            out << d.hire_team->itemText(i);
        return out;
    }
};

// Takes the first hire received and strips the id and type, leaving the fields alone so that a
// test can compare the whole object. The result is also empty when no hire came, so wait for
// sent_hire() first. A test that hires twice has to call clear_received() in between, or it reads
// the first hire again.
QJsonObject hire_args(const HomeStub& stub) {
    for (const QJsonObject& f : stub.received()) {
        if (f.value(u"type"_s) == u"hire"_s) {
            QJsonObject args = f;
            args.remove(u"id"_s);
            args.remove(u"type"_s);
            return args;
        }
    }
    return {};
}

bool sent_hire(const HomeStub& stub) { return stub.received_types().contains(u"hire"_s); }

// Chooses an entry of a choice list as the boss does: opens its list and clicks the entry. An entry that
// cannot be chosen leaves the list open, which Escape closes. (A list just opened ignores a release for
// the double-click time, so the tests set that time to 0.)
void choose(QComboBox* box, int row) {
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* view = box->view();
    QVERIFY(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
    // Lets waiting events run before the entry's position is read, so that the rectangle belongs
    // to the list as it is laid out on screen.
    QTest::qWait(0);
    // visualRect() answers in the coordinates of the viewport, which is why the click below goes
    // to the viewport and not to the view.
    const QRect at = view->visualRect(box->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
    // A list still open after the click means that the entry took no choice. It has to be closed
    // here, since an open popup would catch the clicks that follow.
    if (view->isVisible())
        QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([view] { return !view->isVisible(); }, 2000));
}

// The entries of a choice list; one that cannot be chosen is marked "✗ ".
QStringList choices(const QComboBox* box) {
    QStringList out;
    // The enabled flag is read from the item model a combo box has by default. With another kind
    // of model the cast gives null and no entry is marked.
    const auto* model = qobject_cast<const QStandardItemModel*>(box->model());
    for (int i = 0; i < box->count(); ++i) {
        const bool off = model && !(model->item(i)->flags() & Qt::ItemIsEnabled);
        out << (off ? u"✗ "_s : QString()) + box->itemText(i);
    }
    return out;
}

// The two conversation ids that place_sessions() hands out. The first has a time and the second
// has none, which decides whether the warning about recent use can appear.
const QString S1 = u"s-recent"_s;
const QString S2 = u"s-untimed"_s;
const QString BLOG = u"/home/boss/projects/blog"_s;

// The home PC of the work place tests: two terminal windows, a project folder and one a working
// employee uses, and two conversations (one 42 s old, one without a time).
QJsonArray place_projects() {
    // The session count comes back in the entry's text, here as 2 for the first folder. The second
    // folder can be chosen unless the test also puts a working employee with that same dir into
    // staff, which turns the entry into one marked as in use.
    return {QJsonObject{{u"dir"_s, BLOG}, {u"sessions"_s, 2}},
            QJsonObject{{u"dir"_s, u"/home/boss/work/alice"_s}, {u"sessions"_s, 1}}};
}
// The two windows are opposites: the first is attached and has Claude running, which leads to both
// window warnings, and the second is neither and leads to none.
QJsonArray place_windows() {
    return {QJsonObject{{u"name"_s, u"main"_s}, {u"cwd"_s, BLOG}, {u"attached"_s, true}, {u"claude"_s, true}},
            QJsonObject{{u"name"_s, u"build"_s}, {u"cwd"_s, u"/home/boss/work/shop"_s}, {u"attached"_s, false},
                        {u"claude"_s, false}}};
}
// Times travel as milliseconds since the epoch, so 42'000 less than now is 42 seconds ago. Pass
// the clock the dialog reads, or the number of seconds in the expected warning may drift. The
// second conversation leaves out mtime and has an empty first message.
QJsonArray place_sessions(const Clock& clock) {
    return {QJsonObject{{u"id"_s, S1}, {u"mtime"_s, double(clock.now().toMSecsSinceEpoch() - 42'000)},
                        {u"first"_s, u"태그 모아 보기"_s}},
            QJsonObject{{u"id"_s, S2}, {u"first"_s, QString()}}};
}
// Opens the dialog against `home` for `team`, answers its two lists with the ones above and opens the
// details; false when a step fails.
[[nodiscard]] bool open_with_places(Standalone& s, ScriptedHome& home, const QString& team = QString()) {
    // The bridge has to be set before open(), because opening is what sends the two list requests.
    // Both are then answered through at(0), the first request of each type, so this helper suits
    // the first opening against a given home.
    s.d.bridge = &home.bridge;
    // The conditions run from left to right: when open() refuses, nothing is waited for.
    if (!s.d.open(team) || !home.wait_for(QStringLiteral("projects.list")) || !home.wait_for(QStringLiteral("tmux.sessions")))
        return false;
    home.answer(home.of(QStringLiteral("projects.list")).at(0), {{QStringLiteral("projects"), place_projects()}});
    home.answer(home.of(QStringLiteral("tmux.sessions")).at(0), {{QStringLiteral("sessions"), place_windows()}});
    // The work place rows are part of the details, which start closed. They have to be on screen
    // before choose() can click them, hence also the wait for the window to be exposed.
    QTest::mouseClick(s.d.hire_adv_btn, Qt::LeftButton);
    return QTest::qWaitForWindowExposed(&s.d);
}

// What choices() returns once both lists are in and the English name is dev. The tests choose by
// position, so the order counts: 0 is the new folder, 1 and 2 the windows, 3 and 4 the folders,
// and the picker entry comes last. The mark at 4 needs the working employee in staff whose dir is
// that folder.
const QStringList PLACE_ENTRIES = {
    u"새 폴더 (~/work/dev)"_s,
    u"열어 둔 작업 창 · main  (~/projects/blog, Claude 켜져 있음)"_s,
    u"열어 둔 작업 창 · build  (~/work/shop)"_s,
    u"폴더 · ~/projects/blog  (대화 2)"_s,
    u"✗ 폴더 · ~/work/alice  (민지 사용 중)"_s,
    u"다른 폴더 고르기…"_s,
};
// Expected warnings (W_) and info lines (I_). The tests join them with line breaks and compare the
// whole text, so their order in a row matters as much as their wording.
const QString W_CLAUDE_ON = u"이 창에서 켜져 있는 Claude를 끄고 직원으로 다시 켜요. 하던 일은 멈춰요."_s;
const QString W_ATTACHED = u"지금 화면에 열려 있는 창이에요. 이 창에서 대화 중이라면 그 대화가 끊겨요."_s;
const QString W_CLOSE = u"이 대화를 다른 창에서 열어 두었다면 먼저 닫아 주세요. 같은 대화를 두 곳에서 쓰면 기록이 꼬여요."_s;
// The 42 seconds come from the 42'000 milliseconds in place_sessions(), so the two have to change
// together.
const QString W_RECENT = u"방금(42초 전)까지 쓰이던 대화입니다. 지금 열려 있을 가능성이 높습니다."_s;
const QString W_HOME = u"홈 폴더 전체에서 일해요. 직원이 홈 폴더 어디에나 파일을 쓸 수 있어요. 일할 폴더를 따로 고르는 걸 권해요."_s;
const QString I_RELEASE = u"해고하면 창은 그대로 두고 놓아주기만 해요. 폴더에 따로 설정을 남기지 않아요."_s;
const QString I_FOLDER = u"기존 프로젝트 폴더에서 일해요. 폴더에 따로 설정을 남기지 않아요."_s;

} // namespace

// QtTest runs the private slots, with init() and cleanup() around each test and each data row, and
// a slot ending in _data supplies the rows for the one of the same name. The first tests drive a
// Standalone dialog by hand, the work place tests add a ScriptedHome whose requests they answer
// one by one, and the last group goes through the whole shell against the stub in _home.
class TestHireDialog : public QObject {
    Q_OBJECT

    HomeFixture _home;

private slots:
    void initTestCase() {
        use_test_credentials();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    }
    // The work language is shared by the whole process and one of the tests below changes it, so
    // it is set again before each test. The expected roles and personas are the Korean ones unless
    // a test says otherwise.
    void init() {
        States::forget_models();
        Markers::work_lang = u"ko"_s;
        _home.start();
    }
    // QtTest calls this after a failed test too, so the next one starts against a freshly started
    // home and not one with leftover employees or a failure still set.
    void cleanup() { _home.stop(); }

    // --- the form on its own ----------------------------------------------------------------------

    void unique_name_skips_every_taken_name_data() {
        // The name is the base itself when it is free, otherwise the base with the lowest free
        // number from 2 up. With dev and dev3 taken the gap gives dev2; with dev and a fired dev2
        // it gives dev3, as fired names are not handed out again.
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QJsonArray{emp(u"alice"_s)} << u"dev"_s;
        QTest::newRow("dev and a fired dev2") << QJsonArray{emp(u"dev"_s), emp(u"dev2"_s, true)} << u"dev3"_s;
        QTest::newRow("a gap") << QJsonArray{emp(u"dev"_s), emp(u"dev3"_s)} << u"dev2"_s;
        QTest::newRow("only the fired base") << QJsonArray{emp(u"dev"_s, true)} << u"dev2"_s;
    }
    // Checks the rule twice: directly through the static function, then through the form, where
    // opening has to put the same name into the field.
    void unique_name_skips_every_taken_name() {
        QFETCH(QJsonArray, records);
        QFETCH(QString, expected);
        QCOMPARE(HireDialog::unique_name(u"dev"_s, records), expected);
        Standalone s;
        s.staff = records;
        QVERIFY(s.d.open());
        QCOMPARE(s.d.hire_name->text(), expected);
    }

    // Changes the engine, preset, name, details, status line and confirm button first, then opens
    // again without hiding the dialog. Anything open() forgets to reset would carry one hire's
    // input over into the next.
    void opening_resets_the_form() {
        Standalone s;
        s.staff = {emp(u"dev"_s), emp(u"dev2"_s, true)};
        QVERIFY(s.d.open());
        s.d._set_hire_engine(u"codex"_s);
        s.d._apply_hire_preset(2);
        s.d.hire_label->setText(u"홍길동"_s);
        s.d._set_hire_adv(true);
        s.d._hire_status(u"이전 오류"_s);
        s.d.ok_button->setEnabled(false);

        QVERIFY(s.d.open());
        QCOMPARE(s.popups, 2);
        QCOMPARE(s.d.hire_engine, u"claude"_s);
        QVERIFY(s.d.engine_buttons.value(u"claude"_s)->isChecked());
        QVERIFY(!s.d.engine_buttons.value(u"codex"_s)->isChecked());
        QCOMPARE(s.d._hire_preset, 0);
        QVERIFY(s.d.preset_buttons.at(0)->isChecked());
        QVERIFY(!s.d.preset_buttons.at(2)->isChecked());
        QCOMPARE(s.d.hire_label->text(), QString());
        // Both dev and the fired dev2 are in staff, so the suggested name moves on to dev3.
        QCOMPARE(s.d.hire_name->text(), u"dev3"_s);
        QCOMPARE(s.d.hire_role->text(), u"개발자"_s);
        QCOMPARE(s.d.hire_persona->toPlainText(), u"꼼꼼하고 현실적인 개발자. 일정과 기술 부채를 따지고, 코드와 근거로 말한다."_s);
        QVERIFY(!s.d.details_open());
        QCOMPARE(s.d.hire_adv_btn->text(), u"▸ 자세히 (영문 이름, 모델, 페르소나, 작업 폴더)"_s);
        QVERIFY(s.d.hire_error->isHidden());
        QVERIFY(s.d.ok_button->isEnabled());
        // What look comes up is left open here; the test asks just that it is a custom one. Tests
        // that need the value read it from the dialog.
        QVERIFY(CharacterFrames::is_custom(s.d.hire_look->look()));
        QCOMPARE(s.entries(), QStringList{u"팀 없음"_s});
        // Every info text starts hidden.
        for (const QString& key : {u"engine"_s, u"team"_s, u"name"_s, u"persona"_s, u"model"_s})
            QVERIFY2(s.d.info(key) && s.d.info(key)->isHidden(), qPrintable(key));
        QVERIFY(s.d.info(u"model"_s)->text().startsWith(States::model_help(u"claude"_s) + u'\n'));
    }

    void an_i_button_shows_and_hides_its_info_text() {
        Standalone s;
        QVERIFY(s.d.open());
        // The buttons carry object names made of hire_info_ and the key of their text, so they can
        // be found without a member of the dialog.
        auto* button = s.d.findChild<QPushButton*>(u"hire_info_engine"_s);
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(24, 24));
        QCOMPARE(button->toolTip(), u"설명"_s);
        QLabel* text = s.d.info(u"engine"_s);
        QVERIFY(text->text().startsWith(u"직원의 머리가 될 AI예요.\nClaude: "_s));
        // As plain text, the line breaks in the explanation stay line breaks and nothing in it is
        // read as markup.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!text->isHidden());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(text->isHidden());
    }

    // The display name and the English name both hold typed text before the first preset. A preset
    // replaces the English name, even a typed one, and leaves the display name, which is the
    // boss's own choice. The list of staff is empty, so the names come out without a number.
    void presets_fill_name_role_and_persona_but_never_the_display_name() {
        Standalone s;
        QVERIFY(s.d.open());
        s.d.hire_label->setText(u"홍길동"_s);
        s.d.hire_name->setText(u"typed"_s);
        const QStringList bases = {u"dev"_s, u"mkt"_s, u"design"_s, u"pm"_s};
        const QStringList roles = {u"개발자"_s, u"마케터"_s, u"디자이너"_s, u"기획자"_s};
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(s.d.preset_buttons.at(i), Qt::LeftButton);
            QCOMPARE(s.d._hire_preset, i);
            QCOMPARE(s.d.preset_buttons.at(i)->text(), roles.at(i));
            QCOMPARE(s.d.hire_name->text(), bases.at(i));
            QCOMPARE(s.d.hire_role->text(), roles.at(i));
            // The table holds UTF-8 source texts. They can be compared directly because the work
            // language is Korean here, the language the sources are written in.
            QCOMPARE(s.d.hire_persona->toPlainText(), QString::fromUtf8(HireDialog::PRESETS.at(i).persona));
            QCOMPARE(s.d.hire_label->text(), u"홍길동"_s);
            for (int k = 0; k < 4; ++k)
                QCOMPARE(s.d.preset_buttons.at(k)->isChecked(), k == i);
        }
    }

    void the_engine_buttons_choose_one_engine() {
        Standalone s;
        QVERIFY(s.d.open());
        QTest::mouseClick(s.d.engine_buttons.value(u"agy"_s), Qt::LeftButton);
        QCOMPARE(s.d.hire_engine, u"agy"_s);
        QCOMPARE(s.d.hire_model->count(), int(States::models_for(u"agy"_s).size()));
        QVERIFY(s.d.info(u"model"_s)->text().startsWith(States::model_help(u"agy"_s)));
        // Counting over all the buttons catches a second one left checked, which looking at the
        // chosen button alone would miss.
        int checked = 0;
        for (QPushButton* b : s.d.engine_buttons)
            checked += b->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        s.d._set_hire_engine(u"gpt"_s); // no such button: back to claude
        QCOMPARE(s.d.hire_engine, u"claude"_s);
        QVERIFY(s.d.engine_buttons.value(u"claude"_s)->isChecked());
    }

    void english_names_are_checked_data() {
        // The rows sit on the edges of the rule: 31 characters pass and 32 do not, a digit may
        // come first but a hyphen may not. Spaces around the name are cut off before the check,
        // while one inside it is refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one letter") << u"a"_s << true;
        QTest::newRow("31 characters") << QString(31, u'a') << true;
        QTest::newRow("digits and hyphens") << u"hong-gildong2"_s << true;
        QTest::newRow("digit first") << u"7up"_s << true;
        QTest::newRow("trimmed") << u"  dev  "_s << true;
        QTest::newRow("32 characters") << QString(32, u'a') << false;
        QTest::newRow("upper case") << u"Dev"_s << false;
        QTest::newRow("hyphen first") << u"-dev"_s << false;
        QTest::newRow("underscore") << u"dev_1"_s << false;
        QTest::newRow("space inside") << u"hong gildong"_s << false;
        QTest::newRow("hangul") << u"홍길동"_s << false;
        QTest::newRow("path") << u"../dev"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void english_names_are_checked() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        Standalone s;
        QVERIFY(s.d.open());
        s.d.hire_label->setText(u"홍길동"_s);
        s.d.hire_name->setText(name);
        QTest::mouseClick(s.d.ok_button, Qt::LeftButton);
        // A refused name opens the details, because the field to correct is in there and would
        // otherwise stay hidden behind the message. An accepted one leaves them closed. In both
        // cases the field keeps what was typed, so the row with spaces around dev still shows them
        // afterwards.
        if (accepted) {
            // Past the checks; without a connection the hire fails in the status line.
            QVERIFY(s.d.status_text() != NAME_ERROR);
            QVERIFY(s.d.status_text().startsWith(u"채용하지 못했습니다: "_s));
            QVERIFY(!s.d.details_open());
        } else {
            QCOMPARE(s.d.status_text(), NAME_ERROR);
            QVERIFY(s.d.status_is_error());
            QVERIFY(s.d.details_open());
            QCOMPARE(s.d.hire_adv_btn->text(), u"▾ 자세히"_s);
        }
        QVERIFY(!s.d.isHidden());
        QCOMPARE(s.d.hire_name->text(), name); // the input stays
    }

    void the_display_name_is_required_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << u"   "_s;
    }
    // Both names are wrong here, so the message shows which check runs first. The details staying
    // closed says the same: the check of the English name would have opened them.
    void the_display_name_is_required() {
        QFETCH(QString, label);
        Standalone s;
        QVERIFY(s.d.open());
        s.d.hire_label->setText(label);
        s.d.hire_name->setText(u"Bad Name"_s); // the display name is checked first
        QTest::mouseClick(s.d.ok_button, Qt::LeftButton);
        QCOMPARE(s.d.status_text(), u"이름을 적어 주세요"_s);
        QVERIFY(!s.d.hire_error->isHidden());
        QVERIFY(s.d.status_is_error());
        QVERIFY(!s.d.details_open());
        QVERIFY(!s.d.isHidden());
    }

    void team_entries_data() {
        // The home folder of either system is shortened to ~, so /home/boss/work/shop reads
        // ~/work/shop and /Users/kim/p reads ~/p. A path elsewhere is shown whole. A team with an
        // app goes by the app's name, and its project folder is left out.
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("project under /home") << team(u"web"_s, u"/home/boss/work/shop"_s) << u"web 팀 · ~/work/shop"_s;
        QTest::newRow("project under /Users") << team(u"web"_s, u"/Users/kim/p"_s) << u"web 팀 · ~/p"_s;
        QTest::newRow("the home folder itself") << team(u"web"_s, u"/home/boss"_s) << u"web 팀 · ~"_s;
        QTest::newRow("elsewhere") << team(u"web"_s, u"/srv/p"_s) << u"web 팀 · /srv/p"_s;
        QTest::newRow("no project") << team(u"web"_s) << u"web 팀"_s;
        QJsonObject app = team(u"shop"_s, u"/home/boss/apps/shop"_s);
        app.insert(u"app"_s, QJsonObject{{u"name"_s, u"가게"_s}});
        QTest::newRow("app team") << app << u"가게 앱 팀"_s;
    }
    void team_entries() {
        QFETCH(QJsonObject, record);
        QFETCH(QString, text);
        Standalone s;
        s.teams = {record};
        QVERIFY(s.d.open());
        QCOMPARE(s.entries(), (QStringList{u"팀 없음"_s, text}));
    }

    // Index 0 is the entry for no team, so the second record is at index 2. A team that is not in
    // the list falls back to 0, and so does an opening that names none, even though the one before
    // it had chosen a team.
    void the_team_it_was_opened_for_is_chosen() {
        Standalone s;
        s.teams = {team(u"web"_s), team(u"data"_s)};
        QVERIFY(s.d.open(u"data"_s));
        QCOMPARE(s.d.hire_team->currentIndex(), 2);
        QCOMPARE(s.d.team(), u"data"_s);
        QVERIFY(s.d.open(u"ghost"_s));
        QCOMPARE(s.d.hire_team->currentIndex(), 0);
        QVERIFY(s.d.open());
        QCOMPARE(s.d.hire_team->currentIndex(), 0);
    }

    // Wheeling over the form scrolls it; the team under the pointer changes only once the list has the
    // focus (a click or Tab).
    void the_wheel_scrolls_the_form_past_the_team_choice() {
        Standalone s;
        s.teams = {team(u"web"_s), team(u"data"_s)};
        QVERIFY(s.d.open());
        // At this height, and with the details open, the form is taller than the space it has.
        // Without something to scroll the bar's maximum would be 0 and the checks on its value
        // would prove nothing.
        s.d.resize(HireDialog::SIZE.width(), 420);
        QVERIFY(QTest::qWaitForWindowExposed(&s.d));
        s.d.activateWindow();
        // The list can get the keyboard focus only in an active window, and the second half of the
        // test depends on that focus.
        QVERIFY(QTest::qWaitForWindowActive(&s.d));
        QTest::mouseClick(s.d.hire_adv_btn, Qt::LeftButton); // the details open below the team
        QVERIFY(s.d.details_open());
        QScrollBar* bar = s.d.scroll->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 1000));
        s.d.scroll->ensureWidgetVisible(s.d.hire_team);
        const int before = bar->value();
        QVERIFY(before < bar->maximum());
        QComboBox* box = s.d.hire_team;
        // Sends one notch downwards (an angle delta of -120) straight to the list. If the list
        // ignores the event it goes on to its parents, where the scroll area takes it; if the list
        // accepts it, the form stays put.
        const auto wheel = [box] {
            const QPoint at = box->rect().center();
            QWheelEvent ev(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&ev); // as from the window system, which lets it go on to the parents
            qApp->notify(box, &ev);
        };
        wheel();
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(bar->value() > before);
        QVERIFY(!box->hasFocus());
        // The same notch now has the opposite effect: the choice moves on by one and the bar does
        // not move.
        box->setFocus(Qt::TabFocusReason);
        const int scrolled = bar->value();
        wheel();
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(bar->value(), scrolled);
        // StrongFocus takes focus from Tab and clicks but not from the wheel. With WheelFocus the
        // first notch would give the list the focus that lets it change its choice.
        QCOMPARE(s.d.hire_model->focusPolicy(), Qt::StrongFocus);
    }

    // Every button of the form, chosen or not, shows its text clearly on its fill.
    void every_button_reads_on_its_fill() {
        Standalone s;
        QVERIFY(s.d.open());
        s.d.resize(HireDialog::SIZE);
        QVERIFY(QTest::qWaitForWindowExposed(&s.d));
        int buttons = 0;
        for (QPushButton* b : s.d.findChildren<QPushButton*>()) {
            // Buttons inside the closed details are not visible and have no pixels to measure, and
            // one without text has no contrast to judge.
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            // The picture is of the dialog as it stands on screen, so a button scrolled out of the
            // form has to be brought into view first, and events have to run before the grab.
            s.d.scroll->ensureWidgetVisible(b, 0, 0);
            QCoreApplication::processEvents();
            // The button's rectangle is moved into the dialog's coordinates, because the picture
            // is taken of the dialog and not of the button.
            const QRect box(b->mapTo(&s.d, QPoint()), b->size());
            const double contrast = text_contrast(s.d.grab().toImage(), box);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 (%2): %3").arg(b->text()).arg(b->isChecked()).arg(contrast)));
            ++buttons;
        }
        // Keeps the test from passing on an empty loop, for example when the buttons are hidden or
        // no longer children of the dialog.
        QVERIFY(buttons >= 8);
    }

    // The preset buttons speak the screen's language; the role and the persona they fill in are the
    // employee's own texts, in the home PC's work language, and so is the role card that goes with them.
    void presets_fill_in_the_work_language_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("persona"); // how the persona begins
        QTest::newRow("English screen, Korean work") << u"en"_s << u"ko"_s << u"Developer"_s << u"개발자"_s << u"꼼꼼하고"_s;
        QTest::newRow("Korean screen, English work") << u"ko"_s << u"en"_s << u"개발자"_s << u"Developer"_s << u"A careful"_s;
        QTest::newRow("both English") << u"en"_s << u"en"_s << u"Developer"_s << u"Developer"_s << u"A careful"_s;
    }
    void presets_fill_in_the_work_language() {
        QFETCH(QString, screen);
        QFETCH(QString, work);
        // Both languages are set before the dialog is built, so its texts are made in them from
        // the start.
        Lang::choose(screen);
        // Both settings outlive the test. The guard puts them back on each way out, including the
        // early return of a failed check.
        const auto back = qScopeGuard([] {
            Lang::choose(u"ko"_s);
            Markers::work_lang = u"ko"_s;
        });
        Markers::work_lang = work;
        Standalone s;
        QVERIFY(s.d.open());
        QTEST(s.d.preset_buttons.at(0)->text(), "button");
        QTEST(s.d.hire_role->text(), "role");
        QFETCH(QString, persona);
        QVERIFY2(s.d.hire_persona->toPlainText().startsWith(persona), qPrintable(s.d.hire_persona->toPlainText()));
        QTest::mouseClick(s.d.preset_buttons.at(2), Qt::LeftButton);
        QCOMPARE(s.d.hire_role->text(), Markers::work(u"디자이너"_s, u"HireDialog"_s));
        // The role equals the Korean source exactly when the work language is Korean. This fails
        // if a translation is missing, which the comparison above would let through, since both
        // sides would then be the same untranslated text.
        QCOMPARE(s.d.hire_role->text() == u"디자이너"_s, work == u"ko"_s);
    }

    void executives_data() {
        QTest::addColumn<QJsonObject>("role");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("entries");
        // Each of the two refusals lacks one thing and has the other: here there are teams but no
        // permission to hire, in the next row the permission but no teams. That ties each toast to
        // its own reason.
        QTest::newRow("without the hire permission")
            << QJsonObject{{u"perms"_s, QJsonArray{u"terminal"_s}}, {u"teams"_s, QJsonArray{u"web"_s}}} << false
            << u"사장님이 '채용·해고'를 허락해야 해요"_s << QStringList();
        QTest::newRow("without teams") << QJsonObject{{u"perms"_s, QJsonArray{u"hire"_s}}} << false
                                       << u"맡은 팀이 없어 채용할 수 없습니다"_s << QStringList();
        // The entries follow the executive's own list and not the home's: data comes first and web
        // is left out. The team ghost has no record, so it appears by name alone, without a
        // folder. There is no entry for no team, so the first of their teams is chosen.
        QTest::newRow("with teams, in their order")
            << QJsonObject{{u"perms"_s, QJsonArray{u"hire"_s}}, {u"teams"_s, QJsonArray{u"data"_s, u"ghost"_s}}} << true
            << QString() << QStringList{u"data 팀 · ~/work/insight"_s, u"ghost 팀"_s};
    }
    void executives() {
        QFETCH(QJsonObject, role);
        QFETCH(bool, opens);
        QFETCH(QString, toast);
        QFETCH(QStringList, entries);
        Standalone s;
        s.teams = {team(u"web"_s, u"/home/boss/work/shop"_s), team(u"data"_s, u"/home/boss/work/insight"_s)};
        // The rows hold just what differs between them; the role itself is the same for all and is
        // added here.
        role.insert(u"role"_s, u"exec"_s);
        s.exec = role;
        QCOMPARE(s.d.open(), opens);
        QCOMPARE(s.d.isHidden(), !opens);
        QCOMPARE(s.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        if (opens) {
            QCOMPARE(s.entries(), entries);
            QCOMPARE(s.d.hire_team->currentIndex(), 0);
        }
    }

    void confirming_asks_the_engine_gate_first() {
        Standalone s;
        s.hold_gates();
        QVERIFY(s.d.open());
        s.d.hire_label->setText(u"홍길동"_s);
        s.d._set_hire_engine(u"codex"_s);
        // The held gate stops the confirmation at its first step. The empty status line shows that
        // neither the form's checks nor the hire has begun.
        QTest::mouseClick(s.d.ok_button, Qt::LeftButton);
        // Nothing is checked or sent until the gate lets the hire through.
        QCOMPARE(s.gated, QStringList{u"codex"_s});
        QCOMPARE(s.d.status_text(), QString());

        // The gate needs a sign-in: the dialog steps aside, and comes back when the gate finishes.
        s.d._on_gate_opened();
        QVERIFY(s.d.isHidden());
        QVERIFY(s.d.hidden_for_login());
        const int popups = s.popups;
        // Runs what the gate was given to run once it is passed. The dialog had stepped aside, so
        // it has to be shown again first, which counts as one more popup.
        s.pending.takeFirst()();
        QCOMPARE(s.popups, popups + 1);
        QVERIFY(!s.d.isHidden());
        QVERIFY(!s.d.hidden_for_login());
        // The mark is down again after the continuation has run. Together with the single entry in
        // gated below, this shows that the resumed confirmation went on without asking the gate a
        // second time.
        QVERIFY(!s.d._hire_login_ok);
        // The confirmation ran past the gate (and fails here for want of a connection).
        QVERIFY(s.d.status_text().startsWith(u"채용하지 못했습니다: "_s));
        QCOMPARE(s.gated.size(), 1);
    }

    void a_cancelled_gate_brings_the_dialog_back_unchanged() {
        Standalone s;
        s.hold_gates();
        s.teams = {team(u"web"_s)};
        QVERIFY(s.d.open(u"web"_s));
        s.d.hire_label->setText(u"홍길동"_s);
        s.d.hire_name->setText(u"hong"_s);
        // Remembered for the comparison after the cancel. The dialog has to come back as it was,
        // without going through open(), which would reset the names and the team.
        const QString look = s.d.hire_look->look();
        QTest::mouseClick(s.d.ok_button, Qt::LeftButton);
        s.d._on_gate_opened();
        QVERIFY(s.d.isHidden());
        s.d._on_gate_cancelled();
        QVERIFY(!s.d.isHidden());
        QVERIFY(!s.d.hidden_for_login());
        QCOMPARE(s.d.hire_label->text(), u"홍길동"_s);
        QCOMPARE(s.d.hire_name->text(), u"hong"_s);
        QCOMPARE(s.d.hire_team->currentIndex(), 1);
        QCOMPARE(s.d.hire_look->look(), look);
        QCOMPARE(s.d.status_text(), QString());
        QVERIFY(s.d.ok_button->isEnabled());
    }

    void a_gate_that_finishes_after_the_dialog_was_closed_hires_nothing() {
        Standalone s;
        s.hold_gates();
        QVERIFY(s.d.open());
        s.d.hire_label->setText(u"홍길동"_s);
        QTest::mouseClick(s.d.ok_button, Qt::LeftButton);
        QTest::mouseClick(s.d.cancel_button, Qt::LeftButton);
        QVERIFY(s.d.isHidden());
        const int popups = s.popups;
        // The continuation outlives the dialog's closing, because the gate still holds it. Run
        // late, it has to notice that nobody is waiting for it: no popup, no message, no hire.
        s.pending.takeFirst()();
        QVERIFY(s.d.isHidden());
        QCOMPARE(s.popups, popups);
        QCOMPARE(s.d.status_text(), QString());
    }

    void the_engine_check_after_a_hire_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("want");
        QTest::addColumn<QString>("toast");
        const QString old = u"홍길동 은(는) 고른 Codex 대신 Claude(으)로 채용됐어요. 집 PC의 quorvel가 옛 버전이라 그래요 "
                            "(업데이트한 뒤 다시 채용해 주세요)"_s;
        // The check compares the engine asked for with the one in the new employee's record, and a
        // record without an engine counts as claude. That is a mismatch for codex and a match for
        // claude, which is why the same bare record appears with and without a toast.
        QTest::newRow("an older server hired claude") << QJsonObject{{u"name"_s, u"hong"_s}, {u"engine"_s, u"claude"_s}}
                                                      << u"codex"_s << old;
        QTest::newRow("no engine reads as claude") << QJsonObject{{u"name"_s, u"hong"_s}} << u"codex"_s << old;
        QTest::newRow("as chosen") << QJsonObject{{u"name"_s, u"hong"_s}, {u"engine"_s, u"codex"_s}} << u"codex"_s
                                   << QString();
        QTest::newRow("claude as chosen") << QJsonObject{{u"name"_s, u"hong"_s}} << u"claude"_s << QString();
        // With no record under the name there is nothing to compare yet, so no toast is shown
        // rather than a wrong one.
        QTest::newRow("not in the list yet") << QJsonObject{{u"name"_s, u"other"_s}} << u"codex"_s << QString();
    }
    void the_engine_check_after_a_hire() {
        QFETCH(QJsonObject, record);
        QFETCH(QString, want);
        QFETCH(QString, toast);
        Standalone s;
        s.staff = {record};
        s.d._check_hire_engine(u"hong"_s, u"홍길동"_s, want);
        QCOMPARE(s.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    }

    // --- the work place ------------------------------------------------------------------------------

    void the_work_place_data() {
        QTest::addColumn<QString>("team");      // opened for this team
        QTest::addColumn<bool>("other");        // "다른 폴더에서 일하기" checked
        QTest::addColumn<int>("entry");         // the entry chosen; -1 none
        QTest::addColumn<QString>("picked");    // the folder picked with the picker; empty none
        QTest::addColumn<int>("conversation");  // the conversation chosen; -1 as it comes
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QJsonObject>("sent");  // the work place in `hire` (team, tmux, dir, resume)
        QTest::addColumn<QStringList>("infos");
        QTest::addColumn<QStringList>("warnings");

        QTest::newRow("new folder") << QString() << false << 0 << QString() << -1 << PLACE_ENTRIES << QJsonObject()
                                    << QStringList{u"새 폴더 ~/work/dev 를 만들어 거기서 일해요."_s} << QStringList();
        // For a team the first entry is its own workspace in place of a new folder; the others
        // keep their positions.
        QStringList team_entries = PLACE_ENTRIES;
        team_entries[0] = u"팀 프로젝트의 내 작업 공간"_s;
        QTest::newRow("team workspace")
            << u"web"_s << false << -1 << QString() << -1 << team_entries << QJsonObject{{u"team"_s, u"web"_s}}
            << QStringList{u"web 팀 프로젝트(~/work/shop) 안의 자기 작업 공간에서 일해요.\n폴더: ~/work/teams/web/dev\n다른 팀원과 "
                           "파일이 섞이지 않고, 팀원들 결과를 합치는 건 사장님이 시킬 때만 해요."_s}
            << QStringList();
        // Nobody chooses a conversation in this row, yet one is sent: for a window where Claude
        // runs, the first conversation of the answer is chosen by itself. The folder is not sent,
        // as the window's name stands for it.
        QTest::newRow("a window Claude runs in: its latest conversation")
            << QString() << false << 1 << QString() << -1 << PLACE_ENTRIES
            << QJsonObject{{u"tmux"_s, u"main"_s}, {u"resume"_s, S1}} << QStringList{I_RELEASE}
            << QStringList{W_CLAUDE_ON, W_ATTACHED};
        // The home answers with conversations for this window too, but without Claude running none
        // is chosen beforehand, so the hire carries no resume.
        QTest::newRow("a window without the engine")
            << QString() << false << 2 << QString() << -1 << PLACE_ENTRIES << QJsonObject{{u"tmux"_s, u"build"_s}}
            << QStringList{u"이 창에서 Claude를 직원으로 켜요."_s, I_RELEASE} << QStringList();
        // The click on this entry has no effect and the place stays the new folder. The expected
        // hire therefore names no place, and the info text is that of the new folder.
        QTest::newRow("a folder a working employee uses cannot be chosen")
            << QString() << false << 4 << QString() << -1 << PLACE_ENTRIES << QJsonObject()
            << QStringList{u"새 폴더 ~/work/dev 를 만들어 거기서 일해요."_s} << QStringList();
        // Index 0 of the conversations is the new one, so 1 is the first listed, used 42 seconds
        // ago. Continuing it brings the general warning and the one about recent use, in that
        // order.
        QTest::newRow("a listed folder, continuing a fresh conversation")
            << QString() << false << 3 << QString() << 1 << PLACE_ENTRIES
            << QJsonObject{{u"dir"_s, BLOG}, {u"resume"_s, S1}} << QStringList{I_FOLDER} << QStringList{W_CLOSE, W_RECENT};
        // Without a time there is no telling how recent the conversation is, so the general
        // warning stands alone.
        QTest::newRow("a listed folder, a conversation without a time")
            << QString() << false << 3 << QString() << 2 << PLACE_ENTRIES
            << QJsonObject{{u"dir"_s, BLOG}, {u"resume"_s, S2}} << QStringList{I_FOLDER} << QStringList{W_CLOSE};
        // A folder of the boss's own choice is put just before the picker entry, which stays last.
        QStringList with_picked = PLACE_ENTRIES;
        with_picked.insert(5, u"폴더 · ~/Documents/taxes  (직접 고름)"_s);
        QTest::newRow("a picked folder") << QString() << false << -1 << u"/home/boss/Documents/taxes"_s << -1
                                         << with_picked << QJsonObject{{u"dir"_s, u"/home/boss/Documents/taxes"_s}}
                                         << QStringList{I_FOLDER} << QStringList();
        // Picking a folder that the list already has chooses its entry and adds no second one, so
        // the entries stay as they were.
        QTest::newRow("a picked folder that is listed") << QString() << false << -1 << BLOG << -1 << PLACE_ENTRIES
                                                        << QJsonObject{{u"dir"_s, BLOG}} << QStringList{I_FOLDER}
                                                        << QStringList();
        // The home folder itself may be picked. It shows as ~ and is sent like other folders, but
        // brings a warning, since the employee could then write anywhere in it.
        QStringList with_home = PLACE_ENTRIES;
        with_home.insert(5, u"폴더 · ~  (직접 고름)"_s);
        QTest::newRow("the whole home folder picked")
            << QString() << false << -1 << u"/home/boss"_s << -1 << with_home << QJsonObject{{u"dir"_s, u"/home/boss"_s}}
            << QStringList{I_FOLDER} << QStringList{W_HOME};
        // With the box for another folder checked, the hire carries both the team and the dir: the
        // team says where the employee belongs and the dir where the work is done. In the row with
        // the team's workspace the team goes alone.
        QTest::newRow("a team member in a folder of its own")
            << u"web"_s << true << 3 << QString() << 0 << team_entries
            << QJsonObject{{u"team"_s, u"web"_s}, {u"dir"_s, BLOG}}
            << QStringList{u"web 팀 소속으로만 등록해요. 작업 폴더는 고른 곳 그대로예요."_s, I_FOLDER} << QStringList();
    }
    void the_work_place() {
        QFETCH(QString, team);
        QFETCH(bool, other);
        QFETCH(int, entry);
        QFETCH(QString, picked);
        QFETCH(int, conversation);
        QFETCH(QStringList, entries);
        QFETCH(QJsonObject, sent);
        QFETCH(QStringList, infos);
        QFETCH(QStringList, warnings);

        ScriptedHome home;
        QVERIFY(home.start());
        // The dialog and place_sessions() read this same clock, so the age of the fresh
        // conversation stays at 42 seconds however long the test takes.
        FakeClock clock;
        Standalone s;
        s.d.clock = &clock;
        s.teams = {team_record(u"web"_s, u"/home/boss/work/shop"_s)};
        // This employee is working in the second listed folder, which is what makes that entry
        // impossible to choose. The display name, not the English one, appears in its text.
        s.staff = {QJsonObject{{u"name"_s, u"alice"_s}, {u"displayName"_s, u"민지"_s}, {u"state"_s, u"working"_s},
                               {u"dir"_s, u"/home/boss/work/alice"_s}}};
        QVERIFY(open_with_places(s, home, team));
        if (other) {
            QVERIFY(s.d.hire_team_other->isVisible());
            // The click goes near the left edge, on the box itself. A check box reacts over its
            // mark and label, which may not reach the centre of a widget stretched to the form's
            // width.
            QTest::mouseClick(s.d.hire_team_other, Qt::LeftButton, {}, QPoint(9, s.d.hire_team_other->height() / 2));
            QVERIFY(s.d.hire_team_other->isChecked());
        }
        // The team's own workspace hides the work place rows and says where it is.
        QCOMPARE(s.d.hire_folder->isVisible(), team.isEmpty() || other);
        QCOMPARE(s.d.hire_team_ws->isVisible(), !team.isEmpty() && !other);
        if (!team.isEmpty() && !other)
            QCOMPARE(s.d.hire_team_ws->text(), u"작업 공간: ~/work/teams/web/dev\nweb 팀 프로젝트 안의 자기 작업 공간에서 일해요. "
                                               "다른 팀원과 파일이 섞이지 않아요."_s);

        // Requests already made are counted first, so that the wait further down is for the one
        // the choice below sets off.
        const int asked = int(home.of(u"sessions.list"_s).size());
        if (entry >= 0)
            choose(s.d.hire_folder, entry);
        if (!picked.isEmpty()) {
            // The picker entry is the last one whatever else is listed. It is an action and not a
            // place, so choosing it opens the picker and leaves the list at its former entry.
            choose(s.d.hire_folder, s.d.hire_folder->count() - 1);
            FolderPicker* picker = s.d.hire_picker;
            QVERIFY(picker->isVisible());
            QCOMPARE(picker->size(), FolderPicker::SIZE);
            QCOMPARE(s.d.hire_folder->currentIndex(), 0); // nothing changes until a folder is picked
            QVERIFY(home.wait_for(u"dirs.list"_s));
            QVERIFY(!home.of(u"dirs.list"_s).at(0).contains(u"dir"_s)); // nothing picked before: the start folder
            // The answer names the picked folder as the one being shown, so pressing OK takes it
            // without walking through folders first.
            home.answer(home.of(u"dirs.list"_s).at(0), {{u"dir"_s, picked}, {u"parent"_s, u"/home"_s}, {u"dirs"_s, QJsonArray()}});
            QTest::mouseClick(picker->ok_button, Qt::LeftButton);
            QVERIFY(picker->isHidden());
        }
        QCOMPARE(choices(s.d.hire_folder), entries);
        // The conversations of the chosen folder.
        if (s.d.hire_folder->currentIndex() > 0) {
            QVERIFY(home.wait_for(u"sessions.list"_s, asked + 1));
            const QJsonObject req = home.of(u"sessions.list"_s).constLast();
            home.answer(req, {{u"sessions"_s, place_sessions(clock)}});
            // Three entries: the new conversation, which comes first, and the two from the answer.
            QCOMPARE(s.d.hire_session->count(), 3);
            QVERIFY(s.d.hire_session->isEnabled());
            if (conversation >= 0)
                choose(s.d.hire_session, conversation);
        } else {
            // Nothing was asked for the first entry. The list of conversations holds just the new
            // one and is disabled, as there is nothing to choose between.
            QCOMPARE(home.of(u"sessions.list"_s).size(), asked);
            QCOMPARE(s.d.hire_session->count(), 1);
            QVERIFY(!s.d.hire_session->isEnabled());
        }
        QCOMPARE(s.d.hire_folder_help->text(), infos.join(u'\n'));
        QCOMPARE(s.d.warning_text(), warnings.join(u'\n'));
        QCOMPARE(s.d.hire_warn->isVisible(), !warnings.isEmpty());

        s.d.hire_label->setText(u"홍길동"_s);
        QTest::mouseClick(s.d.ok_button, Qt::LeftButton);
        QVERIFY(home.wait_for(u"hire"_s));
        QJsonObject place;
        const QJsonObject hire = home.of(u"hire"_s).at(0);
        // Copies the keys of the work place that are present and no others. A key sent with an
        // empty value would be copied too and show up as a difference, so the rows also prove that
        // unused keys are left out.
        for (const QString& key : {u"team"_s, u"tmux"_s, u"dir"_s, u"resume"_s}) {
            if (hire.contains(key))
                place.insert(key, hire.value(key));
        }
        QCOMPARE(place, sent);
    }

    void conversation_entries_data() {
        QTest::addColumn<QJsonObject>("session");
        QTest::addColumn<QString>("text");
        // Built as local time, as the expected text is, so the row gives 03-07 09:05 whatever zone
        // the test machine is set to.
        const double march = double(QDateTime(QDate(2026, 3, 7), QTime(9, 5)).toMSecsSinceEpoch());
        QTest::newRow("dated") << QJsonObject{{u"mtime"_s, march}, {u"first"_s, u"로그인 고쳐 줘"_s}}
                               << u"03-07 09:05 · 로그인 고쳐 줘"_s;
        QTest::newRow("empty first message") << QJsonObject{{u"mtime"_s, march}, {u"first"_s, u""_s}}
                                             << u"03-07 09:05 · (내용 없음)"_s;
        QTest::newRow("no time: no date") << QJsonObject{{u"first"_s, u"a"_s}} << u"a"_s;
        // This row and the next two give times that cannot be shown: a text, a number beyond what
        // a date can hold, and one below zero. Such a conversation still gets its entry, without
        // the date, instead of a made-up one.
        QTest::newRow("a time that is no number") << QJsonObject{{u"mtime"_s, u"yesterday"_s}, {u"first"_s, u"a"_s}}
                                                  << u"a"_s;
        QTest::newRow("a time past any clock") << QJsonObject{{u"mtime"_s, 1e300}, {u"first"_s, u"a"_s}} << u"a"_s;
        QTest::newRow("a time before the epoch") << QJsonObject{{u"mtime"_s, -5.0}, {u"first"_s, u"a"_s}} << u"a"_s;
        QTest::newRow("lines become one") << QJsonObject{{u"first"_s, u"첫 줄\n둘째 줄"_s}} << u"첫 줄 둘째 줄"_s;
    }
    void conversation_entries() {
        QFETCH(QJsonObject, session);
        QFETCH(QString, text);
        QCOMPARE(HireDialog::session_entry(session), text);
    }

    // Quick choices: the conversations of an entry left meanwhile never land under another.
    void conversations_of_an_entry_left_meanwhile_are_dropped() {
        // Two choices are made before either request is answered, so the answer to the first one
        // comes when its folder is no longer chosen.
        ScriptedHome home;
        QVERIFY(home.start());
        Standalone s;
        QVERIFY(open_with_places(s, home));
        choose(s.d.hire_folder, 3);
        choose(s.d.hire_folder, 2);
        QVERIFY(home.wait_for(u"sessions.list"_s, 2));
        const QList<QJsonObject> asked = home.of(u"sessions.list"_s);
        QCOMPARE(asked.at(0).value(u"dir"_s).toString(), BLOG);
        // For a window the conversations are asked for by the window's folder, so this request
        // names the folder of the build window.
        QCOMPARE(asked.at(1).value(u"dir"_s).toString(), u"/home/boss/work/shop"_s);
        // The answer belongs to the folder left behind. Accepted, it would offer that folder's
        // conversations under the window and let the hire resume one from the wrong place.
        home.answer(asked.at(0), {{u"sessions"_s, place_sessions(Clock::system())}});
        QCOMPARE(s.d.hire_session->count(), 1);
        home.fail(asked.at(1), u"목록을 못 읽었어요"_s);
        QCOMPARE(s.d.hire_session->count(), 1); // a failure leaves only "새 대화로 시작"
        QCOMPARE(s.d.hire_session->itemText(0), u"새 대화로 시작"_s);

        // Another engine goes back to a new conversation and may not choose one.
        choose(s.d.hire_folder, 3);
        QVERIFY(home.wait_for(u"sessions.list"_s, 3));
        home.answer(home.of(u"sessions.list"_s).at(2), {{u"sessions"_s, place_sessions(Clock::system())}});
        choose(s.d.hire_session, 1);
        // The conversations listed are Claude's. Changing the engine has to drop the one already
        // chosen, or the hire would ask another engine to resume it.
        QTest::mouseClick(s.d.engine_buttons.value(u"agy"_s), Qt::LeftButton);
        QCOMPARE(s.d.hire_session->currentIndex(), 0);
        QVERIFY(!s.d.hire_session->isEnabled());
    }

    void a_terminal_window_is_only_for_claude() {
        ScriptedHome home;
        QVERIFY(home.start());
        Standalone s;
        QVERIFY(open_with_places(s, home));
        // The window is chosen while the engine is still Claude. Changing the engine afterwards
        // leaves that choice standing, so the refusal comes when the form is confirmed.
        choose(s.d.hire_folder, 2);
        QTest::mouseClick(s.d.engine_buttons.value(u"codex"_s), Qt::LeftButton);
        s.d.hire_label->setText(u"홍길동"_s);
        // The details are closed first, so that the check below shows the refusal opening them:
        // the place to correct is in there.
        s.d._set_hire_adv(false);
        QTest::mouseClick(s.d.ok_button, Qt::LeftButton);
        QCOMPARE(s.d.status_text(), u"Codex 직원은 열어 둔 작업 창에서 일할 수 없어요. 작업 폴더를 새 폴더나 기존 폴더로 골라 주세요"_s);
        QVERIFY(s.d.details_open());
        QVERIFY(s.d.ok_button->isEnabled()); // no request on its way
    }

    void the_picker_entry_cancelled_keeps_the_choice_and_executives_get_no_places() {
        ScriptedHome home;
        QVERIFY(home.start());
        Standalone s;
        QVERIFY(open_with_places(s, home));
        choose(s.d.hire_folder, 1);
        choose(s.d.hire_folder, s.d.hire_folder->count() - 1);
        QVERIFY(s.d.hire_picker->isVisible());
        // The entry count staying the same shows that a cancelled picker adds no folder, and the
        // index that the window chosen before is still the place.
        QTest::mouseClick(s.d.hire_picker->cancel_button, Qt::LeftButton);
        QCOMPARE(s.d.hire_folder->currentIndex(), 1);
        QCOMPARE(s.d.hire_folder->count(), PLACE_ENTRIES.size());

        // An executive: no lists asked for, no picker entry, and the hire goes to the team workspace.
        s.exec = {{u"role"_s, u"exec"_s}, {u"perms"_s, QJsonArray{u"hire"_s}}, {u"teams"_s, QJsonArray{u"web"_s}}};
        s.teams = {team(u"web"_s, u"/home/boss/work/shop"_s)};
        QVERIFY(s.d.open());
        // The model lists of this opening went out; the lists of places would have followed them.
        QVERIFY(home.wait_for(u"codex.models"_s, 2));
        // The one request counted is from the first opening. Waiting for the second codex.models
        // beforehand is what gives this meaning: without it the count could be read before a
        // request had time to arrive.
        QCOMPARE(home.of(u"projects.list"_s).size(), 1);
        QVERIFY(s.d.hire_team_other->isHidden());
        QCOMPARE(choices(s.d.hire_folder), QStringList{u"팀 프로젝트의 내 작업 공간"_s});
    }

    // The home PC's two lists come one after the other: a place chosen from the first stays chosen, with
    // its conversation, when the second comes.
    void a_choice_stays_when_the_other_list_comes_data() {
        QTest::addColumn<QString>("first"); // the list that answers first
        QTest::addColumn<int>("entry");     // the entry chosen from it
        QTest::addColumn<int>("after");     // that entry once both lists are in
        QTest::addColumn<bool>("late");     // its conversations come after the second list
        // With just the folders in, the first of them is at 1. The two windows then go in ahead of
        // the folders and move it to 3, so a choice kept by position would end up on a window.
        QTest::newRow("a folder, then the windows") << u"projects.list"_s << 1 << 3 << false;
        // Windows come before folders, so this entry keeps its position when the folders are added
        // after it.
        QTest::newRow("a window, then the folders") << u"tmux.sessions"_s << 1 << 1 << false;
        QTest::newRow("a folder, its conversations after the windows") << u"projects.list"_s << 1 << 3 << true;
    }
    void a_choice_stays_when_the_other_list_comes() {
        QFETCH(QString, first);
        QFETCH(int, entry);
        QFETCH(int, after);
        QFETCH(bool, late);
        ScriptedHome home;
        QVERIFY(home.start());
        Standalone s;
        s.staff = {QJsonObject{{u"name"_s, u"alice"_s}, {u"displayName"_s, u"민지"_s}, {u"state"_s, u"working"_s},
                               {u"dir"_s, u"/home/boss/work/alice"_s}}};
        s.d.bridge = &home.bridge;
        QVERIFY(s.d.open());
        QVERIFY(home.wait_for(u"projects.list"_s));
        QVERIFY(home.wait_for(u"tmux.sessions"_s));
        const auto answer = [&](const QString& type) {
            if (type == u"projects.list"_s)
                home.answer(home.of(type).at(0), {{u"projects"_s, place_projects()}});
            else
                home.answer(home.of(type).at(0), {{u"sessions"_s, place_windows()}});
        };
        answer(first);
        QTest::mouseClick(s.d.hire_adv_btn, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&s.d));
        choose(s.d.hire_folder, entry);
        // The text names the place itself and is compared again at the end, as the position may
        // differ by then.
        const QString place = s.d.hire_folder->currentText();
        QVERIFY(home.wait_for(u"sessions.list"_s));
        const auto conversations = [&] {
            home.answer(home.of(u"sessions.list"_s).at(0), {{u"sessions"_s, place_sessions(Clock::system())}});
            QCOMPARE(s.d.hire_session->count(), 3);
            // The second conversation is chosen because the form does not arrive at it by itself:
            // a refresh that reset the list would land on 0 or, for a window with Claude running,
            // on 1.
            choose(s.d.hire_session, 2);
        };
        // Either the conversation is chosen before the second list comes and has to survive it, or
        // the request is still open at that moment and its answer has to be accepted afterwards.
        if (!late)
            conversations();
        answer(first == u"projects.list"_s ? u"tmux.sessions"_s : u"projects.list"_s);
        if (late)
            conversations();
        QCOMPARE(choices(s.d.hire_folder), PLACE_ENTRIES);
        QCOMPARE(s.d.hire_folder->currentIndex(), after);
        QCOMPARE(s.d.hire_folder->currentText(), place);
        QCOMPARE(s.d.hire_session->currentIndex(), 2);
        QVERIFY(s.d.hire_session->isEnabled());
        // Rebuilding the list of places must not count as a new choice. A second request would
        // mean that the conversations were loaded again, with the risk of losing the one chosen.
        QCOMPARE(home.of(u"sessions.list"_s).size(), 1); // nothing asked again
    }

    // A warning showing is brought into view once, not again with every key typed in the form.
    void a_warning_is_scrolled_into_view_only_when_it_changes() {
        ScriptedHome home;
        QVERIFY(home.start());
        Standalone s;
        QVERIFY(open_with_places(s, home));
        QScrollBar* bar = s.d.scroll->verticalScrollBar();
        choose(s.d.hire_folder, 1);
        QVERIFY(!s.d.hire_warn->isHidden());
        // The warnings are at the end of the form, so bringing them into view takes the bar to its
        // maximum. That has to be over before the bar is moved, or the late scroll would spoil the
        // check.
        QVERIFY(QTest::qWaitFor([bar] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 2000));
        // Back to the top, as a boss would scroll to fill in the name. The warning is still
        // showing but has not changed.
        bar->setValue(0);
        s.d.hire_name->setFocus();
        QTest::keyClicks(s.d.hire_name, u"x"_s);
        // Gives scrolling that was put off to the event loop its chance to run; without this the
        // bar might still be at 0 just because nothing had happened yet.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 0);
    }

    // The new folder's entry is named after the English name as it stands: on opening, before any list
    // has come, and while the boss types it.
    void the_new_folder_follows_the_english_name() {
        ScriptedHome home;
        QVERIFY(home.start());
        Standalone s;
        QVERIFY(open_with_places(s, home));
        QCOMPARE(choices(s.d.hire_folder).first(), u"새 폴더 (~/work/dev)"_s);
        s.d.hire_name->selectAll();
        s.d.hire_name->setFocus();
        QTest::keyClicks(s.d.hire_name, u"mina"_s);
        QCOMPARE(choices(s.d.hire_folder).first(), u"새 폴더 (~/work/mina)"_s);
        // On this second opening the home gives no answer, so the entry can come only from what
        // the dialog knows by itself. It has to show the name now in the field, not mina from the
        // last time.
        s.d.hide();
        QVERIFY(s.d.open()); // its lists are not answered this time
        QCOMPARE(choices(s.d.hire_folder).first(), u"새 폴더 (~/work/%1)"_s.arg(s.d.hire_name->text()));
    }

    // Offscreen pictures of the work place, in Korean and English, into the folder QUORVEL_SHOT names:
    // the list of sources open, the folder picker, and the warning lines of an open terminal window.
    void shots() {
        // Runs just when the variable names a folder, which is made if missing; otherwise the test
        // counts as skipped and not as failed.
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        const auto back = qScopeGuard([] { Lang::choose(u"ko"_s); });
        for (const QString& lang : {u"ko"_s, u"en"_s}) {
            Lang::choose(lang);
            ScriptedHome home;
            QVERIFY(home.start());
            Standalone s;
            s.staff = {QJsonObject{{u"name"_s, u"alice"_s}, {u"displayName"_s, u"민지"_s}, {u"state"_s, u"working"_s},
                                   {u"dir"_s, u"/home/boss/work/alice"_s}}};
            QVERIFY(open_with_places(s, home));
            s.d.hire_label->setText(u"홍길동"_s);
            s.d.resize(HireDialog::SIZE);
            QWidget* form = s.d.scroll->widget();
            // The details have just been opened, and scrolling before the form has grown to its
            // full height would stop at the wrong place.
            QVERIFY(QTest::qWaitFor([form] { return form->height() >= form->minimumSizeHint().height(); }, 2000));
            s.d.scroll->ensureWidgetVisible(s.d.hire_session);

            // The sources, their list open over the dialog.
            QTest::mouseClick(s.d.hire_folder, Qt::LeftButton);
            QWidget* popup = s.d.hire_folder->view()->window();
            QVERIFY(QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000));
            // The open list is a window of its own and not part of the dialog's picture, so it is
            // grabbed separately and painted in at the place where it stands on screen.
            QImage sources = s.d.grab().toImage();
            {
                // The inner block ends the painter before the image is saved.
                QPainter painter(&sources);
                painter.drawPixmap(s.d.mapFromGlobal(popup->mapToGlobal(QPoint())), popup->grab());
            }
            QVERIFY(sources.save(dir + u"/hire_sources_%1.png"_s.arg(lang)));
            QTest::keyClick(s.d.hire_folder->view(), Qt::Key_Escape);
            QVERIFY(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 2000));

            // The folder picker.
            choose(s.d.hire_folder, s.d.hire_folder->count() - 1);
            QVERIFY(home.wait_for(u"dirs.list"_s));
            QJsonArray dirs;
            for (const QString& n : {u"Documents"_s, u"Downloads"_s, u"Pictures"_s, u"projects"_s, u"work"_s})
                dirs.append(QJsonObject{{u"name"_s, n}, {u"path"_s, QString(u"/home/boss/"_s + n)}});
            home.answer(home.of(u"dirs.list"_s).at(0), {{u"dir"_s, u"/home/boss"_s}, {u"parent"_s, QString()},
                                                        {u"dirs"_s, dirs}, {u"home"_s, true}});
            QCoreApplication::processEvents(); // the note's new height
            QVERIFY(s.d.grab().save(dir + u"/hire_picker_%1.png"_s.arg(lang)));
            QTest::mouseClick(s.d.hire_picker->cancel_button, Qt::LeftButton);

            // An open terminal window with Claude running: its warnings at the end of the form.
            choose(s.d.hire_folder, 1);
            QVERIFY(home.wait_for(u"sessions.list"_s));
            home.answer(home.of(u"sessions.list"_s).constLast(), {{u"sessions"_s, place_sessions(Clock::system())}});
            QVERIFY(!s.d.hire_warn->isHidden());
            QTest::mouseClick(s.d.findChild<QPushButton*>(u"hire_info_folder"_s), Qt::LeftButton);
            QCoreApplication::processEvents();
            s.d.scroll->verticalScrollBar()->setValue(s.d.scroll->verticalScrollBar()->maximum());
            QVERIFY(s.d.grab().save(dir + u"/hire_warning_%1.png"_s.arg(lang)));
        }
    }

    // --- through the shell, against the stand-in ----------------------------------------------------

    void a_preset_hire_sends_its_fields_and_the_employee_walks_in() {
        // The claude gate lets the hire through here without a sign-in, so one press on the
        // confirm button is enough.
        auto m = connected_main(*_home.stub);
        QVERIFY(m->office_shown());
        m->_open_hire_dialog();
        HireDialog& d = *m->hire_dialog;
        QVERIFY(!d.isHidden());
        QCOMPARE(d.size(), HireDialog::SIZE);
        // The spaces around the name must not reach the home: the expected fields have it trimmed.
        d.hire_label->setText(u" 홍길동 "_s);
        // The look is not known beforehand, so it is read from the form before the hire and
        // expected unchanged in the request.
        const QString look = d.hire_look->look();
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return sent_hire(*_home.stub); }, 5000));
        QCOMPARE(m->claude_login->ensure_count(), 1);

        const QJsonObject args = hire_args(*_home.stub);
        const QJsonObject expected{
            {u"name"_s, u"dev"_s},
            {u"displayName"_s, u"홍길동"_s},
            {u"role"_s, u"개발자"_s},
            {u"persona"_s, u"꼼꼼하고 현실적인 개발자. 일정과 기술 부채를 따지고, 코드와 근거로 말한다."_s},
            {u"look"_s, look},
            {u"roleCard"_s, QJsonObject{{u"owns"_s, u"맡은 기능을 만들고 고친다 (코드, 테스트)"_s},
                                         {u"deliverable"_s, u"동작하는 코드와 바뀐 점 요약"_s}}}};
        QCOMPARE(args, expected); // the default model, claude and no team send nothing more

        // Success: the dialog closes, a toast, and the new employee selected once the list has it.
        QVERIFY(QTest::qWaitFor([&] { return d.isHidden(); }, 5000));
        QCOMPARE(m->toast_text(), u"홍길동 채용 완료. 출근 중..."_s);
        QVERIFY(m->staff.is_active(u"dev"_s));
        QCOMPARE(m->selected, u"dev"_s);
        QVERIFY(m->world_view->figure(u"dev"_s) != nullptr); // the office shows the newcomer
        // The newcomer is in the list before being ready to work. The idle state follows a little
        // later, hence the separate wait.
        QVERIFY(QTest::qWaitFor([&] { return m->staff.find(u"dev"_s).value(u"state"_s) == u"idle"_s; }, 5000));
        QCOMPARE(d.status_text(), QString());
    }

    void a_team_hire_sends_team_engine_and_model() {
        auto m = connected_main(*_home.stub);
        m->_open_hire_dialog(u"web"_s);
        HireDialog& d = *m->hire_dialog;
        QCOMPARE(d.hire_team->currentText(), u"web 팀 · ~/work/shop"_s);
        // The home PC's claude list arrives; pick Opus.
        QVERIFY(QTest::qWaitFor([&] { return d.hire_model->findText(u"Opus"_s) >= 0; }, 5000));
        // The models offered come from the home and arrive after the dialog has opened, so the
        // choice has to wait for them. The entry reads Opus, while the value sent is opus.
        d.hire_model->setCurrentIndex(d.hire_model->findText(u"Opus"_s));
        d.hire_label->setText(u"민수"_s);
        // The role card describes the preset's role, so it would be wrong for a role the boss
        // typed and is left out of the request.
        d.hire_role->setText(u"백엔드 개발자"_s); // not the preset's role: no role card
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return sent_hire(*_home.stub); }, 5000));
        QJsonObject args = hire_args(*_home.stub);
        QCOMPARE(args.value(u"team"_s).toString(), u"web"_s);
        QCOMPARE(args.value(u"model"_s).toString(), u"opus"_s);
        QCOMPARE(args.value(u"role"_s).toString(), u"백엔드 개발자"_s);
        QVERIFY(!args.contains(u"roleCard"_s));
        QVERIFY(!args.contains(u"engine"_s));
        QVERIFY(QTest::qWaitFor([&] { return m->staff.is_active(u"dev"_s); }, 5000));
        QCOMPARE(m->staff.find(u"dev"_s).value(u"team"_s).toString(), u"web"_s);
    }

    void another_engine_and_an_empty_role_data() {
        QTest::addColumn<QString>("engine");
        QTest::newRow("codex") << u"codex"_s;
        QTest::newRow("agy") << u"agy"_s;
    }
    void another_engine_and_an_empty_role() {
        QFETCH(QString, engine);
        auto m = connected_main(*_home.stub);
        m->_open_hire_dialog();
        HireDialog& d = *m->hire_dialog;
        QTest::mouseClick(d.engine_buttons.value(engine), Qt::LeftButton);
        d.hire_label->setText(u"민수"_s);
        // A role is not required: the home gets a general word for an employee in place of the
        // empty text. As that is not the preset's role either, no role card goes with it.
        d.hire_role->clear();
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return sent_hire(*_home.stub); }, 5000));
        // Each engine has its own gate. The counts show that the chosen engine's was asked once
        // and Claude's not at all.
        EngineGate* gate = m->_gate_for(engine);
        QCOMPARE(gate->ensure_count(), 1);
        QCOMPARE(m->claude_login->ensure_count(), 0);
        const QJsonObject args = hire_args(*_home.stub);
        QCOMPARE(args.value(u"engine"_s).toString(), engine);
        QCOMPARE(args.value(u"role"_s).toString(), u"직원"_s);
        QVERIFY(!args.contains(u"roleCard"_s));
        QVERIFY(!args.contains(u"model"_s));
        QVERIFY(!args.contains(u"team"_s));
    }

    void the_gate_runs_before_the_request_and_a_cancelled_gate_sends_nothing() {
        auto m = connected_main(*_home.stub);
        m->_open_hire_dialog();
        HireDialog& d = *m->hire_dialog;
        // The claude gate needs a sign-in: it holds the continuation and opens its own dialog.
        std::function<void()> held;
        // Takes the place of the shell's gate hook. The signals are still those of the shell's own
        // sign-in, so the dialog's stepping aside and coming back run through the shell's
        // connections.
        d.gate = [&](const QString&, std::function<void()> then) {
            held = std::move(then);
            emit m->claude_login->opened();
        };
        d.hire_label->setText(u"홍길동"_s);
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        QVERIFY(held);
        QVERIFY(d.isHidden());
        QVERIFY(d.ok_button->isEnabled()); // no request on its way
        // After the cancel the continuation in held is simply not run. The next press replaces it
        // with a new one.
        emit m->claude_login->cancelled();
        QVERIFY(!d.isHidden());
        QCOMPARE(d.hire_label->text(), u"홍길동"_s);
        QCOMPARE(d.status_text(), QString());
        QVERIFY(!sent_hire(*_home.stub));

        // Pressed again and this time the sign-in finishes: the dialog comes back and the hire goes out.
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        QVERIFY(d.isHidden());
        held();
        // Read before the event loop runs again, so this is the state with the request on its way
        // and no answer yet.
        QCOMPARE(d.status_text(), u"채용하는 중..."_s);
        QVERIFY(!d.status_is_error());
        // Disabled until the answer comes, so a second press cannot hire the same employee twice.
        QVERIFY(!d.ok_button->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return sent_hire(*_home.stub); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return m->staff.is_active(u"dev"_s); }, 5000));
    }

    // The stand-in's own home folder: into an open terminal window continuing its latest conversation,
    // and into a folder picked two levels down that no list offered.
    void a_hire_into_the_home_pcs_places() {
        auto m = connected_main(*_home.stub);
        // The window itself has to be on screen, since choose() opens real popups and clicks in
        // them.
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        m->_open_hire_dialog();
        HireDialog& d = *m->hire_dialog;
        QTest::mouseClick(d.hire_adv_btn, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return d.hire_folder->count() > 2; }, 5000));
        // The folders and the windows come in separate answers, and the wait before this one may
        // be satisfied by one of them. Finding a folder's entry as well makes sure that the entry
        // chosen next does not move under the click.
        QVERIFY(QTest::qWaitFor([&] { return d.hire_folder->findText(u"폴더 · ~/projects/blog  (대화 3)"_s) >= 0; }, 5000));
        choose(d.hire_folder, d.hire_folder->findText(u"열어 둔 작업 창 · main  (~/projects/blog, Claude 켜져 있음)"_s));
        // Four entries: the new conversation and the three that the folder's own entry announces.
        // The first of the three is chosen by itself, as Claude is running in this window.
        QVERIFY(QTest::qWaitFor([&] { return d.hire_session->count() == 4; }, 5000));
        QCOMPARE(d.hire_session->currentIndex(), 1);
        d.hire_label->setText(u"홍길동"_s);
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m->staff.is_active(u"dev"_s); }, 5000));
        QJsonObject args = hire_args(*_home.stub);
        QCOMPARE(args.value(u"tmux"_s).toString(), u"main"_s);
        QCOMPARE(args.value(u"resume"_s).toString(), u"5d0c1f2e-7a41-4e3b-9c55-0b8f3a6d2e11"_s);
        // The request carried the window's name and no folder; the home worked out the folder from
        // the window.
        QCOMPARE(_home.stub->employee(u"dev"_s).value(u"dir"_s).toString(), BLOG);

        // Needed because hire_args() takes the first hire it finds, which would otherwise be the
        // one made above.
        _home.stub->clear_received();
        m->_open_hire_dialog();
        QTest::mouseClick(d.hire_adv_btn, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return d.hire_folder->count() > 2; }, 5000));
        choose(d.hire_folder, d.hire_folder->count() - 1);
        FolderPicker* picker = d.hire_picker;
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->size(), FolderPicker::SIZE);
        // Goes down one level per click. The next folder's entry exists only after the home has
        // answered for the one just opened, so each step waits for the entry before clicking it.
        for (const QString& name : {u"work"_s, u"insight"_s}) {
            QListWidgetItem* item = nullptr;
            QVERIFY(QTest::qWaitFor([&] {
                const QList<QListWidgetItem*> found = picker->list->findItems(u"▸  "_s + name, Qt::MatchExactly);
                item = found.value(0);
                return item != nullptr;
            }, 5000));
            QTest::mouseClick(picker->list->viewport(), Qt::LeftButton, {}, picker->list->visualItemRect(item).center());
        }
        // The path and the button are both waited for, so OK is not pressed while the last folder
        // is still loading.
        QVERIFY(QTest::qWaitFor([&] { return picker->shown_path() == u"~/work/insight"_s && picker->ok_button->isEnabled(); }, 5000));
        QTest::mouseClick(picker->ok_button, Qt::LeftButton);
        QCOMPARE(d.hire_folder->currentText(), u"폴더 · ~/work/insight  (직접 고름)"_s);
        d.hire_label->setText(u"김철수"_s);
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        // The first hire took dev, so this opening suggested dev2 without the test touching the
        // name.
        QVERIFY(QTest::qWaitFor([&] { return m->staff.is_active(u"dev2"_s); }, 5000));
        QCOMPARE(hire_args(*_home.stub).value(u"dir"_s).toString(), u"/home/boss/work/insight"_s);
        QCOMPARE(_home.stub->employee(u"dev2"_s).value(u"dir"_s).toString(), u"/home/boss/work/insight"_s);
    }

    void a_failed_hire_keeps_the_dialog_open_with_the_reason() {
        // The failure has a message and a code. The status line is expected to show the message
        // after the usual beginning, and the code not at all.
        _home.stub->set_failure(u"hire"_s, u"디스크가 가득 찼어요"_s, u"disk_full"_s);
        auto m = connected_main(*_home.stub);
        m->_open_hire_dialog();
        HireDialog& d = *m->hire_dialog;
        d.hire_label->setText(u"홍길동"_s);
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return d.status_text().startsWith(u"채용하지 못했습니다"_s); }, 5000));
        QVERIFY(d.ok_button->isEnabled());
        QCOMPARE(d.status_text(), u"채용하지 못했습니다: 디스크가 가득 찼어요"_s);
        QVERIFY(d.status_is_error());
        QVERIFY(!d.isHidden());
        // The input has to survive a failure, so that the boss can try again without filling in
        // the form once more.
        QCOMPARE(d.hire_label->text(), u"홍길동"_s);
        QCOMPARE(d.hire_name->text(), u"dev"_s);
        QVERIFY(!m->staff.is_active(u"dev"_s));
        QVERIFY(m->selected.isEmpty());
    }

    // The name typed here is well formed, so the form's own checks let it pass even though an
    // employee has it. The home has the last word, as its list may be newer than the one on
    // screen, and its refusal is treated like other failures: the dialog stays and can be
    // confirmed again.
    void a_name_taken_meanwhile_is_the_servers_refusal() {
        auto m = connected_main(*_home.stub);
        m->_open_hire_dialog();
        HireDialog& d = *m->hire_dialog;
        d._set_hire_adv(true);
        d.hire_name->setText(u"alice"_s);
        d.hire_label->setText(u"홍길동"_s);
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return d.status_text().startsWith(u"채용하지 못했습니다: "_s); }, 5000));
        QVERIFY(!d.isHidden());
        QVERIFY(d.ok_button->isEnabled());
    }
};

QTEST_MAIN(TestHireDialog)
#include "tst_hire_dialog.moc"
