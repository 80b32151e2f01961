// The laptop viewer against the stand-in home server, driven as the boss uses it: opening at a folder or
// a linked file, slow and failing answers, stepping back, the previews of text, Markdown and pictures,
// and the terminal tab's capture, fitting and text sizes.
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "core/touch_input.h"
#include "core/touch_select.h"
#include "core/touch_text.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "work/chat/chat_text.h"
#include "work/laptop_viewer.h"
#include "work/viewer/cut_label.h"
#include "work/viewer/retro_files.h"
#include "work/viewer/tap_row.h"
#include "work/viewer/viewer_kit.h"
#include "work/work_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

// What the preview shows, whatever holds it.
QString shown(const LaptopViewer& v) {
    // The cases go from the widget itself to what it holds: a label or a plain text box is the
    // preview, while formatted text sits deeper, inside another widget. A null preview falls
    // through the casts, and the guard keeps findChild off it. A picture, like no preview at all,
    // reads as an empty string.
    QWidget* p = v.preview();
    if (auto* label = qobject_cast<QLabel*>(p))
        return label->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(p))
        return box->toPlainText();
    if (auto* text = p ? p->findChild<ChatText*>() : nullptr)
        return text->document()->toPlainText();
    return {};
}

// Non-null just when the preview is a scroll area holding a ChatText, so it serves both as the
// test for "shown formatted" and as the way to the document. qobject_cast takes a null preview and
// gives null.
ChatText* formatted(const LaptopViewer& v) {
    return qobject_cast<QScrollArea*>(v.preview()) ? v.preview()->findChild<ChatText*>() : nullptr;
}

// False both for a row that is not highlighted and for a row that is not there, so a negative
// check means little unless the row is known to be listed. The highlight is read from the row's
// resting style, by the selection colour in it.
bool selected(const LaptopViewer& v, const QString& name) {
    const TapRow* row = v._files->row_for(name);
    return row && row->rest_style().contains(UiKit::css(RetroFiles::C_SELECT));
}


// A function rather than a constant, so the path is worked out when a test asks for it.
QString viewer_cfg() { return AppPaths::user_file(LaptopViewer::CONFIG_FILE); }

} // namespace

