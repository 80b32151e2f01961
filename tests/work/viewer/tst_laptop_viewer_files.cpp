// The laptop viewer's file actions against the stand-in home server, through the buttons the boss
// presses: saving into Downloads, the play card and its players, pictures fetched or scaled, deleting
// with its question, and uploading one file with the name-clash question.
#include "core/android_plugin.h"
#include "core/clock.h"
#include "core/ui_kit.h"
#include "work/laptop_viewer.h"
#include "work/viewer/confirm_box.h"
#include "work/viewer/file_fetch.h"
#include "work/viewer/fit_picture.h"
#include "work/viewer/retro_files.h"
#include "work/viewer/stdout_capture.h"
#include "work/viewer/tap_row.h"
#include "work/viewer/viewer_kit.h"
#include "work/work_fixture.h"
#include "ios_shell_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A missing file and an empty one both read as empty bytes. Comparing two reads therefore proves
// something only when the source file is known to exist and hold content.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the text of the preview when it is a plain label, as it is for loading and error messages.
// Any other preview widget gives a null string, which is how open_file's wait also ends for text
// and pictures.
QString message(const LaptopViewer& v) {
    auto* label = qobject_cast<QLabel*>(v.preview());
    return label ? label->text() : QString();
}

// Encodes a real PNG so that the viewer's own decoding runs; the tests look only at its size. The
// buffer writes into the local array and is declared after it, so it is destroyed first.
QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Drives one viewer per test or data row against a home server stub. A test sets failures,
// handlers, the plugin and the picked file before calling viewer(), then taps real buttons.
// Results are read from three sides: the widgets, the requests the stub received, and the files on
// disk in the work and Downloads folders. Answers arrive asynchronously, so positive results are
// awaited with the QTRY macros, and checks that nothing was sent come after a sync with the stub.
class TstLaptopViewerFiles : public QObject {
    Q_OBJECT

private slots:
    // The fixture has to start first, because the Downloads root is placed inside its temporary
    // folder. The root and the opener are statics of FileFetch, so they hold for the viewer
    // created later.
    void init() {
        _f.start();
        _clock = std::make_unique<FakeClock>();
        FileFetch::set_downloads_root(_f.dir->path() + u"/Downloads"_s);
        // Records addresses instead of starting a browser. It captures this test object, which is
        // why cleanup puts a harmless function in its place.
        FileFetch::opener = [this](const QUrl& url) { _opened.append(url); };
    }
    // Runs after every test and data row, including after a failed check. The viewer goes before
    // the clock and server it works with, and each static or environment change is then undone so
    // that it cannot leak into the next row.
    void cleanup() {
        _v.reset();
        _ios.stop();
        // The shared plugin is a local variable of the test function, so the pointer must not
        // outlive the test.
        AndroidPlugin::set_shared(nullptr);
        FileFetch::set_downloads_root(QString());
        FileFetch::opener = [](const QUrl&) {};
        LaptopViewer::pick_file = _real_pick;
        qunsetenv("OFFICE_NO_SHELL_OPEN");
        _opened.clear();
        _titles.clear();
        _f.stop();
    }

    // -- Save -------------------------------------------------------------------------------------

    void break_points_never_split_a_character() {
        // A run of emoji, each two UTF-16 halves, after one letter so that a count of halves ends
        // inside a character.
        QString run = u"a"_s;
        // The leading letter puts the pairs at odd offsets. If a run were 4 units long, a cut by
        // plain count would come after letter, high, low, high, and so between the halves of the
        // second emoji.
        for (int i = 0; i < ConfirmBox::RUN; ++i)
            run += QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString out = ConfirmBox::breakable(run);
        QVERIFY(out.contains(QChar(0x200B)));
        // Taking the zero-width spaces out again must give back the input, so nothing but break
        // points was added.
        QCOMPARE(QString(out).remove(QChar(0x200B)), run);
        for (qsizetype i = 1; i < out.size(); ++i)
            QVERIFY2(!(out.at(i) == QChar(0x200B) && out.at(i - 1).isHighSurrogate()), "a break inside a character");
    }

