// The work window's picture strip against the stand-in home server: picking up to the limit, uploads
// with their failure and retry, removing, switching employees, pictures of a failed send coming back,
// drops and pastes.
#include "core/clock.h"
#include "core/drafts.h"
#include "work/chat/chat_images.h"
#include "work/upload/uploader.h"
#include "work/work_window.h"
#include "work_fixture.h"
#include "ios_shell_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The text spells the limit out as 8, so a change of WorkWindow::MAX_ATTACH needs this string and
// the data rows built on 6 and 8 pictures changed with it.
const QString LIMIT_NOTE = u"그림은 한 번에 8장까지 보낼 수 있어요"_s;

} // namespace

// Each test builds its own WorkWindow on the stack and binds it to the shared fixture through
// open(), so the window is gone before cleanup() stops the stub. The stub is scripted per request
// type: set_failure() makes the answer an error, set_hold() keeps the request unanswered until
// release_held(), and clear_script() ends the scripting. The tests then read the strip both as
// data, w.attachments(), and as widgets, boxes().
class TestWorkAttach : public QObject {
    Q_OBJECT

    WorkFixture _f;
    // Started by the photo picker test alone, while cleanup() stops it after each test, so stop()
    // also runs when nothing was started.
    IosShellFixture _ios;
    // Windows keep a plain pointer to it, which holds because a member outlives the windows of the
    // tests. Nothing in this class advances it.
    FakeClock _clock;
    // Made anew by init(); replacing the old directory deletes it with the pictures inside.
    std::unique_ptr<QTemporaryDir> _files;
    // Counts over the whole run and is not reset between tests, which keeps the file names of
    // png() distinct.
    int _made = 0;

    // The clock and the bridge are set before w.open(), so opening already runs on them. Tests
    // call it again on the same window to switch the employee or to open the same one anew.
    void open(WorkWindow& w, const QString& name = u"alice"_s) {
        w.clock = &_clock;
        w.bridge = _f.bridge.get();
        w.resize(480, 800);
        w.open(_f.stub->employee(name));
        _f.sync();
    }
    // A small picture file of its own.
    QString png() {
        // The counter goes up first, so the first file is p1.png.
        const QString path = _files->filePath(u"p%1.png"_s.arg(++_made));
        QImage image(24, 16, QImage::Format_RGB32);
        // The hue moves on by 40 degrees per picture, so neighbours differ and the colours repeat
        // after nine: picture 10 gives 400 % 360 = 40, the hue of picture 1.
        image.fill(QColor::fromHsv((_made * 40) % 360, 200, 200));
        // QVERIFY leaves its function with a bare return, which a function returning a QString
        // can't have. Inside the lambda it compiles; a failed save is recorded as a test failure,
        // but png() still returns the path.
        [&] { QVERIFY(image.save(path)); }();
        return path;
    }
    // A prepared picture whose file the window owns (a temporary copy) or the user's own file.
    static QJsonObject prepared(const QString& path, bool temp = true) {
        return {{u"path"_s, path}, {u"ext"_s, u"png"_s}, {u"temp"_s, temp ? path : QString()}};
    }
    // Keeps the order of the strip, so comparing the list checks the number, the order and the
    // state of the pictures in one go.
    static QStringList states(const WorkWindow& w) {
        QStringList out;
        for (const WorkWindow::Attachment& a : w.attachments())
            out.append(a.state);
        return out;
    }
    // True only when the strip holds exactly `n` pictures and each is ready; one too many, one
    // uploading or one failed makes it false. With n = 0 an empty strip passes at once, which lets
    // fill(w, 0) return without waiting.
    static bool all_ready(const WorkWindow& w, int n) { return states(w) == QStringList(n, u"ready"_s); }
    // Searches the whole widget tree and also returns hidden boxes. An empty result therefore
    // means that the boxes have left the window, not that they are merely out of sight.
    static QList<QWidget*> boxes(const WorkWindow& w) { return w.findChildren<QWidget*>(u"attach_box"_s); }
    // `box` must not be null. A box without the label and a box with an empty label both give an
    // empty string.
    static QString tag(const QWidget* box) {
        const auto* l = box->findChild<QLabel*>(u"attach_tag"_s);
        return l ? l->text() : QString();
    }
    static QPlainTextEdit* input(const WorkWindow& w) { return w.findChild<QPlainTextEdit*>(u"instruction_input"_s); }
    static QPushButton* send_button(const WorkWindow& w) { return w.findChild<QPushButton*>(u"send_button"_s); }
    // `n` pictures in the strip, uploaded.
    void fill(WorkWindow& w, int n) {
        // The uploads only start here; they finish while the QTRY below runs the event loop.
        for (int i = 0; i < n; ++i)
            w._add_prepared(prepared(png()));
        // Compares with the whole strip, so fill() needs an empty strip to begin with. On a
        // timeout the macro leaves fill() alone, and the calling test runs on with the failure
        // recorded.
        QTRY_VERIFY(all_ready(w, n));
    }
    // Looks at the disk of the stub's employee, not at the window, and so proves what really
    // arrived. A folder that does not exist gives an empty list.
    [[nodiscard]] QStringList stored_pictures(const QString& name) const {
        return QDir(_f.stub->work_folder(name) + u"/.quorvel/images"_s).entryList(QDir::Files);
    }
    // The frames received since the stub started, in order, including a send the stub is still
    // holding. The second send of a test is thus at index 1.
    [[nodiscard]] QList<QJsonObject> sends() const {
        QList<QJsonObject> out;
        for (const QJsonObject& f : _f.stub->received())
            if (f.value(u"type"_s).toString() == u"send"_s)
                out.append(f);
        return out;
    }

private slots:
    void init() {
        _f.start();
        _files = std::make_unique<QTemporaryDir>();
        // Drafts outlive a window, so text left by one test could turn up in the input of the
        // next. A null value clears the entry.
        for (const char* who : {"alice", "bob", "carol"})
            Drafts::set_value(u"input:"_s + QLatin1String(who), QJsonValue());
    }
    // Runs after each data row as well, also when the row failed.
    void cleanup() {
        // The picker is static and its lambdas capture locals of the test by reference; left in
        // place it would point at variables that no longer exist.
        WorkWindow::picker = nullptr;
        _ios.stop();
        Drafts::flush();
        _f.stop();
    }