// Two kinds of time run here. The viewer's own delays and polls follow a fake clock that moves
// only through later(), while answers from the stub take real time and are awaited with QTRY_
// macros or sync(). A check that something did not happen needs a sync() first, or it would pass
// merely because the answer is still on its way.
class TstLaptopViewer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The viewer is not made here,
    // so that a test can first write files, script the stub or store a setting, and then call
    // viewer().
    void init() {
        _f.start();
        _clock = std::make_unique<FakeClock>();
    }
    // The viewer goes first, since it was built on the fixture and the clock. The touch override
    // is static and would otherwise carry over into the next test.
    void cleanup() {
        _v.reset();
        _f.stop();
        TouchText::touch_override.reset();
    }

    // -- The folder tab ---------------------------------------------------------------------------

    void a_linked_file_shows_before_its_slow_listing_data() {
        // Both rows name one file. The second checks that a path written with "./" still finds its
        // row in a listing that knows the file as plan.md in docs.
        QTest::addColumn<QString>("path");
        QTest::newRow("as the server names it") << u"docs/plan.md"_s;
        QTest::newRow("with a dot") << u"./docs/plan.md"_s;
    }
    void a_linked_file_shows_before_its_slow_listing() {
        QFETCH(QString, path);
        LaptopViewer& v = viewer();
        // Holding the listing while reads are answered forces the order under test: the file must
        // show without waiting for its folder.
        _f.stub->set_hold(u"files.dir"_s);
        v.open_path(u"alice"_s, QString(), path);
        later(LaptopViewer::OPEN_FILE_DELAY_MS - 1);
        QCOMPARE(v.current(), QString()); // not before its half second
        later(1);
        // current() keeps the path as the link wrote it, "./" included.
        QCOMPARE(v.current(), path);
        QTRY_VERIFY(formatted(v));
        QVERIFY(shown(v).contains(u"Open questions"_s));
        // No row yet shows that the listing is still held, so the preview really came first.
        QVERIFY(!v._files->row_for(u"plan.md"_s));

        // When the listing arrives late it must still mark the file already shown, and only that
        // one of the two checked.
        _f.stub->release_held(u"files.dir"_s);
        QTRY_VERIFY(v._files->row_for(u"plan.md"_s));
        QCOMPARE(v.cwd(), u"docs"_s);
        QVERIFY(selected(v, u"plan.md"_s));
        QVERIFY(!selected(v, u"api.md"_s));
    }

    void a_refresh_while_a_file_loads_keeps_its_preview() {
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"package.json"_s));
        // Set after the first listing has come, so the read is what gets stuck and the refresh
        // below can be answered.
        _f.stub->set_hold(u"files.read"_s);
        tap(v._files->row_for(u"package.json"_s));
        // Compared without waiting: the loading text is there as soon as the tap returns.
        QCOMPARE(shown(v), u"불러오는 중..."_s);
        tap(v._files->_refresh);
        _f.sync(); // the new listing is answered, the read still held
        _f.stub->release_held(u"files.read"_s);
        QTRY_VERIFY(shown(v).contains(u"\"login-page\""_s));
        QVERIFY(qobject_cast<QPlainTextEdit*>(v.preview()));
        // The refreshed rows must carry the highlight too, although the file was picked before
        // they were asked for.
        QVERIFY(selected(v, u"package.json"_s));
    }

    // Two listings asked one after the other, answered newest first: the older answer, for the folder
    // the boss left, changes nothing.
    void a_listing_answered_late_is_dropped() {
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"docs"_s));
        _f.stub->set_hold(u"files.dir"_s);
        tap(v._files->row_for(u"docs"_s));
        // The folder changes with the tap, before the server has answered.
        QCOMPARE(v.cwd(), u"docs"_s);
        tap(v._files->_up);
        // Three requests: the root on opening, docs, and the root again. The first was answered
        // before the hold was set, which is why two are released below.
        QTRY_COMPARE(_f.stub->received_types().count(u"files.dir"_s), 3);
        _f.sync();
        // The root's answer goes out first and the one for docs last, so a viewer that simply took
        // the latest arrival would end up listing docs.
        QCOMPARE(_f.stub->release_held(u"files.dir"_s, HomeStub::Order::NewestFirst), 2);
        _f.sync();
        QCOMPARE(v.cwd(), QString());
        QVERIFY(v._files->row_for(u"package.json"_s));
        QVERIFY(!v._files->row_for(u"plan.md"_s));
        QCOMPARE(v._files->_path_label->text(), u"/"_s);
    }

    // Two files picked one after the other, their reads answered newest first: the preview keeps the
    // file picked last.
    void a_file_read_answered_late_is_dropped() {
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"package.json"_s));
        _f.stub->set_hold(u"files.read"_s);
        tap(v._files->row_for(u"package.json"_s));
        tap(v._files->row_for(u"README.md"_s));
        QTRY_COMPARE(_f.stub->received_types().count(u"files.read"_s), 2);
        _f.sync();
        // README.md is answered first and package.json after it. Without a check on which file is
        // wanted, the late answer would replace the preview.
        QCOMPARE(_f.stub->release_held(u"files.read"_s, HomeStub::Order::NewestFirst), 2);
        _f.sync();
        QCOMPARE(v.current(), u"README.md"_s);
        QTRY_VERIFY(formatted(v));
        QVERIFY(!shown(v).contains(u"\"login-page\""_s));
        QVERIFY(selected(v, u"README.md"_s));
        QVERIFY(!selected(v, u"package.json"_s));
    }

    // After open_path() a single back() closes the viewer, however deep the boss has walked since.
    // An ordinary opening steps out folder by folder instead, as the next test shows.
    void back_after_a_link_closes() {
        LaptopViewer& v = viewer();
        QSignalSpy closed(&v, &LaptopViewer::closed);
        v.open_path(u"alice"_s, QString(), u"src/app.ts"_s);
        QTRY_VERIFY(v._files->row_for(u"components"_s));
        tap(v._files->row_for(u"components"_s)); // the boss walks on
        QTRY_COMPARE(v.cwd(), u"src/components"_s);
        v.back();
        QCOMPARE(closed.size(), 1);
        QVERIFY(v.isHidden());
    }

    // Here back() undoes one step at a time: the preview gives way to the list, the list to its
    // parent folder, and the root closes the viewer. The closed signal is counted before and after
    // the last step, so closing too early fails as well.
    void back_on_a_narrow_screen_steps_out() {
        LaptopViewer& v = viewer(600);
        QSignalSpy closed(&v, &LaptopViewer::closed);
        QCOMPARE(shown(v), QString()); // no hint on a narrow screen
        QTRY_VERIFY(v._files->row_for(u"src"_s));
        tap(v._files->row_for(u"src"_s));
        QTRY_VERIFY(v._files->row_for(u"app.ts"_s));
        tap(v._files->row_for(u"app.ts"_s));
        // At this width the two panes take turns, and the button back to the list appears with the
        // preview.
        QVERIFY(v._pane->isVisible() && !v._files->isVisible());
        QVERIFY(v._to_list->isVisible());
        QTRY_VERIFY(shown(v).contains(u"LoginForm"_s));

        v.back(); // preview → list
        QVERIFY(v._files->isVisible() && !v._pane->isVisible());
        QCOMPARE(v.cwd(), u"src"_s);
        v.back(); // list → up
        QTRY_VERIFY(v._files->row_for(u"README.md"_s));
        QCOMPARE(v.cwd(), QString());
        QCOMPARE(closed.size(), 0);
        v.back(); // root → close
        QCOMPARE(closed.size(), 1);
    }

    void the_wide_layout_shows_both_panes() {
        LaptopViewer& v = viewer(1200);
        QVERIFY(v._files->isVisible() && v._pane->isVisible());
        QVERIFY(!v._to_list->isVisible());
        // At 1200 wide the list stands at its maximum width. At 800 it takes its share of the
        // width instead, rounded down by the cast to int.
        QCOMPARE(v._files->width(), LaptopViewer::LIST_MAX_W);
        QCOMPARE(shown(v), u"폴더를 열거나 파일을 고르세요."_s);
        v.resize(800, 600);
        QCOMPARE(v._files->width(), int(800 * LaptopViewer::LIST_SHARE));
    }

    void the_server_path_is_the_folder() {
        LaptopViewer& v = viewer();
        v.open_path(u"alice"_s, QString(), u"./docs/api.md"_s);
        // The link said "./docs/api.md", yet the folder becomes plain "docs", without the dot.
        QTRY_COMPARE(v.cwd(), u"docs"_s);
        QCOMPARE(static_cast<CutLabel*>(v._files->_path_label)->full(), u"/docs"_s);
        later(LaptopViewer::OPEN_FILE_DELAY_MS);
        QTRY_VERIFY(shown(v).contains(u"POST /api/login"_s));
        QVERIFY(selected(v, u"api.md"_s));
    }

    // The read and the listing fail separately: the preview keeps the error about the file, while
    // the list goes to the root so that there is something to pick from.
    void a_missing_folder_falls_back_to_the_root() {
        LaptopViewer& v = viewer();
        v.open_path(u"alice"_s, QString(), u"gone/away.md"_s);
        later(LaptopViewer::OPEN_FILE_DELAY_MS);
        QTRY_VERIFY(shown(v).startsWith(u"열 수 없습니다: "_s));
        QTRY_VERIFY(v._files->row_for(u"README.md"_s));
        QCOMPARE(v.cwd(), QString());
    }

    void a_long_text_shows_its_beginning_with_a_note_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("markdown");
        QTest::newRow("plain text") << u"logs/build.log"_s << false;
        QTest::newRow("markdown") << u"long.md"_s << true;
    }
    void a_long_text_shows_its_beginning_with_a_note() {
        QFETCH(QString, path);
        QFETCH(bool, markdown);
        const QString work = _f.stub->work_folder(u"alice"_s);
        // 6 bytes of heading and 18000 lines of 18 bytes make 324006 bytes, past the 256 KB
        // (262144 bytes) that are shown.
        put(work + u"/long.md"_s, QByteArray("# Log\n") + QByteArray("a line of the log\n").repeated(18000));
        LaptopViewer& v = viewer();
        v.open_path(u"alice"_s, QString(), path);
        later(LaptopViewer::OPEN_FILE_DELAY_MS);
        // The note gives the size of the whole file, so the expected text is built from the file
        // on disk and not from what is shown.
        const qint64 size = QFileInfo(work + u'/' + path).size();
        const QString note = u"\n\n… 앞 256KB만 표시했습니다 (전체 %1)"_s.arg(LaptopViewer::_size(size));
        QTRY_VERIFY(shown(v).endsWith(note));
        QCOMPARE(bool(formatted(v)), markdown);
        // In the formatted preview the note has a colour of its own, which is looked for in the
        // document's HTML because the plain text cannot show it.
        if (markdown)
            QVERIFY(formatted(v)->document()->toHtml().contains(u"#8a93a6"_s));
    }

    void a_text_longer_than_promised_is_cut() {
        // The answer claims 42 bytes but carries 5000 characters more than the limit, so the
        // viewer has to cut by the text it really got. The note still repeats the size the server
        // gave, hence "42 B" in the expected text.
        const QString huge(LaptopViewer::TEXT_MAX_CHARS + 5000, u'y');
        _f.stub->set_handler(u"files.read"_s, [huge](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"kind"_s, u"text"_s}, {u"size"_s, 42}, {u"mtime"_s, 0}, {u"text"_s, huge}};
        });
        LaptopViewer& v = viewer();
        v.open_path(u"alice"_s, QString(), u"notes.txt"_s);
        later(LaptopViewer::OPEN_FILE_DELAY_MS);
        QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(v.preview()));
        QCOMPARE(shown(v), huge.left(LaptopViewer::TEXT_MAX_CHARS) + u"\n\n… 앞 256KB만 표시했습니다 (전체 42 B)"_s);
    }

    void an_upper_case_markdown_name_is_formatted_and_toggles() {
        put(_f.stub->work_folder(u"alice"_s) + u"/NOTES.MD"_s, "# Title\n\n**bold** and `code`\n");
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"NOTES.MD"_s));
        tap(v._files->row_for(u"NOTES.MD"_s));
        QTRY_VERIFY(formatted(v));
        // Being in a ChatText is not enough: the asterisks must be gone, which shows that the
        // Markdown was parsed.
        QVERIFY(!shown(v).contains(u"**"_s));
        QVERIFY(v._raw->isVisible());
        // The button names the view a tap leads to, not the one on screen: "원문" (source) while
        // formatted, "서식" (formatting) while the source shows.
        QCOMPARE(v._raw->text(), u"원문"_s);
        tap(v._raw);
        // The source view gives the file's text exactly, down to the last line break.
        QTRY_COMPARE(shown(v), u"# Title\n\n**bold** and `code`\n"_s);
        QVERIFY(qobject_cast<QPlainTextEdit*>(v.preview()));
        QCOMPARE(v._raw->text(), u"서식"_s);
        tap(v._raw);
        QTRY_VERIFY(formatted(v));
        QCOMPARE(v._raw->text(), u"원문"_s);
    }

    // The formatted preview is built as the conversation builds a bubble: a table stays a table, and a
    // link goes to the one link handler with its target as written.
    void a_markdown_preview_keeps_tables_and_opens_links() {
        QList<QUrl> opened;
        // The one link handler is replaced for this test, so a click ends up in the list instead
        // of opening a browser.
        WebLink::opener = [&opened](const QUrl& url) { opened.append(url); };
        put(_f.stub->work_folder(u"alice"_s) + u"/LINKS.md"_s,
            "# Links\n\nsee [the site](https://example.com/x?a=1&b=2) first\n\n| a | b |\n|---|---|\n| `c` | d |\n");
        LaptopViewer& v = viewer();
        v.show();
        v.open_path(u"alice"_s, QString(), u"LINKS.md"_s);
        later(LaptopViewer::OPEN_FILE_DELAY_MS);
        QTRY_VERIFY(formatted(v));
        ChatText* label = formatted(v);
        QTRY_VERIFY(label->isVisible());
        const QTextDocument* doc = label->document();
        // In Qt a table is a frame of its own inside the root frame, so one child frame means that
        // the table was built as a table and not flattened into lines of text.
        QCOMPARE(doc->rootFrame()->childFrames().size(), 1);
        std::optional<QPoint> link;
        // Walks the blocks for the first piece of text that is a link and works out where to
        // click. The inner break leaves just the fragment loop; the outer one ends because link
        // now has a value.
        for (QTextBlock b = doc->begin(); b.isValid() && !link; b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.charFormat().isAnchor())
                    continue;
                // The ampersand must come through as typed, neither escaped nor lost.
                QCOMPARE(f.charFormat().anchorHref(), u"https://example.com/x?a=1&b=2"_s);
                // The middle of the link, counted from the start of its block. In "see the site
                // first" the link starts at 4 and is 8 long, so this gives 4 + 4 = 8.
                const int at = f.position() - b.position() + f.length() / 2;
                const QTextLine line = b.layout()->lineForTextPosition(at);
                // A line's coordinates are relative to its block's layout, the layout's to the
                // document, and text_origin() adds where the document starts inside the label.
                // Leaving one out would put the click beside the link.
                link = (label->text_origin() + b.layout()->position() +
                        QPointF(line.cursorToX(at), line.y() + line.height() / 2))
                           .toPoint();
                break;
            }
        }
        QVERIFY2(link, "no link in the preview");
        QTest::mouseClick(label, Qt::LeftButton, {}, *link);
        // The handler refers to the local list, so it is emptied once the click has been dealt
        // with.
        WebLink::opener = {};
        QCOMPARE(opened, QList<QUrl>({QUrl(u"https://example.com/x?a=1&b=2"_s)}));
    }

    void the_preview_title_and_meta() {
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"package.json"_s));
        tap(v._files->row_for(u"package.json"_s));
        QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(v.preview()));
        // The expected text comes from the file on disk, with its time put in local time. The file
        // is small enough for its size to be given in bytes.
        const QFileInfo info(_f.stub->work_folder(u"alice"_s) + u"/package.json"_s);
        const QString meta = u"%1 B · %2"_s.arg(info.size()).arg(
            info.lastModified().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s));
        QCOMPARE(v._preview_title->full(), u"package.json  (%1)"_s.arg(meta));
        QVERIFY(!v._raw->isVisible()); // only Markdown has it
    }

    void pictures_show_and_others_say_why_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message"); // empty: the picture shows
        QTest::newRow("png") << u"assets/screen.png"_s << QString();
        QTest::newRow("gif") << u"pic.gif"_s << u"이 이미지는 미리보기를 지원하지 않습니다 (image/gif)."_s;
        QTest::newRow("broken png") << u"broken.png"_s << u"이 이미지는 미리보기를 지원하지 않습니다 (image/png)."_s;
    }
    void pictures_show_and_others_say_why() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        const QString work = _f.stub->work_folder(u"alice"_s);
        // Six bytes of a GIF header and a PNG in name only. Both are written for all rows, though
        // a row opens just one file.
        put(work + u"/pic.gif"_s, "GIF89a");
        put(work + u"/broken.png"_s, "not a picture");
        LaptopViewer& v = viewer();
        v.open_path(u"alice"_s, QString(), path);
        later(LaptopViewer::OPEN_FILE_DELAY_MS);
        if (message.isEmpty()) {
            // shown() cannot read a picture, so the kind of widget decides: the messages come in a
            // label, a picture in something else.
            QTRY_VERIFY(!qobject_cast<QLabel*>(v.preview()));
            QVERIFY(v.preview()->isVisible());
        } else {
            QTRY_VERIFY(shown(v).startsWith(message + u'\n'));
            // The reason stands on the first line, and the text below it ends with the file's time
            // of change.
            QVERIFY(shown(v).endsWith(QFileInfo(work + u'/' + path).lastModified().toString(u"HH:mm:ss"_s)));
        }
    }

    void reopening_for_another_employee_starts_clean() {
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"README.md"_s));
        tap(v._files->row_for(u"README.md"_s));
        QTRY_VERIFY(v._raw->isVisible());
        // The same viewer is opened again rather than a new one made, so whatever belonged to
        // alice has to be cleared by open() itself. The checks that follow do not wait for the
        // server: the old title, buttons and preview must be gone at once.
        v.open(u"bob"_s, u"밥"_s);
        QCOMPARE(v.title(), u"밥의 랩탑"_s);
        QVERIFY(!v._raw->isVisible() && !v._save->isVisible() && !v._delete->isVisible());
        QVERIFY(!v._dl_note->isVisible());
        QCOMPARE(v._preview_title->full(), QString());
        QCOMPARE(shown(v), u"폴더를 열거나 파일을 고르세요."_s);
        QCOMPARE(v.current(), QString());
        QTRY_VERIFY(v._files->row_for(u"README.md"_s));
        // Both employees have a README.md, so a selection remembered by name alone would light up
        // bob's row.
        QVERIFY(!selected(v, u"README.md"_s));
    }

    void answers_while_hidden_are_dropped() {
        LaptopViewer& v = viewer();
        QTRY_VERIFY(v._files->row_for(u"README.md"_s));
        _f.stub->set_hold(u"files.read"_s);
        tap(v._files->row_for(u"README.md"_s));
        v.close();
        // The answer does reach the closed viewer, and sync() makes sure of that before the check.
        // The preview still says it is loading because the answer was not used.
        _f.stub->release_held(u"files.read"_s);
        _f.sync();
        QCOMPARE(shown(v), u"불러오는 중..."_s);
    }

    // -- The terminal tab -------------------------------------------------------------------------

    void fit_terminal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rule_columns");
        QTest::addColumn<QString>("fitted");
        const QString r40(40, u'─');
        const QString t50(50, u'a');
        const QString t85(85, u'b');
        // A line that is nothing but a rule is cut to the rule columns, 79, and not to the 80 that
        // hold for text.
        QTest::newRow("a long rule to the rule columns") << QString(120, u'─') << 80 << 79 << QString(79, u'─');
        // 50 letters and 40 rule characters make 90. The 10 too many come out of the rule, which
        // leaves 50 + 30 = 80.
        QTest::newRow("text with a rule loses rule only")
            << t50 + r40 << 80 << 79 << t50 + QString(30, u'─');
        // 95 characters are 15 too many, but the rule has just 10 and keeps 3 of them, so the line
        // stays too long at 88 rather than lose text.
        QTest::newRow("a rule keeps three") << t85 + QString(10, u'─') << 80 << 79 << t85 + u"───"_s;
        // Seven different rule characters in a row count as one rule. The line has 11 characters
        // for 8 columns, so three go, taken from the front of the run.
        QTest::newRow("mixed rule characters") << u"ab━━═╌┄--xy"_s << 8 << 8 << u"ab╌┄--xy"_s;
        // 21 characters for 10 columns, but five dashes are too few to count as a rule, so nothing
        // is taken away.
        QTest::newRow("a short run is no rule") << u"x-----y"_s.repeated(3) << 10 << 10 << u"x-----y"_s.repeated(3);
        QTest::newRow("long text stays long") << QString(100, u'z') << 80 << 79 << QString(100, u'z');
        // A rule_columns of 0 means no separate limit for rules, so they are cut to the columns,
        // 20 here.
        QTest::newRow("rule columns 0 are the columns") << QString(30, u'─') << 20 << 0 << QString(20, u'─');
        // With the next two rows this brackets the limit: seven blanks stay as they are, eight or
        // nine shrink to two, at the start of a line as well as between words.
        QTest::newRow("nine blanks between words") << u"a         b"_s << 80 << 0 << u"a  b"_s;
        QTest::newRow("seven blanks stay") << u"a       b"_s << 80 << 0 << u"a       b"_s;
        QTest::newRow("eight leading blanks") << u"        x"_s << 80 << 0 << u"  x"_s;
        QTest::newRow("a line of blanks is empty") << u"a\n   \t \nb"_s << 80 << 0 << u"a\n\nb"_s;
        // Four line breaks in a row are three empty lines. One is kept, so paragraphs stay apart.
        QTest::newRow("three empty lines become one") << u"a\n\n\n\nb"_s << 80 << 0 << u"a\n\nb"_s;
        QTest::newRow("empty lines at the ends go") << u"\n\na\nb\n\n\n"_s << 80 << 0 << u"a\nb"_s;
        QTest::newRow("carriage returns go") << u"a\r\nb\r"_s << 80 << 0 << u"a\nb"_s;
        // Each glyph is exchanged for exactly one other character, so the line keeps its length.
        QTest::newRow("glyphs") << u"⏺ Read\n  ⎿ ok ⏵⏸⏴⎯⏎"_s << 80 << 0 << u"● Read\n  └ ok ▶‖◀─↵"_s;
        QTest::newRow("empty") << QString() << 80 << 0 << QString();
    }
    void fit_terminal() {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(int, rule_columns);
        QFETCH(QString, fitted);
        QCOMPARE(LaptopViewer::fit_terminal(text, columns, rule_columns), fitted);
    }

    void the_capture_polls_only_while_its_tab_shows() {
        // The answer repeats the name and the number of lines asked for, so the text in the box
        // also checks what the viewer requested.
        _f.stub->set_handler(u"capture"_s, [](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"text"_s, u"screen of %1, %2 lines"_s.arg(req.value(u"name"_s).toString())
                                               .arg(req.value(u"lines"_s).toInt())}};
        });
        LaptopViewer& v = viewer();
        later(2500);
        later(2500);
        _f.sync();
        QCOMPARE(captures(), 0);

        tap(v._tab_term);
        QVERIFY(v._tab_term->isChecked() && !v._tab_files->isChecked());
        QCOMPARE(v._term_box->toPlainText(), u"불러오는 중..."_s);
        // No time passes, but a frame runs: the first capture goes out on the next frame and does
        // not wait for a full interval.
        later(0); // at once
        QTRY_COMPARE(v._term_box->toPlainText(), u"screen of alice, 300 lines"_s);
        QCOMPARE(captures(), 1);
        // 1999 ms is one short of the interval and the next millisecond completes it, which pins
        // the interval at 2000 ms.
        later(1999);
        _f.sync();
        QCOMPARE(captures(), 1);
        later(1);
        _f.sync();
        QCOMPARE(captures(), 2);

        // One capture at a time: a slow answer holds the next one back.
        _f.stub->set_hold(u"capture"_s);
        later(2000);
        _f.sync();
        // Two more intervals pass while the third request is unanswered, and the count must stay
        // at 3.
        later(2000);
        later(2000);
        _f.sync();
        QCOMPARE(captures(), 3);
        _f.stub->release_held(u"capture"_s);
        _f.sync(); // the held answer came first
        later(0); // the wait was over long ago: the next one goes at once
        _f.sync();
        QCOMPARE(captures(), 4);

        tap(v._tab_files);
        later(2000);
        later(2000);
        _f.sync();
        QCOMPARE(captures(), 4);
        // Coming back to the tab asks at once, which is the fifth capture. The interval after
        // close() must add none, so the single count at the end checks both.
        tap(v._tab_term);
        later(0);
        _f.sync();
        v.close();
        later(2000);
        _f.sync();
        QCOMPARE(captures(), 5);
    }

    void a_failed_capture_keeps_the_last_good_one() {
        LaptopViewer& v = viewer();
        _f.stub->set_failure(u"capture"_s, u"세션 없음"_s);
        tap(v._tab_term);
        later(0);
        // With no earlier capture to keep, the error itself is shown.
        QTRY_COMPARE(v._term_box->toPlainText(), u"화면을 가져올 수 없습니다: 세션 없음"_s);
        _f.stub->clear_script();
        script(u"ok"_s);
        later(2000);
        QTRY_COMPARE(v._term_box->toPlainText(), u"ok"_s);
        _f.stub->set_failure(u"capture"_s, u"세션 없음"_s);
        later(2000);
        // The box is expected not to change, so the failed answer must have come in before the
        // comparison means anything.
        _f.sync();
        QCOMPARE(v._term_box->toPlainText(), u"ok"_s);
    }

    void an_unanswered_capture_does_not_stop_the_next() {
        // Puts the bridge on the test's clock, so that its time-outs follow later() as the
        // viewer's polling does.
        _f.bridge->set_clock(_clock.get());
        _f.stub->set_drop(u"capture"_s);
        LaptopViewer& v = viewer();
        tap(v._tab_term);
        later(0);
        _f.sync();
        QCOMPARE(captures(), 1);
        // Just short of its time-out it is still waited for (a sync steps the bridge, which would
        // time it out once the time is up).
        later(qint64(LaptopViewer::TERM_TIMEOUT * 1000) - 1);
        _f.sync();
        QCOMPARE(captures(), 1);
        later(1);
        // The step after the last millisecond ends the request as failed. That frees the viewer to
        // ask again, which it does on the next frame.
        _f.bridge->step();
        QVERIFY(v._term_box->toPlainText().startsWith(u"화면을 가져올 수 없습니다: "_s));
        later(0);
        _f.sync();
        QCOMPARE(captures(), 2);
    }

    void the_capture_keeps_the_readers_place() {
        LaptopViewer& v = viewer();
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << u"line %1"_s.arg(i);
        script(lines.join(u'\n'));
        tap(v._tab_term);
        later(0);
        QTRY_VERIFY(v._term_box->toPlainText().startsWith(u"line 0\n"_s));
        QScrollBar* bar = v._term_box->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum()); // the first capture shows its end

        // Counts rewrites of the box. Setting the same text again would also be a change and could
        // disturb the reader's place.
        QSignalSpy changed(v._term_box, &QPlainTextEdit::textChanged);
        later(2000); // the same text again
        _f.sync();
        QCOMPARE(changed.size(), 0);

        bar->setValue(10); // the boss scrolls up
        // The list grows with each script here, so a new capture is the old text with one line
        // more, as a running terminal gives it.
        script((lines << u"line 200"_s).join(u'\n'));
        later(2000);
        QTRY_VERIFY(v._term_box->toPlainText().endsWith(u"line 200"_s));
        QCOMPARE(bar->value(), 10);

        bar->setValue(bar->maximum()); // back at the end, which follows new lines
        script((lines << u"line 201"_s).join(u'\n'));
        later(2000);
        QTRY_VERIFY(v._term_box->toPlainText().endsWith(u"line 201"_s));
        QCOMPARE(bar->value(), bar->maximum());

        v._term_box->selectAll(); // a selection is never disturbed
        script((lines << u"line 202"_s).join(u'\n'));
        later(2000);
        _f.sync();
        // The new text is taken into _term_raw even while the box is left alone. Waiting for it
        // there proves that the capture arrived, so the next check is not passed too early.
        QTRY_VERIFY(v._term_raw.endsWith(u"line 202"_s));
        QVERIFY(!v._term_box->toPlainText().endsWith(u"line 202"_s));
        // Moving the cursor drops the selection, and the next capture is written to the box again.
        v._term_box->moveCursor(QTextCursor::End);
        script((lines << u"line 203"_s).join(u'\n'));
        later(2000);
        QTRY_VERIFY(v._term_box->toPlainText().endsWith(u"line 203"_s));
    }

    void a_touch_selection_holds_the_capture_back() {
        // Set before the viewer is built, so that its text box is made for touch even on a machine
        // without a touch screen.
        TouchText::touch_override = true;
        LaptopViewer& v = viewer();
        script(u"first line of the screen\nsecond line"_s);
        tap(v._tab_term);
        later(0);
        QTRY_VERIFY(v._term_box->toPlainText().startsWith(u"first line"_s));
        TouchSelect* select = TouchText::of(v._term_box)->selection();
        QVERIFY(select);
        // A clock apart from the viewer's, so that the long press does not also bring the next
        // capture closer.
        FakeClock touch_clock;
        select->clock = &touch_clock;
        // The touch is sent to the window, so the point near the start of the first line is
        // translated from the box's viewport.
        const QPoint at = v._term_box->viewport()->mapTo(v._term_box->window(), QPoint(20, 8));
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QTest::touchEvent(v._term_box->window(), device.get()).press(0, at);
        // The finger is still down while the time passes, and tick() lets the selection notice it.
        // The press then counts as long and selects the word under it.
        touch_clock.advance(TouchInput::LONG_PRESS_MS);
        select->tick();
        QTest::touchEvent(v._term_box->window(), device.get()).release(0, at);
        QCOMPARE(select->selected_text(), u"first"_s);

        script(u"first line of the screen\nsecond line\nthird line"_s);
        later(2000);
        _f.sync();
        QTRY_VERIFY(v._term_raw.endsWith(u"third line"_s));
        QVERIFY(!v._term_box->toPlainText().endsWith(u"third line"_s)); // the selected text stays
        select->clear();
        script(u"first line of the screen\nsecond line\nthird line\nfourth line"_s);
        later(2000);
        QTRY_VERIFY(v._term_box->toPlainText().endsWith(u"fourth line"_s));
    }

    void the_text_size_steps_and_is_kept_data() {
        QTest::addColumn<int>("stored"); // 0: no file
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("written");
        // With the rows below: sizes run from 10 to 16, and 15 is no step of its own, so 14 goes
        // straight to 16. A stored size outside the range is first brought to the nearer end, as 3
        // becomes 10 and then steps to 11.
        QTest::newRow("no file is 12") << 0 << 1 << 13 << true;
        QTest::newRow("14 up is 16") << 14 << 1 << 16 << true;
        QTest::newRow("16 up stays") << 16 << 1 << 16 << false;
        QTest::newRow("10 down stays") << 10 << -1 << 10 << false;
        QTest::newRow("20 reads as 16, down is 14") << 20 << -1 << 14 << true;
        QTest::newRow("15 up is 16") << 15 << 1 << 16 << true;
        QTest::newRow("3 reads as 10") << 3 << 1 << 11 << true;
    }
    void the_text_size_steps_and_is_kept() {
        QFETCH(int, stored);
        QFETCH(int, step);
        QFETCH(int, size);
        QFETCH(bool, written);
        if (stored > 0)
            QVERIFY(ConfigFile::write(viewer_cfg(), u"terminal"_s, u"font_size"_s, stored));
        // Read after the stored size is written and before the viewer exists, so a step that
        // changes nothing can be held to leaving the file byte for byte as it was.
        const QByteArray before = read_cfg();
        LaptopViewer& v = viewer();
        tap(v._tab_term);
        tap(step > 0 ? v._term_larger : v._term_smaller);
        QCOMPARE(v.term_size(), size);
        QCOMPARE(v._term_box->font().pixelSize(), size);
        if (written)
            QCOMPARE(ConfigFile::read(viewer_cfg(), u"terminal"_s, u"font_size"_s).toInt(), size);
        else
            QCOMPARE(read_cfg(), before);
    }

