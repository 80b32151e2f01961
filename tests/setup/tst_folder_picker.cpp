// The folder picker against a home PC whose answers are given by hand: what a listing shows, going up
// and down, an answer that comes too late, failures and the fallback to the start folder.
#include "setup/folder_picker.h"
#include "stubs/scripted_home.h"

#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Opens FolderPicker against a ScriptedHome and plays the home PC's part: a test triggers a
// `dirs.list` request, answers or fails it by hand, then compares the rows, note, path and
// buttons. Nothing is answered until the test does so, which lets the waiting state be checked and
// answers be given out of order. `init` makes a new home and picker for each test run, data rows
// included, so request counts and indexes start from zero there. The helpers build answers and
// read the rows back as text.
const QString HOME_NOTE = u"홈 폴더 전체예요. 여기를 고르면 직원이 홈 폴더 어디에나 파일을 쓸 수 있어요. 일할 폴더 안으로 들어가서 고르는 걸 권해요."_s;
const QString EMPTY_NOTE = u"안에 폴더가 없어요. 이 폴더로 고를 수 있어요."_s;
const QString MORE_NOTE = u"폴더가 너무 많아 앞의 일부만 보여요."_s;
const QString PLAIN_NOTE = u"폴더를 누르면 들어가요. 일할 폴더에서 [이 폴더로]를 누르세요."_s;

// A `dirs.list` result for `dir` with sub-folders of these names.
QJsonObject listing(const QString& dir, const QString& parent, const QStringList& names, bool home = false,
                    bool more = false) {
    // An entry carries its full path beside its name: `dir` "/home/boss" with the name "work"
    // gives "/home/boss/work", which is the folder asked for when that row is clicked.
    QJsonArray dirs;
    for (const QString& n : names)
        dirs.append(QJsonObject{{u"name"_s, n}, {u"path"_s, QString(dir + u'/' + n)}});
    // An empty `parent` stands for a folder with nothing above it; the tests that pass one expect
    // the up button to do nothing.
    return {{u"dir"_s, dir}, {u"parent"_s, parent}, {u"dirs"_s, dirs}, {u"home"_s, home}, {u"more"_s, more}};
}

// The row text includes the "▸  " marker with its two spaces, so expected lists have to spell it
// out.
QStringList entries(const FolderPicker& p) {
    QStringList out;
    for (int i = 0; i < p.list->count(); ++i)
        out << p.list->item(i)->text();
    return out;
}

// visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the list
// itself. A missing row fails the test here, but QVERIFY returns from this helper alone and the
// calling test runs on.
void click_entry(FolderPicker& p, int row) {
    QListWidgetItem* item = p.list->item(row);
    QVERIFY(item);
    QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {}, p.list->visualItemRect(item).center());
}

} // namespace

class TestFolderPicker : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedHome> _home;
    // Made with the address of the home's bridge, so it has to go before `_home`; declaring it
    // second gives that order on destruction as well.
    std::unique_ptr<FolderPicker> _picker;

    // The picker on screen at its size, the start folder asked for.
    FolderPicker& opened(const QString& dir = QString()) {
        // The mouse clicks are aimed at real widget geometry, so the picker needs its size and a
        // window before a test clicks anything.
        _picker->resize(FolderPicker::SIZE);
        _picker->show();
        // Only a warning, as QVERIFY returns without a value and cannot be used in a function that
        // returns a reference.
        if (!QTest::qWaitForWindowExposed(_picker.get()))
            qWarning("the picker did not show");
        // An empty `dir` asks for the start folder: the request then carries no `dir` argument.
        _picker->open_dir(dir);
        return *_picker;
    }
    // Returns the newest request received so far and does not wait for a newer one. After a click,
    // a test therefore first calls `wait_for` with the total it expects, or it could get the
    // previous request. Without any request the result is an empty object.
    QJsonObject last_request() {
        if (!_home->wait_for(u"dirs.list"_s))
            return {};
        return _home->of(u"dirs.list"_s).constLast();
    }