    void picking_stops_at_the_limit_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("dialog"); // the platform has a file dialog
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("note");
        // Six and three make nine: two are taken, the third is refused and brings the note.
        QTest::newRow("three picked with six in the strip") << 6 << 3 << true << 8 << LIMIT_NOTE;
        // `picked` plays no part in this row, since the picker is not called.
        QTest::newRow("a full strip opens no dialog") << 8 << 1 << true << 8 << LIMIT_NOTE;
        QTest::newRow("two picked into an empty strip") << 0 << 2 << true << 2 << QString();
        QTest::newRow("no file dialog") << 0 << 1 << false << 0 << u"이 기기에서는 아직 그림을 고를 수 없어요"_s;
    }
    // The picker is replaced by a lambda that answers inside the call, so the strip can be
    // compared right after the click, before any upload has finished.
    void picking_stops_at_the_limit() {
        QFETCH(int, before);
        QFETCH(int, picked);
        QFETCH(bool, dialog);
        QFETCH(int, after);
        QFETCH(QString, note);
        WorkWindow w;
        open(w);
        fill(w, before);
        QStringList chosen;
        for (int i = 0; i < picked; ++i)
            chosen.append(png());
        QString title;
        QString filters;
        int asked = 0;
        // The return value tells the window whether the platform has a dialog; `done` takes the
        // chosen paths. With `dialog` false it returns false without calling `done`, and the
        // window has to explain itself with the note.
        WorkWindow::picker = [&](QWidget*, const QString& t, std::function<void(const QStringList&)> done,
                                 const QString& f) {
            ++asked;
            title = t;
            filters = f;
            if (dialog)
                done(chosen);
            return dialog;
        };
        QTest::mouseClick(w.findChild<QPushButton*>(u"picture_button"_s), Qt::LeftButton);
        QCOMPARE(w.attachments().size(), after);
        // With room left the picker is asked once, with a full strip not at all: 6 < 8 gives 1, 8
        // < 8 gives 0.
        QCOMPARE(asked, before < WorkWindow::MAX_ATTACH ? 1 : 0);
        if (asked) {
            QCOMPARE(title, u"민지님에게 보여 줄 그림"_s);
            QCOMPARE(filters, QString::fromLatin1(ChatImages::FILTERS));
        }
        // The count of exactly 1 below also rules out one note per refused picture.
        if (note.isEmpty())
            QVERIFY(!w.conversation_text().contains(LIMIT_NOTE));
        else
            QCOMPARE(w.conversation_text().count(note), 1);
        QTRY_VERIFY(all_ready(w, after));
        QCOMPARE(boxes(w).size(), after);
        for (const QString& path : std::as_const(chosen))
            QVERIFY(QFileInfo::exists(path)); // the user's own files are never deleted
    }

    // `before` plus the two pictures the shell delivers gives `after`, except where the window has
    // moved on meanwhile and takes neither.
    void the_ios_photo_picker_fills_the_strip_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("meanwhile"); // what happens before the pictures arrive
        QTest::addColumn<int>("after");
        QTest::newRow("two into an empty strip") << 0 << QString() << 2;
        QTest::newRow("six in the strip: asks for two") << 6 << QString() << 8;
        QTest::newRow("hidden: the copies are deleted") << 0 << u"hide"_s << 0;
        QTest::newRow("opened again: the copies are deleted") << 0 << u"reopen"_s << 0;
    }
    // The shell answers the request with events much later, so the window can be hidden or
    // reopened in between. The copies belong to the window from then on, and it must delete them
    // whether it takes them or not.
    void the_ios_photo_picker_fills_the_strip() {
        QFETCH(int, before);
        QFETCH(QString, meanwhile);
        QFETCH(int, after);
        // Stands for both ways of moving on, hiding and opening again.
        const bool hidden = !meanwhile.isEmpty();
        // With the shell running, the button has to go to it and not to WorkWindow::picker; the
        // counter in the lambda below proves that.
        _ios.start();
        WorkWindow w;
        open(w);
        w.show();
        fill(w, before);
        int dialogs = 0;
        WorkWindow::picker = [&](QWidget*, const QString&, std::function<void(const QStringList&)>, const QString&) {
            ++dialogs;
            return true;
        };
        // Pressed twice before the shell answers: the pictures still arrive once.
        auto* button = w.findChild<QPushButton*>(u"picture_button"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        // Both presses reach the shell as commands of their own; it is the arrival of the pictures
        // that must not double.
        QTRY_COMPARE(_ios.commands().size(), 2);
        QCOMPARE(dialogs, 0);
        for (const IosShellStub::Request& r : _ios.commands()) {
            QCOMPARE(r.path, u"/ui"_s);
            QCOMPARE(r.token, u"ctl-secret"_s);
            QCOMPARE(r.query.queryItemValue(u"kind"_s), u"pick_image"_s);
            // The title field carries how many pictures still fit: "8" for an empty strip, "2"
            // with six in it.
            QCOMPARE(r.query.queryItemValue(u"title"_s), QString::number(WorkWindow::MAX_ATTACH - before));
            QVERIFY(!r.query.hasQueryItem(u"rect"_s));
        }
        // The shell's copies, JPEG files the window now owns.
        QStringList copies;
        for (int i = 0; i < 2; ++i) {
            copies.append(_files->filePath(u"picked %1.jpg"_s.arg(i)));
            QImage image(20, 12, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(60 * i, 200, 200));
            QVERIFY(image.save(copies.last(), "JPG"));
        }
        if (meanwhile == u"hide"_s)
            w.hide();
        else if (meanwhile == u"reopen"_s)
            open(w);
        // One event per picture and a closing one, pushed as a single batch.
        _ios.shell->push_ui_events({u"picked_image "_s + copies.at(0), u"picked_image "_s + copies.at(1), u"picked_done"_s});
        if (hidden) {
            // The events arrive through the event loop, so the deletion has to be waited for. Only
            // after it does an empty strip mean that the pictures were refused and not just late.
            QTRY_VERIFY(!QFileInfo::exists(copies.at(0)) && !QFileInfo::exists(copies.at(1)));
            QVERIFY(w.attachments().isEmpty());
            return;
        }
        QTRY_COMPARE(w.attachments().size(), after);
        QTRY_VERIFY(all_ready(w, after));
        QCOMPARE(boxes(w).size(), after);
        QVERIFY(w.findChild<QWidget*>(u"_picture_strip"_s)->isVisible());
        const QList<WorkWindow::Attachment> all = w.attachments();
        // New pictures go behind those already there, so with six before they sit at 6 and 7.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(all.at(before + i).ext, u"jpg"_s);
            QVERIFY(!all.at(before + i).thumb.isNull());
            QVERIFY(!QFileInfo::exists(copies.at(i))); // uploaded, the copy is gone
        }
        // Counts the earlier pictures too: six filled and two picked make eight files. Presses
        // that doubled the upload would show here.
        QCOMPARE(stored_pictures(u"alice"_s).size(), after);
    }

    void a_failed_upload_offers_a_retry_data() {
        QTest::addColumn<bool>("keep_file");
        QTest::newRow("its file is still there") << true;
        QTest::newRow("its file is gone: only the remove button") << false;
    }
    // The same broken upload with and without its file: with it, a click on the box uploads again;
    // without it, the click changes nothing and the picture can only be taken out.
    void a_failed_upload_offers_a_retry() {
        QFETCH(bool, keep_file);
        WorkWindow w;
        open(w);
        _f.stub->set_failure(u"chat.image"_s, u"디스크가 가득 찼어요"_s, u"internal"_s);
        const QString file = png();
        w._add_prepared(prepared(file));
        // Removed before the event loop runs again. The expected error is then the one about the
        // unreadable file and not the stub's full disk.
        if (!keep_file)
            QFile::remove(file);
        QTRY_COMPARE(states(w), QStringList{u"error"_s});
        const QString why = keep_file ? u"디스크가 가득 찼어요"_s : u"고른 파일을 읽지 못했습니다"_s;
        QCOMPARE(w.attachments().at(0).err, why);
        QWidget* box = boxes(w).value(0);
        QVERIFY(box && box->isVisible());
        QCOMPARE(tag(box), u"못 올림\n↻"_s);
        QCOMPARE(box->toolTip(), keep_file ? why + u"\n눌러서 다시 올리기"_s : why);
        QCOMPARE(QFileInfo::exists(file), keep_file); // kept for the retry
        // Ends the scripted failure, so that the retry can succeed.
        _f.stub->clear_script();
        QTest::mouseClick(box, Qt::LeftButton);
        if (!keep_file) {
            QCOMPARE(states(w), QStringList{u"error"_s});
            QVERIFY(box->findChild<QPushButton*>(u"attach_remove"_s));
            return;
        }
        // The click itself switches the state, before the event loop gets a turn.
        QCOMPARE(states(w), QStringList{u"uploading"_s});
        // The box is looked up again instead of using `box`, so the check also holds if the retry
        // draws the strip anew.
        QCOMPARE(tag(boxes(w).value(0)), u"0%"_s);
        QTRY_VERIFY(all_ready(w, 1));
        QVERIFY(HomeStub::is_chat_picture_path(w.attachments().at(0).rel));
        QVERIFY(tag(boxes(w).value(0)).isEmpty());
        QVERIFY(!QFileInfo::exists(file)); // the temporary copy goes once it is uploaded
    }

    void removing_a_picture_while_it_uploads_stops_it() {
        WorkWindow w;
        open(w);
        _f.stub->set_hold(u"chat.image"_s);
        const QString file = png();
        w._add_prepared(prepared(file));
        // The box exists as soon as the picture is added, before the upload gets anywhere.
        QWidget* box = boxes(w).value(0);
        QVERIFY(box && box->isVisible());
        QCOMPARE(tag(box), u"0%"_s);
        auto* x = box->findChild<QPushButton*>(u"attach_remove"_s);
        QCOMPARE(x->toolTip(), u"빼기"_s);
        _f.sync(); // the reservation is on its way
        QTest::mouseClick(x, Qt::LeftButton);
        // No event loop runs between the click and these checks, so removing has to take box,
        // entry, file and uploader away at once.
        QVERIFY(boxes(w).isEmpty());
        QVERIFY(w.attachments().isEmpty());
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(w.findChildren<Uploader*>().isEmpty()); // its upload ended with it
        QVERIFY(w.findChild<QWidget*>(u"_picture_strip"_s)->isHidden());
        // A result of 1 shows that the request really had reached the stub when the picture was
        // removed.
        QCOMPARE(_f.stub->release_held(u"chat.image"_s), 1);
        // Lets the late answer come in; it must neither bring the picture back nor lead to a
        // stored file.
        _f.sync();
        QVERIFY(w.attachments().isEmpty());
        QVERIFY(stored_pictures(u"alice"_s).isEmpty());
    }

    // Puts one failed and one uploading picture side by side, since each still has its temporary
    // file when the employee changes.
    void another_employee_empties_the_strip_and_its_files() {
        WorkWindow w;
        open(w);
        _f.stub->set_failure(u"chat.image"_s, u"안 돼요"_s);
        const QString failed = png();
        w._add_prepared(prepared(failed));
        QTRY_COMPARE(states(w), QStringList{u"error"_s});
        // Without this the failure would still be scripted for the second picture, which is meant
        // to hang.
        _f.stub->clear_script();
        _f.stub->set_hold(u"chat.image"_s);
        const QString uploading = png();
        w._add_prepared(prepared(uploading));
        QCOMPARE(states(w), (QStringList{u"error"_s, u"uploading"_s}));
        // Going to bob and back shows that the strip is emptied for good and not restored with
        // alice.
        open(w, u"bob"_s);
        open(w, u"alice"_s);
        QVERIFY(w.attachments().isEmpty());
        QVERIFY(boxes(w).isEmpty());
        QVERIFY(!QFileInfo::exists(failed));
        QVERIFY(!QFileInfo::exists(uploading));
        QVERIFY(w.findChildren<Uploader*>().isEmpty());
    }

    void a_closed_app_leaves_no_temporary_copy() {
        const QString file = png();
        {
            // The inner block destroys the window while the stub still holds the upload, so the
            // file can only be deleted by the window's own teardown.
            WorkWindow w;
            open(w);
            _f.stub->set_hold(u"chat.image"_s);
            w._add_prepared(prepared(file));
            _f.sync();
        }
        QVERIFY(!QFileInfo::exists(file));
    }

    void a_send_waits_for_every_picture_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("note");
        QTest::newRow("one still uploading") << false << u"그림을 올리는 중이에요. 다 올라가면 다시 보내 주세요"_s;
        QTest::newRow("one failed") << true << u"올리지 못한 그림이 있어요. ×로 빼고 보내 주세요"_s;
    }
    // One ready picture stands next to the unfinished one, so a send that left the unfinished one
    // out would be noticed.
    void a_send_waits_for_every_picture() {
        QFETCH(bool, fails);
        QFETCH(QString, note);
        WorkWindow w;
        open(w);
        fill(w, 1);
        if (fails)
            _f.stub->set_failure(u"chat.image"_s, u"안 돼요"_s);
        else
            _f.stub->set_hold(u"chat.image"_s);
        w._add_prepared(prepared(png()));
        QTRY_COMPARE(states(w).last(), fails ? u"error"_s : u"uploading"_s);
        input(w)->setFocus();
        input(w)->insertPlainText(u"이것 좀 봐 줘"_s);
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        QVERIFY(w.conversation_text().contains(note));
        QCOMPARE(w.attachments().size(), 2);
        QCOMPARE(input(w)->toPlainText(), u"이것 좀 봐 줘"_s);
        // Gives a send that went out by mistake the time to reach the stub; without it the empty
        // list would prove nothing.
        _f.sync();
        QVERIFY(sends().isEmpty());
    }

    // A send that fails puts its pictures back as ready ones, also after the window opened the employee
    // again meanwhile, and when it failed while another employee was shown (they wait with the draft).
    void a_failed_send_puts_its_pictures_back_data() {
        QTest::addColumn<bool>("reopened");
        QTest::addColumn<bool>("away");
        QTest::newRow("at once") << false << false;
        QTest::newRow("after opening another employee and back") << true << false;
        QTest::newRow("failed while another employee was shown") << false << true;
    }
    void a_failed_send_puts_its_pictures_back() {
        QFETCH(bool, reopened);
        QFETCH(bool, away);
        // init() clears input drafts only. The pictures draft must start out empty, because the
        // `away` row reads it to see when the failure has arrived.
        Drafts::set_value(u"pictures:erin"_s, QJsonValue());
        WorkWindow w;
        open(w, u"erin"_s);
        fill(w, 2);
        QStringList rels;
        for (const WorkWindow::Attachment& a : w.attachments())
            rels.append(a.rel);
        // Failure and hold together: the send reaches the stub, waits there, and turns into the
        // error on release. The gap in between is where the employee is switched.
        _f.stub->set_failure(u"send"_s, u"집 PC가 바빠요"_s, u"busy"_s);
        _f.stub->set_hold(u"send"_s);
        input(w)->setFocus();
        input(w)->insertPlainText(u"이것 좀 봐 줘"_s);
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        // The strip empties at the click, not at the answer, which is why a failure has pictures
        // to give back.
        QVERIFY(w.attachments().isEmpty());
        _f.sync();
        QCOMPARE(sends().size(), 1);
        QCOMPARE(sends().at(0).value(u"images"_s).toArray(), QJsonArray::fromStringList(rels));
        if (reopened) {
            open(w, u"bob"_s);
            open(w, u"erin"_s);
        }
        if (away)
            open(w, u"bob"_s);
        QCOMPARE(_f.stub->release_held(u"send"_s), 1);
        if (away) {
            // With bob on screen there is no visible sign of the failure, so the draft is what the
            // test waits for.
            QTRY_VERIFY(!Drafts::get_value(u"pictures:erin"_s).toArray().isEmpty());
            QVERIFY(w.attachments().isEmpty());
            open(w, u"erin"_s);
            QVERIFY(Drafts::get_value(u"pictures:erin"_s).isNull()); // taken once, not restored twice
        } else {
            QTRY_VERIFY(w.conversation_text().contains(u"보내지 못했습니다: 집 PC가 바빠요"_s));
        }
        QTRY_VERIFY(all_ready(w, 2));
        QStringList back;
        for (const WorkWindow::Attachment& a : w.attachments()) {
            back.append(a.rel);
            QCOMPARE(a.pct, 100);
            // The pictures are already on the home PC, so they come back under an id made from the
            // remote path, complete at 100 and without a local file. There is nothing left to
            // upload.
            QCOMPARE(a.id, u"r-"_s + a.rel);
            QVERIFY(a.path.isEmpty() && a.temp.isEmpty());
        }
        QCOMPARE(back, rels);
        QCOMPARE(boxes(w).size(), 2);
        QCOMPARE(input(w)->toPlainText(), u"이것 좀 봐 줘"_s);
    }

    // Five pictures of a send that fails while five new ones wait: all ten stay, the five new first; no
    // further picture is taken until fewer than 8 remain, and the next send takes all that are ready.
    void a_failed_send_gives_back_every_picture() {
        // The limit holds for adding a picture, not for giving back or sending, so the strip can
        // rise above 8 here.
        WorkWindow w;
        open(w, u"erin"_s);
        fill(w, 5);
        QStringList sent;
        for (const WorkWindow::Attachment& a : w.attachments())
            sent.append(a.rel);
        _f.stub->set_failure(u"send"_s, u"디스크가 가득 찼습니다"_s);
        _f.stub->set_hold(u"send"_s);
        input(w)->setFocus();
        input(w)->insertPlainText(u"이것들 봐 줘"_s);
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        QVERIFY(w.attachments().isEmpty());
        // Works because the send above emptied the strip, and because only "send" is held, not
        // "chat.image".
        fill(w, 5);
        QStringList waiting;
        for (const WorkWindow::Attachment& a : w.attachments())
            waiting.append(a.rel);
        _f.sync();
        QCOMPARE(_f.stub->release_held(u"send"_s), 1);
        QTRY_VERIFY(w.conversation_text().contains(u"보내지 못했습니다: 디스크가 가득 찼습니다"_s));
        QStringList now;
        for (const WorkWindow::Attachment& a : w.attachments())
            now.append(a.rel);
        QCOMPARE(now, waiting + sent);
        QCOMPARE(boxes(w).size(), 10);
        QVERIFY(all_ready(w, 10));
        QVERIFY(!w.conversation_text().contains(LIMIT_NOTE));

        // 10 is already over 8, so this one is refused at once and the strip stays at 10.
        w._add_prepared(prepared(png()));
        QVERIFY(w.conversation_text().contains(LIMIT_NOTE));
        QCOMPARE(w.attachments().size(), 10);

        _f.stub->clear_script();
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        _f.sync();
        QCOMPARE(sends().size(), 2);
        // The limit does not cut the send: all ten go in one frame.
        QCOMPARE(sends().at(1).value(u"images"_s).toArray().size(), 10);
        QCOMPARE(sends().at(1).value(u"text"_s).toString(), u"이것들 봐 줘"_s);
        QTRY_VERIFY(w.attachments().isEmpty());
        QVERIFY(input(w)->toPlainText().isEmpty()); // taken, not given back
    }

    void a_drop_takes_pictures_only_data() {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("taken");
        // The capital suffix checks that the file type is told regardless of case.
        QTest::newRow("a picture") << u"alice"_s << u"shot.PNG"_s << true;
        QTest::newRow("a text file") << u"alice"_s << u"notes.txt"_s << false;
        // carol has a pending step from the start, and a pending step hides the input.
        QTest::newRow("a picture while a step card hides the input") << u"carol"_s << u"shot.png"_s << false;
    }
    void a_drop_takes_pictures_only() {
        QFETCH(QString, employee);
        QFETCH(QString, file);
        QFETCH(bool, taken);
        WorkWindow w;
        open(w, employee);
        const QString path = _files->filePath(file);
        // The file holds PNG data under each name, so notes.txt is refused for its name and not
        // for its content.
        QVERIFY(QFile::copy(png(), path));
        // Dropped onto the input, which would otherwise take the file's address as text.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        mime.setText(path);
        // Qt delivers drags over a text edit to its viewport, so the events go there and not to
        // the edit itself.
        QWidget* target = input(w)->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCOMPARE(w.attachments().size(), taken ? 1 : 0);
        // For a picture the path must not appear in the text; for the text file it must, as the
        // input's normal handling of a drop.
        if (employee == u"alice"_s)
            QCOMPARE(input(w)->toPlainText().contains(path), !taken); // a text file is the input's own business
        if (taken)
            QTRY_VERIFY(all_ready(w, 1));
        QVERIFY(QFileInfo::exists(path)); // a dropped file is the user's own
    }

    void ctrl_v_attaches_a_picture_and_pastes_text_as_ever() {
        WorkWindow w;
        open(w);
        input(w)->setFocus();
        QGuiApplication::clipboard()->setText(u"글자"_s);
        QTest::keyClick(input(w), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input(w)->toPlainText(), u"글자"_s);
        QVERIFY(w.attachments().isEmpty());
        QImage shot(30, 20, QImage::Format_RGB32);
        shot.fill(Qt::darkCyan);
        QGuiApplication::clipboard()->setImage(shot);
        QTest::keyClick(input(w), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input(w)->toPlainText(), u"글자"_s);
        QCOMPARE(w.attachments().size(), 1);
        // A pasted image has no file, so the window writes a temporary one. Its path is read
        // before the event loop runs, as the file goes once the upload is done.
        const QString temp = w.attachments().at(0).temp;
        QVERIFY(QFileInfo::exists(temp));
        QTRY_VERIFY(all_ready(w, 1));
        QVERIFY(!QFileInfo::exists(temp));
    }
};

QTEST_MAIN(TestWorkAttach)
#include "tst_work_attach.moc"