    // The second save of the same file must not overwrite the first. It takes a number before the
    // suffix, so README.md is followed by README (2).md.
    void saving_twice_keeps_both_copies() {
        LaptopViewer& v = viewer();
        open_file(u"README.md"_s);
        const QByteArray original = read(work() + u"/README.md"_s);
        for (const QString& name : {u"README.md"_s, u"README (2).md"_s}) {
            tap(v._save);
            // The button is disabled within the tap itself. Checking that first keeps the next
            // wait from passing before the save has begun; the button coming back marks its end.
            QVERIFY(!v._save->isEnabled());
            QTRY_VERIFY(v._save->isEnabled());
            QCOMPARE(v._dl_note->text(), FileFetch::saved_note(downloads() + u'/' + name));
            QCOMPARE(read(downloads() + u'/' + name), original);
        }
        QVERIFY(v._dl_note->isVisible());
    }

    void a_failed_stream_saves_through_the_old_request_data() {
        QTest::addColumn<bool>("no_address"); // else the address answers 404
        QTest::newRow("no address") << true;
        QTest::newRow("GET fails") << false;
    }
    // Saving has two steps, asking files.stream for an address and then fetching it. One row fails
    // the first step and the other fails the second, and both must end in files.download with the
    // same bytes on disk.
    void a_failed_stream_saves_through_the_old_request() {
        QFETCH(bool, no_address);
        if (no_address)
            _f.stub->set_failure(u"files.stream"_s, u"busy"_s);
        else
            _f.stub->set_handler(
                u"files.stream"_s, [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
                    return QJsonObject{{u"path"_s, QString(HomeStub::STREAM_PATH + u"gone"_s)}};
                });
        LaptopViewer& v = viewer();
        open_file(u"package.json"_s);
        tap(v._save);
        QTRY_VERIFY(v._save->isEnabled());
        QVERIFY(_f.stub->received_types().contains(u"files.download"_s));
        QCOMPARE(read(downloads() + u"/package.json"_s), read(work() + u"/package.json"_s));
        // Hidden files are listed too, so a partial download left behind under a dotted name would
        // fail the comparison.
        QCOMPARE(QDir(downloads()).entryList(QDir::Files | QDir::Hidden), QStringList{u"package.json"_s});
    }