private:
    // Makes the viewer anew and keeps it in _v. A test calls it before later(), which uses _v
    // without a check. The default width is enough for both panes; 600 gives the narrow layout.
    LaptopViewer& viewer(int width = 1000) {
        _v = make_viewer(_f, _clock.get(), width);
        return *_v;
    }
    // Time passes on the viewer's clock, and one frame runs.
    void later(qint64 ms) {
        // The clock moves first, so the frame sees the new time. One frame runs however long the
        // jump, so a test that wants several chances to poll calls this several times.
        _clock->advance(ms);
        _v->frame();
    }
    // Counted where the requests arrive, so held, failed and dropped ones are included.
    [[nodiscard]] int captures() const { return int(_f.stub->received_types().count(u"capture"_s)); }
    // Sets what the captures from now on answer, in place of the handler before. The text is
    // copied into the handler, which runs after this call has returned.
    void script(const QString& text) {
        _f.stub->set_handler(u"capture"_s, [text](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"text"_s, text}};
        });
    }
    [[nodiscard]] static QByteArray read_cfg() {
        QFile f(viewer_cfg());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    // The viewer is declared last and so destroyed first, before the clock and the fixture it was
    // given.
    WorkFixture _f;
    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<LaptopViewer> _v;
};

// Qt Test finds the tests as private slots through the meta-object. As the class is declared in a
// .cpp file, its generated code has to be included here, after the class.
QTEST_MAIN(TstLaptopViewer)
#include "tst_laptop_viewer.moc"