private slots:
    // If the home does not start, QVERIFY leaves before a picker is made and Qt Test skips the
    // test function.
    void init() {
        _home = std::make_unique<ScriptedHome>();
        QVERIFY(_home->start());
        _picker = std::make_unique<FolderPicker>(&_home->bridge);
    }
    void cleanup() {
        _picker.reset();
        _home.reset();
    }

    // The columns follow from the answer: `up` is true when there is a parent, and `warn` is true
    // for the home folder alone. Being cut short or empty changes the note but is no warning.
    void a_listing_shows_its_folders_and_note_data() {
        QTest::addColumn<QJsonObject>("result");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<bool>("up");
        QTest::newRow("the whole home folder")
            << listing(u"/home/boss"_s, QString(), {u"work"_s, u"사진"_s}, true) << u"~"_s
            << QStringList{u"▸  work"_s, u"▸  사진"_s} << HOME_NOTE << true << false;
        // Both notes apply here, and they are joined by a line break with the home warning first.
        QTest::newRow("home and more") << listing(u"/Users/kim"_s, QString(), {u"a"_s}, true, true) << u"~"_s
                                       << QStringList{u"▸  a"_s} << HOME_NOTE + u'\n' + MORE_NOTE << true << false;
        QTest::newRow("no sub-folders") << listing(u"/home/boss/work/shop"_s, u"/home/boss/work"_s, {})
                                        << u"~/work/shop"_s << QStringList() << EMPTY_NOTE << false << true;
        QTest::newRow("more than shown") << listing(u"/home/boss/work"_s, u"/home/boss"_s, {u"b"_s}, false, true)
                                         << u"~/work"_s << QStringList{u"▸  b"_s} << MORE_NOTE << false << true;
        // "z" before "a" shows that the picker keeps the order of the answer and does not sort.
        QTest::newRow("in order received") << listing(u"/srv/data"_s, u"/srv"_s, {u"z"_s, u"a"_s}) << u"/srv/data"_s
                                           << QStringList{u"▸  z"_s, u"▸  a"_s} << PLAIN_NOTE << false << true;
        // Three entries go out: a valid one, the number 42 and an object without a path. Only "ok"
        // may become a row, and the bad ones neither fail the listing nor change its note.
        // `toArray` returns a copy, so the extended array has to be put back into the object.
        QJsonObject junk = listing(u"/home/boss/x"_s, u"/home/boss"_s, {u"ok"_s});
        QJsonArray dirs = junk.value(u"dirs"_s).toArray();
        dirs.append(42);
        dirs.append(QJsonObject{{u"name"_s, u"no path"_s}});
        junk.insert(u"dirs"_s, dirs);
        QTest::newRow("junk entries left out") << junk << u"~/x"_s << QStringList{u"▸  ok"_s} << PLAIN_NOTE << false
                                               << true;
    }
    void a_listing_shows_its_folders_and_note() {
        QFETCH(QJsonObject, result);
        QFETCH(QString, path);
        QFETCH(QStringList, shown);
        QFETCH(QString, note);
        QFETCH(bool, warn);
        QFETCH(bool, up);
        FolderPicker& p = opened();
        const QJsonObject req = last_request();
        QVERIFY(!req.contains(u"dir"_s)); // the start folder: no arguments
        // The request is still unanswered here, so this is the waiting state: a note that says so
        // and nothing to confirm yet.
        QCOMPARE(p.note_text(), u"여는 중…"_s);
        QVERIFY(!p.ok_button->isEnabled());
        // The comparisons follow without a wait, so they rely on the answer having reached the
        // picker by the time this call returns.
        _home->answer(req, result);
        QCOMPARE(p.shown_path(), path);
        QCOMPARE(entries(p), shown);
        QCOMPARE(p.note_text(), note);
        QCOMPARE(p.note_is_warning(), warn);
        QCOMPARE(p.up_button->isEnabled(), up);
        QVERIFY(p.ok_button->isEnabled()); // every listed folder can be chosen, the home folder too

        // Confirming hands on the full path, not the shortened one.
        QSignalSpy picked(&p, &FolderPicker::picked);
        QTest::mouseClick(p.ok_button, Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        // For the "no sub-folders" row the label reads "~/work/shop", while the signal has to
        // carry "/home/boss/work/shop".
        QCOMPARE(picked.at(0).at(0).toString(), result.value(u"dir"_s).toString());
        QVERIFY(p.isHidden());
    }

    // The picker lists at most MAX_ENTRIES folders: exactly that many show whole, one more is cut to
    // them with the note that only the first ones show.
    void the_entry_limit_is_exact_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("note");
        QTest::newRow("one below") << FolderPicker::MAX_ENTRIES - 1 << FolderPicker::MAX_ENTRIES - 1 << PLAIN_NOTE;
        QTest::newRow("exactly the limit") << FolderPicker::MAX_ENTRIES << FolderPicker::MAX_ENTRIES << PLAIN_NOTE;
        // `listing` is called with `more` false for these rows, so this note can come only from
        // the picker's own cut and not from the answer.
        QTest::newRow("one above") << FolderPicker::MAX_ENTRIES + 1 << FolderPicker::MAX_ENTRIES << MORE_NOTE;
    }
    void the_entry_limit_is_exact() {
        QFETCH(int, count);
        QFETCH(int, shown);
        QFETCH(QString, note);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << u"d%1"_s.arg(i);
        FolderPicker& p = opened();
        _home->answer(last_request(), listing(u"/home/boss/work"_s, u"/home/boss"_s, names));
        QCOMPARE(p.list->count(), shown);
        // The cut drops entries from the end: with limit N and N + 1 names, d0 to dN are sent and
        // the last row is d(N-1).
        QCOMPARE(p.list->item(shown - 1)->text(), u"▸  d%1"_s.arg(shown - 1));
        QCOMPARE(p.note_text(), note);
    }

    void up_from_the_top_stays_and_entries_go_down() {
        FolderPicker& p = opened();
        _home->answer(last_request(), listing(u"/home/boss"_s, QString(), {u"work"_s}, true));
        QTest::mouseClick(p.up_button, Qt::LeftButton);
        QCOMPARE(_home->of(u"dirs.list"_s).size(), 1); // at the top there is nowhere to go

        // The path asked for next comes from the clicked entry, "/home/boss/work", and is not
        // known to the picker until the first listing has arrived.
        click_entry(p, 0);
        QVERIFY(_home->wait_for(u"dirs.list"_s, 2));
        QCOMPARE(last_request().value(u"dir"_s).toString(), u"/home/boss/work"_s);
        _home->answer(last_request(), listing(u"/home/boss/work"_s, u"/home/boss"_s, {u"shop"_s}));
        QVERIFY(p.up_button->isEnabled());
        // Up uses the `parent` sent with the latest listing, so this third request should name
        // "/home/boss".
        QTest::mouseClick(p.up_button, Qt::LeftButton);
        QVERIFY(_home->wait_for(u"dirs.list"_s, 3));
        QCOMPARE(last_request().value(u"dir"_s).toString(), u"/home/boss"_s);
    }

    // A quick second click: the answer for the folder clicked first comes last and is dropped.
    void a_stale_answer_after_a_newer_one_is_dropped() {
        FolderPicker& p = opened();
        _home->answer(last_request(), listing(u"/home/boss"_s, QString(), {u"a"_s, u"b"_s}, true));
        click_entry(p, 0);
        QVERIFY(_home->wait_for(u"dirs.list"_s, 2));
        p.open_dir(u"/home/boss/b"_s); // the second click, before the first was answered
        QVERIFY(_home->wait_for(u"dirs.list"_s, 3));
        // Index 0 is the start folder, 1 is "a" and 2 is "b". Answering 2 before 1 makes the
        // answer for "a" the late one.
        const QList<QJsonObject> asked = _home->of(u"dirs.list"_s);
        _home->answer(asked.at(2), listing(u"/home/boss/b"_s, u"/home/boss"_s, {u"b1"_s}));
        _home->answer(asked.at(1), listing(u"/home/boss/a"_s, u"/home/boss"_s, {u"a1"_s}));
        // Path, rows and the confirmed folder are all checked, since a late answer that changed
        // just one of them would let the user confirm a folder other than the one shown.
        QCOMPARE(p.dir(), u"/home/boss/b"_s);
        QCOMPARE(entries(p), QStringList{u"▸  b1"_s});
        QSignalSpy picked(&p, &FolderPicker::picked);
        QTest::mouseClick(p.ok_button, Qt::LeftButton);
        QCOMPARE(picked.at(0).at(0).toString(), u"/home/boss/b"_s);

        // A failure that comes late does not spoil the listing either.
        p.show();
        // Confirming hid the picker, hence the `show` before this. Three requests were made so
        // far, so these two are the fourth and fifth, at indexes 3 and 4.
        p.open_dir(u"/home/boss/a"_s);
        p.open_dir(u"/home/boss/b"_s);
        QVERIFY(_home->wait_for(u"dirs.list"_s, 5));
        const QList<QJsonObject> again = _home->of(u"dirs.list"_s);
        _home->answer(again.at(4), listing(u"/home/boss/b"_s, u"/home/boss"_s, {u"b1"_s}));
        _home->fail(again.at(3), u"늦은 오류"_s);
        // A failure of the older request must not bring up its text or block the button, as the
        // newer listing is already in place.
        QVERIFY(p.ok_button->isEnabled());
        QCOMPARE(p.note_text(), PLAIN_NOTE);
    }

    void an_error_keeps_the_folder_listed_last_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("note");
        QTest::newRow("the server's text") << u"권한이 없어요"_s << u"권한이 없어요"_s;
        // An error without text still needs something to show, so the picker puts in a sentence of
        // its own.
        QTest::newRow("no text") << QString() << u"폴더를 열 수 없어요"_s;
    }
    void an_error_keeps_the_folder_listed_last() {
        QFETCH(QString, error);
        QFETCH(QString, note);
        FolderPicker& p = opened();
        _home->answer(last_request(), listing(u"/home/boss/work"_s, u"/home/boss"_s, {u"locked"_s, u"open"_s}));
        const QStringList rows{u"▸  locked"_s, u"▸  open"_s};
        click_entry(p, 0);
        QVERIFY(_home->wait_for(u"dirs.list"_s, 2));
        // While the answer is out the rows stay, but nothing can be confirmed.
        QCOMPARE(entries(p), rows);
        QVERIFY(!p.ok_button->isEnabled());
        _home->fail(last_request(), error);
        QCOMPARE(p.note_text(), note);
        QVERIFY(p.note_is_warning());
        // The failed request was for "/home/boss/work/locked", yet folder, label and rows stay
        // those of the last good listing, and it can be confirmed again.
        QCOMPARE(p.dir(), u"/home/boss/work"_s);
        QCOMPARE(p.shown_path(), u"~/work"_s);
        QCOMPARE(entries(p), rows);
        QVERIFY(p.ok_button->isEnabled());
        // Listed before: no fallback, and up still goes to the parent of the folder listed last.
        QCOMPARE(_home->of(u"dirs.list"_s).size(), 2);
        QTest::mouseClick(p.up_button, Qt::LeftButton);
        QVERIFY(_home->wait_for(u"dirs.list"_s, 3));
        // Had the picker moved to the folder that failed, up would ask for "/home/boss/work" here.
        QCOMPARE(last_request().value(u"dir"_s).toString(), u"/home/boss"_s);
        _home->fail(last_request(), error);

        // The folder still shown is the one confirmed, and its other rows still go down.
        click_entry(p, 1);
        QVERIFY(_home->wait_for(u"dirs.list"_s, 4));
        QCOMPARE(last_request().value(u"dir"_s).toString(), u"/home/boss/work/open"_s);
        _home->fail(last_request(), error);
        QSignalSpy picked(&p, &FolderPicker::picked);
        QTest::mouseClick(p.ok_button, Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), u"/home/boss/work"_s);
    }

    void a_first_folder_that_cannot_be_listed_falls_back_to_the_start_folder() {
        FolderPicker& p = opened(u"/home/boss/gone"_s);
        QCOMPARE(last_request().value(u"dir"_s).toString(), u"/home/boss/gone"_s);
        _home->fail(last_request(), u"없는 폴더예요"_s);
        QVERIFY(_home->wait_for(u"dirs.list"_s, 2));
        // With no earlier listing to keep, the picker asks again by itself, this time without a
        // `dir`.
        QVERIFY(!last_request().contains(u"dir"_s));
        _home->answer(last_request(), listing(u"/home/boss"_s, QString(), {u"work"_s}, true));
        QCOMPARE(p.dir(), u"/home/boss"_s);
        QVERIFY(p.ok_button->isEnabled());

        // The start folder failing as well stops there.
        FolderPicker fresh(&_home->bridge);
        fresh.open_dir();
        QVERIFY(_home->wait_for(u"dirs.list"_s, 3));
        _home->fail(last_request(), u"안 돼요"_s);
        // Still 3: the fallback is not tried for the start folder itself, or a home that keeps
        // failing would be asked without end.
        QCOMPARE(_home->of(u"dirs.list"_s).size(), 3);
        QCOMPARE(fresh.note_text(), u"안 돼요"_s);
    }

    // The folder is listed and could be confirmed at this point, so the empty spy is due to the
    // cancel button and not to a disabled state.
    void cancel_picks_nothing() {
        FolderPicker& p = opened();
        _home->answer(last_request(), listing(u"/home/boss"_s, QString(), {}, true));
        QSignalSpy picked(&p, &FolderPicker::picked);
        QTest::mouseClick(p.cancel_button, Qt::LeftButton);
        QVERIFY(p.isHidden());
        QCOMPARE(picked.size(), 0);
    }
};

// The test class is declared in this .cpp, so the moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(TestFolderPicker)
#include "tst_folder_picker.moc"