    // When both routes fail, the note carries the reason of the last one: "too big" from
    // files.download, not "busy" from files.stream.
    void a_save_that_fails_twice_says_why() {
        _f.stub->set_failure(u"files.stream"_s, u"busy"_s);
        _f.stub->set_failure(u"files.download"_s, u"too big"_s);
        LaptopViewer& v = viewer();
        open_file(u"package.json"_s);
        tap(v._save);
        QTRY_VERIFY(v._save->isEnabled());
        QCOMPARE(v._dl_note->text(), u"저장하지 못했습니다: too big"_s);
        QVERIFY(v._dl_note->styleSheet().contains(UiKit::css(LaptopViewer::NOTE_FAILED)));
        // A save that failed leaves nothing in Downloads, not even a hidden partial file.
        QCOMPARE(QDir(downloads()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A save belongs to the file it started with. README.md must still arrive under its own name
    // after package.json is chosen, but its note must not appear beside the newly shown file.
    void another_file_chosen_during_a_save() {
        LaptopViewer& v = viewer();
        open_file(u"README.md"_s);
        // Holding the answer keeps the save unfinished for as long as it takes to choose the other
        // file, so the order does not depend on timing.
        _f.stub->set_hold(u"files.stream"_s);
        tap(v._save);
        tap(v._files->row_for(u"package.json"_s));
        QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(v.preview()));
        _f.stub->release_held(u"files.stream"_s);
        QTRY_COMPARE(read(downloads() + u"/README.md"_s), read(work() + u"/README.md"_s));
        QTRY_VERIFY(v._save->isEnabled());
        QVERIFY(!v._dl_note->isVisible());
    }

    // -- Play -------------------------------------------------------------------------------------

    void the_in_app_player_closes_its_address_once() {
        // The plugin must be shared before play is tapped, since it decides which player gets the
        // address. The viewer passes it the address and the file name, and its video_closed signal
        // leads to files.stream.close on the server.
        FakeAndroidPlugin plugin;
        AndroidPlugin::set_shared(&plugin);
        LaptopViewer& v = viewer();
        open_file(u"assets/chime.wav"_s);
        tap(v._play_button);
        QTRY_COMPARE(plugin.ops(), QStringList{u"playVideo"_s});
        QCOMPARE(v._play_note->text(), u"앱 안에서 재생합니다 (파일을 저장하지 않습니다)"_s);
        QVERIFY(v._play_button->isEnabled());
        const QString address = plugin.calls().at(0).args.at(0).toString();
        QCOMPARE(plugin.calls().at(0).args.at(1).toString(), u"chime.wav"_s);
        // The second signal repeats an address that was already released, so it must send nothing.
        emit plugin.video_closed(address);
        emit plugin.video_closed(address);
        // Without this sync the count could be taken before a wrong second close had reached the
        // stub.
        _f.sync();
        QList<QJsonObject> closes;
        for (const QJsonObject& r : _f.stub->received())
            if (r.value(u"type"_s).toString() == u"files.stream.close"_s)
                closes.append(r);
        QCOMPARE(closes.size(), 1);
        // The player gets a full URL while the close request carries only the path, so the two are
        // compared by their ending.
        QVERIFY(address.endsWith(closes.at(0).value(u"path"_s).toString()));
    }

    // With the iOS shell running, play becomes one POST to its /ui address, carrying the kind,
    // title and URL as query items. The shell later reports closed players as events, which the
    // viewer side polls for.
    void the_ios_shell_plays_it_and_its_close_releases_the_address() {
        _ios.start();
        LaptopViewer& v = viewer();
        open_file(u"assets/chime.wav"_s);
        tap(v._play_button);
        QTRY_COMPARE(_ios.commands().size(), 1);
        QTRY_VERIFY(v._play_button->isEnabled());
        QCOMPARE(v._play_note->text(), u"앱 안에서 재생합니다 (파일을 저장하지 않습니다)"_s);
        const IosShellStub::Request r = _ios.commands().at(0);
        QCOMPARE(r.method, u"POST"_s);
        QCOMPARE(r.path, u"/ui"_s);
        QCOMPARE(r.token, u"ctl-secret"_s);
        QCOMPARE(r.query.queryItemValue(u"kind"_s), u"video"_s);
        // Full decoding is asked for because the default form of a query item may keep some
        // characters percent-encoded.
        QCOMPARE(r.query.queryItemValue(u"title"_s, QUrl::FullyDecoded), u"chime.wav"_s);
        const QString address = r.query.queryItemValue(u"url"_s, QUrl::FullyDecoded);
        QVERIFY(address.startsWith(u"http://127.0.0.1:%1%2"_s.arg(_f.stub->port()).arg(HomeStub::STREAM_PATH)));
        // Once the shell has taken the video, the system opener must not be used as well.
        QVERIFY(_opened.isEmpty());
        // The player closes; the shell reports it twice (and another player's close): one release.
        _ios.shell->push_ui_events({u"video_closed "_s + address, u"video_closed http://127.0.0.1:1/other"_s,
                                    u"video_closed "_s + address});
        const auto closes = [this] {
            QList<QJsonObject> out;
            for (const QJsonObject& r : _f.stub->received())
                if (r.value(u"type"_s).toString() == u"files.stream.close"_s)
                    out.append(r);
            return out;
        };
        // Waiting for the first close is not enough to show there is only one. Two more polling
        // periods and a sync give a repeated report time to turn into a second request before the
        // count is taken again.
        QTRY_COMPARE(closes().size(), 1);
        QTest::qWait(2 * IosUI::POLL_MS);
        _f.sync();
        QCOMPARE(closes().size(), 1);
        QVERIFY(address.endsWith(closes().at(0).value(u"path"_s).toString()));
    }

    void the_browser_plays_it_data() {
        QTest::addColumn<bool>("no_shell_open");
        QTest::newRow("system opener") << false;
        QTest::newRow("OFFICE_NO_SHELL_OPEN") << true;
    }
    // With neither a plugin nor the iOS shell, the address goes to the system opener.
    // OFFICE_NO_SHELL_OPEN replaces that call with a [play] line on standard output, so each row
    // checks that one way was used and the other was not.
    void the_browser_plays_it() {
        QFETCH(bool, no_shell_open);
        if (no_shell_open)
            qputenv("OFFICE_NO_SHELL_OPEN", "1");
        LaptopViewer& v = viewer();
        open_file(u"assets/chime.wav"_s);
        // The capture spans the tap and the wait, because the line is printed only after the
        // server's answer. A failed check in here returns from the lambda alone, and the test
        // function carries on.
        const QString out = stdout_of([&] {
            tap(v._play_button);
            QCOMPARE(v._play_note->text(), u"재생 주소를 만드는 중..."_s);
            QVERIFY(!v._play_button->isEnabled());
            QTRY_VERIFY(v._play_button->isEnabled());
        });
        QCOMPARE(
            v._play_note->text(),
            u"브라우저에서 재생합니다. 다 보면 quorvel 로 돌아오세요.\n(주소는 2시간 동안만 쓸 수 있습니다)"_s);
        if (no_shell_open) {
            QVERIFY(_opened.isEmpty());
            QVERIFY(out.contains(
                u"[play] http://127.0.0.1:%1%2"_s.arg(_f.stub->port()).arg(HomeStub::STREAM_PATH)));
        } else {
            QCOMPARE(_opened.size(), 1);
            QCOMPARE(_opened.at(0).port(), int(_f.stub->port()));
            QVERIFY(!out.contains(u"[play]"_s));
        }
    }

    // The server's reason ends up in the play note, the button can be pressed again, and nothing
    // is opened.
    void a_play_that_fails_says_why() {
        _f.stub->set_failure(u"files.stream"_s, u"no such file"_s);
        LaptopViewer& v = viewer();
        open_file(u"assets/chime.wav"_s);
        tap(v._play_button);
        QTRY_VERIFY(v._play_button->isEnabled());
        QCOMPARE(v._play_note->text(), u"재생하지 못했습니다: no such file"_s);
        QVERIFY(_opened.isEmpty());
    }

    // The answer to a play request must be matched against the card that asked. Here the card is
    // gone before the address arrives, so no player may open and the new preview must stay
    // untouched.
    void a_play_answer_for_a_replaced_card_is_dropped() {
        LaptopViewer& v = viewer();
        open_file(u"assets/chime.wav"_s);
        _f.stub->set_hold(u"files.stream"_s);
        tap(v._play_button);
        // This waits until README.md is shown, so the play card is certainly replaced before the
        // held answer is let go.
        open_file(u"README.md"_s);
        _f.stub->release_held(u"files.stream"_s);
        _f.sync();
        QVERIFY(_opened.isEmpty());
        QVERIFY(!qobject_cast<QLabel*>(v.preview())); // README's text stays
    }

    // -- Pictures ---------------------------------------------------------------------------------

    void pictures_are_scaled_and_filtered_data() {
        // The first row halves both sides, 4096 x 1024 to 2048 x 512. The last two sit on either
        // side of the limit for drawing by pixels: 100 x 256 still counts as small, while 257 x 20
        // does not, although its height is tiny.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<bool>("nearest");
        QTest::newRow("wide is scaled to 2048") << QSize(4096, 1024) << QSize(2048, 512) << false;
        QTest::newRow("small is drawn by pixels") << QSize(200, 100) << QSize(200, 100) << true;
        QTest::newRow("256 is still small") << QSize(100, 256) << QSize(100, 256) << true;
        QTest::newRow("257 is smooth") << QSize(257, 20) << QSize(257, 20) << false;
    }
    void pictures_are_scaled_and_filtered() {
        QFETCH(QSize, size);
        QFETCH(QSize, shown);
        QFETCH(bool, nearest);
        put(work() + u"/pic.png"_s, png(size.width(), size.height()));
        LaptopViewer& v = viewer();
        open_file(u"pic.png"_s);
        QTRY_VERIFY(qobject_cast<FitPicture*>(v.preview()));
        auto* picture = qobject_cast<FitPicture*>(v.preview());
        QCOMPARE(picture->image().size(), shown);
        QCOMPARE(picture->nearest(), nearest);
        // The fitted picture may not exist yet when the widget appears, so its size can be read
        // only after this wait.
        QTRY_VERIFY(!picture->shown().isNull());
        // Fitted into the preview with its aspect kept.
        const QSize fitted = picture->shown().size();
        // A fitted picture touches the preview on at least one side. The cross products compare
        // the aspects without division and allow one pixel of rounding: for 2048 x 512 an exact
        // fit of 800 x 200 differs by 0, 801 x 200 by 512, and 800 x 201 by 2048, which is just
        // allowed.
        QVERIFY(fitted.width() == picture->width() || fitted.height() == picture->height());
        QVERIFY(std::abs(fitted.width() * shown.height() - fitted.height() * shown.width()) <=
                std::max(shown.width(), shown.height()));
    }

    void a_large_picture_is_fetched_data() {
        QTest::addColumn<bool>("moved_on"); // another file was chosen before its bytes came
        QTest::newRow("still current") << false;
        QTest::newRow("another file chosen") << true;
    }
    // A large picture comes in two steps: the read returns only its description, then files.stream
    // supplies an address for the bytes. The second row chooses another file between the steps,
    // and the late picture must not replace that file's text.
    void a_large_picture_is_fetched() {
        QFETCH(bool, moved_on);
        put(work() + u"/big.png"_s, png(300, 200));
        // The home PC marks it too large to come with the read.
        _f.stub->set_handler(
            u"files.read"_s, [](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
                // The reply has no picture data, only the large mark and a size, so the viewer has
                // to fetch the bytes itself. Every other path is answered as a short text.
                if (req.value(u"path"_s).toString() == u"big.png"_s)
                    return QJsonObject{{u"kind"_s, u"image"_s},
                                       {u"mime"_s, u"image/png"_s},
                                       {u"large"_s, true},
                                       {u"size"_s, 5000000},
                                       {u"mtime"_s, 0}};
                return QJsonObject{
                    {u"kind"_s, u"text"_s}, {u"text"_s, u"other"_s}, {u"size"_s, 5}, {u"mtime"_s, 0}};
            });
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"big.png"_s));
        // The hold is set before the tap; otherwise the picture could arrive before the loading
        // message is seen.
        _f.stub->set_hold(u"files.stream"_s);
        tap(v._files->row_for(u"big.png"_s));
        // The size is shown in units of 1024 x 1024 bytes: 5000000 / 1048576 is about 4.77,
        // rounded to 4.8.
        QTRY_VERIFY(message(v).startsWith(u"큰 이미지를 받는 중... (4.8 MB · "_s));
        if (moved_on) {
            tap(v._files->row_for(u"package.json"_s));
            QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(v.preview()));
        }
        _f.stub->release_held(u"files.stream"_s);
        if (moved_on) {
            _f.sync(); // the address came, and its GET started
            auto* fetch = v.findChild<FileFetch*>();
            // The wait relies on FileFetch having a single lasting child. Giving it another
            // permanent child object would keep this count from ever reaching 1.
            QTRY_COMPARE(fetch->children().size(), 1); // only its HTTP client: the GET is over
            QVERIFY(qobject_cast<QPlainTextEdit*>(v.preview()));
        } else {
            QTRY_VERIFY(qobject_cast<FitPicture*>(v.preview()));
            QCOMPARE(qobject_cast<FitPicture*>(v.preview())->image().size(), QSize(300, 200));
        }
    }

    // -- Delete -----------------------------------------------------------------------------------

    void delete_asks_then_deletes_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1000;
        QTest::newRow("narrow") << 600;
    }
    // Runs the question twice, first cancelled and then confirmed, in a wide and a narrow window.
    // Afterwards the file must be gone from the list and the work folder, be in the trash, and no
    // longer be the current file.
    void delete_asks_then_deletes() {
        QFETCH(int, width);
        LaptopViewer& v = viewer(width);
        QTRY_VERIFY(v._files->row_for(u"package.json"_s));
        tap(v._files->row_for(u"package.json"_s));
        QTRY_VERIFY(v._delete->isVisible());

        // Cancelled first: nothing goes.
        tap(v._delete);
        // The box does not exist until delete is first tapped, so the pointer is tested before it
        // is used.
        QVERIFY(v._delete_box && v._delete_box->isVisible());
        QCOMPARE(v._delete_box->windowTitle(), u"파일 지우기"_s);
        QCOMPARE(v._delete_box->label->text(),
                 u"package.json 를 지울까요?\n(휴지통에 7일 동안 보관됩니다)"_s);
        QCOMPARE(v._delete_box->confirm->text(), u"지우기"_s);
        tap(v._delete_box->cancel);
        QVERIFY(!v._delete_box->isVisible());
        // Gives a delete request sent by mistake time to arrive before its absence is checked.
        _f.sync();
        QVERIFY(!_f.stub->received_types().contains(u"files.delete"_s));

        ConfirmBox* box = v._delete_box;
        tap(v._delete);
        QCOMPARE(v._delete_box, box); // made once
        tap(box->confirm);
        QTRY_VERIFY(!v._files->row_for(u"package.json"_s));
        QVERIFY(!QFileInfo::exists(work() + u"/package.json"_s));
        // Searches all subfolders, so the test does not depend on how the trash arranges what it
        // keeps.
        QDirIterator trash(_f.stub->trash_folder(u"alice"_s), {u"package.json"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY(trash.hasNext());
        QCOMPARE(v.current(), QString());
        QVERIFY(!v._save->isVisible() && !v._delete->isVisible());
        QVERIFY(v._files->isVisible()); // the narrow layout is back at the list
        // One request in total, which also shows that the cancelled round sent none.
        QCOMPARE(_f.stub->received_types().count(u"files.delete"_s), 1);
        QTRY_COMPARE(
            v._files->_status->text(),
            u"지웠습니다: package.json · 휴지통에 7일 보관 · 다음에 alice에게 업무를 보낼 때 함께 알려 줘요"_s);
    }

    // The long path has 120 + 1 + 124 = 245 characters with no spaces to wrap at. Its folder and
    // file names each stay below 255, the usual limit for a single name.
    void the_question_fits_the_screen_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << u"README.md"_s << false;
        QTest::newRow("longer than the screen")
            << QString(QString(120, u'x') + u'/' + QString(120, u'y') + u".txt") << true;
    }
    // A short question keeps the box at its natural width. One wider than the screen must wrap and
    // be given a width that fits, with the box centred in both cases.
    void the_question_fits_the_screen() {
        QFETCH(QString, path);
        QFETCH(bool, wraps);
        put(work() + u'/' + path, "x");
        LaptopViewer& v = viewer();
        open_file(path);
        tap(v._delete);
        ConfirmBox* box = v._delete_box;
        const QRect screen = box->screen()->availableGeometry();
        QCOMPARE(box->label->wordWrap(), wraps);
        QTest::qWait(2 * LaptopViewer::FRAME_MS); // the second fitting, a frame later
        // Together with the centring check below, 24 pixels less than the screen means 12 free on
        // each side.
        if (wraps)
            QCOMPARE(box->width(), screen.width() - 24);
        else
            QCOMPARE(box->width(), box->sizeHint().width());
        // One pixel of difference is allowed because the centre of a QRect is rounded to whole
        // pixels.
        QVERIFY(std::abs(box->geometry().center().x() - screen.center().x()) <= 1);
        // Wrapped text must get its full height, or the last lines of the question would be cut
        // off.
        QVERIFY(box->label->height() >= box->label->heightForWidth(box->label->width()));
    }

    // After a refused delete the file stays open and current, the reason is shown in the note, and
    // the button can be tried again.
    void a_failed_delete_says_why() {
        _f.stub->set_failure(u"files.delete"_s, u"disk full"_s);
        LaptopViewer& v = viewer();
        open_file(u"README.md"_s);
        tap(v._delete);
        tap(v._delete_box->confirm);
        QTRY_VERIFY(v._dl_note->isVisible());
        QCOMPARE(v._dl_note->text(), u"지우지 못했습니다: disk full"_s);
        QVERIFY(v._delete->isEnabled());
        QCOMPARE(v.current(), u"README.md"_s);
    }

    // -- Upload -----------------------------------------------------------------------------------

    void a_local_file_uploads_into_the_folder() {
        // The upload goes to the folder that is open in the list, so the test enters docs first
        // and expects the file there and not at the top.
        const QString local = _f.dir->path() + u"/notes.txt"_s;
        put(local, "new notes");
        pick(local);
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"docs"_s));
        tap(v._files->row_for(u"docs"_s));
        // The folder must really be open before the upload button is tapped, since it decides
        // where the file lands.
        QTRY_COMPARE(v.cwd(), u"docs"_s);
        tap(v._files->_upload);
        QTRY_COMPARE(read(work() + u"/docs/notes.txt"_s), QByteArray("new notes"));
        QCOMPARE(_titles, QStringList{u"alice의 폴더에 올릴 파일"_s});
        QTRY_VERIFY(v._files->row_for(u"notes.txt"_s));
        QTRY_COMPARE(
            v._files->_status->text(),
            u"올렸습니다: docs/notes.txt · 다음에 alice에게 업무를 보낼 때 이 파일을 올렸다고 함께 알려 줘요"_s);
        QVERIFY(QFileInfo::exists(local)); // the boss's own file stays
        QVERIFY(!v.uploading());
    }

    void a_name_clash_asks_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("overwrite") << true;
        QTest::newRow("cancel") << false;
    }
    // The first request goes out with overwrite false. The clash brings up the question, and only
    // a yes sends a second request with overwrite true; a no leaves the server's file as it was.
    void a_name_clash_asks() {
        QFETCH(bool, confirm);
        // Picked as Android content: the upload goes from a cache copy that it must not leave behind.
        const QString copy = _f.dir->path() + u"/cache-copy"_s;
        put(copy, "fresh readme");
        FakeAndroidPlugin plugin;
        // The cache copy is called cache-copy, so the name README.md can come only from the
        // plugin's displayName answer. That name is what causes the clash.
        plugin.set_answer(u"displayName"_s, u"README.md"_s);
        plugin.set_answer(u"copyToCache"_s, copy);
        AndroidPlugin::set_shared(&plugin);
        pick(u"content://docs/42"_s);
        const QByteArray before = read(work() + u"/README.md"_s);
        LaptopViewer& v = viewer();
        tap(v._files->_upload);
        QTRY_VERIFY(v._overwrite_box && v._overwrite_box->isVisible());
        QCOMPARE(v._overwrite_box->windowTitle(), u"같은 이름의 파일"_s);
        QCOMPARE(v._overwrite_box->label->text(), u"이 폴더에 README.md 가 이미 있어요. 덮어쓸까요?"_s);
        QVERIFY(!v.uploading()); // the question is no part of the upload
        tap(confirm ? v._overwrite_box->confirm : v._overwrite_box->cancel);
        if (confirm) {
            QTRY_COMPARE(read(work() + u"/README.md"_s), QByteArray("fresh readme"));
            QList<QJsonObject> asks;
            for (const QJsonObject& r : _f.stub->received())
                if (r.value(u"type"_s).toString() == u"files.upload"_s)
                    asks.append(r);
            QCOMPARE(asks.size(), 2);
            QCOMPARE(asks.at(0).value(u"overwrite"_s), QJsonValue(false));
            QCOMPARE(asks.at(1).value(u"overwrite"_s), QJsonValue(true));
            QCOMPARE(asks.at(1).value(u"filename"_s), QJsonValue(u"README.md"_s));
            QTRY_VERIFY(v._files->_status->text().startsWith(u"올렸습니다: README.md · "_s));
        } else {
            QCOMPARE(v._files->_status->text(), u"올리기를 취소했습니다"_s);
            QCOMPARE(read(work() + u"/README.md"_s), before);
        }
        // The copy has to disappear after both answers, the cancelled one included.
        QTRY_VERIFY(!QFileInfo::exists(copy));
    }

    void a_viewer_freed_during_an_upload_leaves_no_copy() {
        // Destroying the viewer must remove the cache copy even though the server has not answered
        // yet.
        const QString copy = _f.dir->path() + u"/cache-copy"_s;
        put(copy, "bytes");
        FakeAndroidPlugin plugin;
        plugin.set_answer(u"copyToCache"_s, copy);
        AndroidPlugin::set_shared(&plugin);
        pick(u"content://docs/7"_s);
        LaptopViewer& v = viewer();
        _f.stub->set_hold(u"files.upload"_s);
        tap(v._files->_upload);
        QTRY_VERIFY(v.uploading());
        _v.reset();
        // Checked without waiting, so the copy must be gone by the time the destructor returns.
        QVERIFY(!QFileInfo::exists(copy));
        // The held answer now arrives with no viewer left to take it. The sync lets that play out
        // while the server is still running.
        _f.stub->release_held(u"files.upload"_s);
        _f.sync();
    }

    void upload_failures_say_why_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<QString>("status");
        QTest::newRow("missing file") << u"/nonexistent/x.txt"_s << false << u"고른 파일을 읽지 못했습니다"_s;
        QTest::newRow("content without the plugin")
            << u"content://x/1"_s << false << u"이 파일은 읽을 수 없어요"_s;
        QTest::newRow("content whose copy fails")
            << u"content://x/1"_s << true << u"고른 파일을 읽지 못했습니다"_s;
    }
    // In each of these cases the picked file cannot be read locally, so the reason appears in the
    // list's status line and no upload request is sent.
    void upload_failures_say_why() {
        QFETCH(QString, picked);
        QFETCH(bool, plugin);
        QFETCH(QString, status);
        FakeAndroidPlugin fake; // copyToCache answers empty
        // The fake is shared in every row; this flag alone decides whether the viewer finds a
        // plugin to ask for the content.
        fake.set_present(plugin);
        AndroidPlugin::set_shared(&fake);
        pick(picked);
        LaptopViewer& v = viewer();
        // Lets the first listing arrive before the upload is tried and its status line is read.
        QTRY_VERIFY(v._files->row_for(u"README.md"_s));
        tap(v._files->_upload);
        QTRY_COMPARE(v._files->_status->text(), status);
        _f.sync();
        QVERIFY(!_f.stub->received_types().contains(u"files.upload"_s));
        QVERIFY(!v.uploading());
    }

    // Each opened file dialog adds one title, so the number of titles shows whether a tap was
    // accepted. The tap during the held upload must leave it at 1, and one after the upload must
    // raise it to 2.
    void upload_while_uploading_does_nothing() {
        const QString local = _f.dir->path() + u"/a.txt"_s;
        put(local, "a");
        pick(local);
        LaptopViewer& v = viewer();
        _f.stub->set_hold(u"files.upload"_s);
        tap(v._files->_upload);
        QTRY_VERIFY(v.uploading());
        tap(v._files->_upload);
        QCOMPARE(_titles.size(), 1);
        _f.stub->release_held(u"files.upload"_s);
        QTRY_VERIFY(!v.uploading());
        QTRY_COMPARE(read(work() + u"/a.txt"_s), QByteArray("a"));
        // The replaced dialog runs within the tap, so the count can be checked at once.
        tap(v._files->_upload); // free again
        QCOMPARE(_titles.size(), 2);
    }

private:
    // Replaces the current viewer, so a reference from an earlier call becomes invalid. It also
    // does after cleanup or a reset of the pointer.
    LaptopViewer& viewer(int width = 1000) {
        _v = make_viewer(_f, _clock.get(), width);
        return *_v;
    }
    // Opens the file as a link does and waits for its preview.
    void open_file(const QString& path) {
        // Needs a viewer made by viewer() beforehand. Opening is delayed on the fake clock, so the
        // clock is moved on by that delay and a frame is run by hand to let the request start. If
        // the wait fails, only this helper returns and the calling test goes on.
        _v->open_path(u"alice"_s, QString(), path);
        _clock->advance(LaptopViewer::OPEN_FILE_DELAY_MS);
        _v->frame();
        QTRY_VERIFY(message(*_v) != u"불러오는 중..."_s);
    }
    // The upload button's dialog picks `path`.
    void pick(const QString& path) {
        // The lambda outlives this call, so it holds its own copy of the path. It calls back
        // before returning, which makes the dialog synchronous for the tests, and it stays in
        // place for later taps until cleanup restores the real one.
        LaptopViewer::pick_file = [this, path](QWidget*, const QString& title,
                                               std::function<void(const QString&)> done) {
            _titles.append(title);
            done(path);
            return true;
        };
    }
    [[nodiscard]] QString work() const { return _f.stub->work_folder(u"alice"_s); }
    // Follows the root set in init, so it lies inside the fixture's temporary folder.
    [[nodiscard]] QString downloads() const { return FileFetch::downloads_dir(u"alice"_s); }

    WorkFixture _f;
    IosShellFixture _ios;
    // The viewer is given a raw pointer to this clock. Declared before the viewer, it is destroyed
    // after it.
    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<LaptopViewer> _v;
    QList<QUrl> _opened;
    QStringList _titles;
    // Taken when the test object is constructed, before any test can replace the static function.
    const LaptopViewer::PickOne _real_pick = LaptopViewer::pick_file;
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TstLaptopViewerFiles)
#include "tst_laptop_viewer_files.moc"
