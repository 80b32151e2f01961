// The folder list driven as the boss uses it: the formatters, what a listing shows (rows, counts, the
// path and the up button), the selection, the rows' taps against drags and scrolling, and the icons.
#include "core/drag_scroll.h"
#include "core/peer_text.h"
#include "work/viewer/markdown.h"
#include "work/viewer/retro_files.h"
#include "work/viewer/tap_row.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A fixed clock handed to the list with the entries, so that the ages shown do not depend on when
// the test runs.
constexpr qint64 NOW = 1'800'000'000; // seconds since the epoch
constexpr qint64 DAY = 86400;

// The time of an entry is in milliseconds while NOW is in seconds, hence the factor 1000. The
// product, 1.8e12, is far below the limit up to which a double holds whole numbers exactly.
QJsonObject dir(const QString& name) {
    return {{u"name"_s, name}, {u"type"_s, u"dir"_s}, {u"size"_s, 0}, {u"mtime"_s, double(NOW) * 1000}};
}

// The age is in seconds before NOW: 60 gives an mtime of 1,799,999,940,000 ms. A negative age puts
// the file in the future.
QJsonObject file(const QString& name, qint64 size = 10, qint64 age = 0) {
    return {
        {u"name"_s, name}, {u"type"_s, u"file"_s}, {u"size"_s, size}, {u"mtime"_s, double(NOW - age) * 1000}};
}

// Folders always come first here; a test that needs another order has to build its own array.
QJsonArray listing(const QStringList& dirs, const QStringList& files) {
    QJsonArray out;
    for (const QString& d : dirs)
        out.append(dir(d));
    for (const QString& f : files)
        out.append(file(f));
    return out;
}

// The rows in the order the list holds them.
QList<TapRow*> rows_of(const RetroFiles& list) {
    // Reads the layout and not the widget's children, since only the layout tells the order on the
    // screen. Items that hold no TapRow, such as a spacer or the note of an empty folder, fail the
    // cast and are skipped.
    QList<TapRow*> out;
    const QLayout* box = list._rows->layout();
    for (int i = 0; i < box->count(); ++i) {
        if (auto* row = qobject_cast<TapRow*>(box->itemAt(i)->widget()))
            out.append(row);
    }
    return out;
}

// The tooltip carries the entry's name without the slash that a folder's title gets, so it can be
// compared with the listing directly.
QStringList names_of(const RetroFiles& list) {
    QStringList out;
    for (const TapRow* row : rows_of(list))
        out << row->toolTip();
    return out;
}

// Searches all levels below the widget and gives null if there is no such label; several tests
// rely on that to prove that a label is absent.
QLabel* label_named(const QWidget* in, const char* object_name) {
    return in->findChild<QLabel*>(QString::fromLatin1(object_name));
}

// The colour a row shows: its fill at the right, in the padding; its left edge at the left.
QColor fill_of(TapRow* row) {
    // Draws the row into an image and reads one pixel, 3 in from the right edge and halfway down,
    // where no text or icon lies. Widget coordinates are used as image coordinates, which fits a
    // screen with a pixel ratio of 1.
    return row->grab().toImage().pixelColor(row->width() - 3, row->height() / 2);
}
QColor edge_of(TapRow* row) {
    return row->grab().toImage().pixelColor(1, row->height() / 2);
}
// A colour as the screen shows it, eight bits a channel.
QColor shown_as(const QColor& c) {
    // QColor keeps 16 bits a channel, so a colour made from fractions would differ from the pixel
    // that shows it: 0.55 is stored as 36044 and appears as 140. Going through rgb() rounds it the
    // same way and drops the alpha.
    return QColor(c.rgb());
}

// Lets the list finish its pending work. Outside an event loop processEvents() leaves deferred
// deletions waiting, so they are sent explicitly; the second pass then handles whatever the
// removal of the old rows set off, such as a new layout.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Works on one visible list that is built anew for every test function and data row, so no
// selection, scroll position or status carries over. The tests read the list's own widgets
// directly and use real mouse and touch events for input.
class TestRetroFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<RetroFiles> _list;

    // Replaces the listing in the same widget and returns that widget, so a reference from an
    // earlier call stays valid. Pointers to rows do not: the old rows are gone once settle()
    // returns.
    RetroFiles& shown(const QJsonArray& entries, const QString& path = QString(), bool truncated = false) {
        _list->show_entries(path, entries, truncated, NOW);
        settle();
        return *_list;
    }

private slots:
    void init() {
        _list = std::make_unique<RetroFiles>();
        _list->setup(Markdown::mono_font());
        // The fixed size decides how many rows are in view, which the scrolling and tap tests
        // depend on.
        _list->resize(480, 420);
        _list->show();
        // Visibility, hover and clicks are only meaningful once the window is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(_list.get()));
    }
    void cleanup() { _list.reset(); }

    void size_text_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << u"0B"_s;
        QTest::newRow("a byte below 1 KiB") << qint64(1023) << u"1023B"_s;
        QTest::newRow("1 KiB") << qint64(1024) << u"1.0KB"_s;
        QTest::newRow("one and a half KiB") << qint64(1536) << u"1.5KB"_s;
        // The unit is chosen from the bytes before rounding: 1048575 / 1024 is 1023.999, still KB,
        // and one decimal makes that 1024.0.
        QTest::newRow("a byte below 1 MiB") << qint64(1048575) << u"1024.0KB"_s;
        QTest::newRow("1 MiB") << qint64(1048576) << u"1.0MB"_s;
        // MB is the largest unit. The product starts as a qint64 because 3,221,225,472 does not
        // fit in 32 bits.
        QTest::newRow("3 GiB") << qint64(3) * 1024 * 1048576 << u"3072.0MB"_s;
    }
    void size_text() {
        QFETCH(qint64, bytes);
        QTEST(RetroFiles::_size_text(bytes), "text");
    }

    void ago_text_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // A file time ahead of the clock gives a negative age, which reads like a fresh file
        // instead of a negative number.
        QTest::newRow("ahead of the clock") << qint64(-3 * DAY) << u"방금"_s;
        QTest::newRow("now") << qint64(0) << u"방금"_s;
        QTest::newRow("59 s") << qint64(59) << u"방금"_s;
        QTest::newRow("60 s") << qint64(60) << u"1분 전"_s;
        // Units are cut and not rounded: 3599 / 60 is 59.98 and shows 59 minutes.
        QTest::newRow("3599 s") << qint64(3599) << u"59분 전"_s;
        QTest::newRow("an hour") << qint64(3600) << u"1시간 전"_s;
        QTest::newRow("a second below a day") << DAY - 1 << u"23시간 전"_s;
        QTest::newRow("a day") << DAY << u"1일 전"_s;
        QTest::newRow("59 days") << 59 * DAY << u"59일 전"_s;
        // Days go on up to 59, so the text for a single month does not occur.
        QTest::newRow("a second below 60 days") << 60 * DAY - 1 << u"59일 전"_s;
        // A month counts as 30 days: 60 / 30 = 2, 89 / 30 still gives 2, and a year of 365 days
        // gives 12.
        QTest::newRow("60 days") << 60 * DAY << u"2달 전"_s;
        QTest::newRow("89 days") << 89 * DAY << u"2달 전"_s;
        QTest::newRow("a year") << 365 * DAY << u"12달 전"_s;
    }
    void ago_text() {
        QFETCH(qint64, seconds);
        QTEST(RetroFiles::_ago_text(seconds), "text");
    }

    void kind_for_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("markdown") << u"README.md"_s << u"doc"_s;
        QTest::newRow("upper-case markdown") << u"NOTES.MD"_s << u"doc"_s;
        QTest::newRow("text") << u"a.txt"_s << u"doc"_s;
        QTest::newRow("mixed-case picture") << u"photo.JPeG"_s << u"image"_s;
        QTest::newRow("svg") << u"logo.svg"_s << u"image"_s;
        QTest::newRow("c++") << u"main.cpp"_s << u"code"_s;
        QTest::newRow("objective-c") << u"view.m"_s << u"code"_s;
        QTest::newRow("lock file") << u"Cargo.lock"_s << u"config"_s;
        QTest::newRow("yaml") << u"ci.YML"_s << u"config"_s;
        // Only the part after the last dot decides, so "md" in the middle has no effect.
        QTest::newRow("last extension counts") << u"notes.md.zip"_s << u"file"_s;
        QTest::newRow("no extension") << u"Makefile"_s << u"file"_s;
        // Without a dot there is no extension, even if the whole name equals a known one.
        QTest::newRow("no extension, named like one") << u"md"_s << u"file"_s;
        QTest::newRow("ends in a dot") << u"draft."_s << u"file"_s;
        QTest::newRow("unknown") << u"movie.mp4"_s << u"file"_s;
    }
    void kind_for() {
        QFETCH(QString, name);
        QTEST(RetroFiles::_kind_for(name), "kind");
    }

    // The rows follow the entries in order; the status counts folders and files, noting a cut listing.
    void counts_data() {
        QTest::addColumn<QJsonArray>("entries");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty") << QJsonArray() << false << u"폴더 0 · 파일 0"_s;
        QTest::newRow("empty and cut") << QJsonArray() << true << u"폴더 0 · 파일 0  (일부만 표시)"_s;
        QTest::newRow("mixed") << listing({u"src"_s, u"docs"_s}, {u"a.md"_s, u"b.png"_s, u"c"_s}) << false
                               << u"폴더 2 · 파일 3"_s;
        QTest::newRow("mixed and cut") << listing({u"src"_s, u"docs"_s}, {u"a.md"_s, u"b.png"_s, u"c"_s})
                                       << true << u"폴더 2 · 파일 3  (일부만 표시)"_s;
        // File, link, folder: an order that any sorting by type or name would change.
        QJsonArray odd;
        odd.append(file(u"z.txt"_s));
        odd.append(QJsonObject{{u"name"_s, u"x"_s}, {u"type"_s, u"link"_s}}); // any other type is a file
        odd.append(dir(u"a"_s));
        QTest::newRow("order kept, other types are files") << odd << false << u"폴더 1 · 파일 2"_s;
    }
    void counts() {
        QFETCH(QJsonArray, entries);
        QFETCH(bool, truncated);
        RetroFiles& list = shown(listing({u"old"_s}, {u"old.txt"_s}));
        // A QPointer turns null when its row is destroyed. The check below thus proves that the
        // old rows are deleted and not just hidden or taken out of the layout.
        const QPointer<TapRow> old = rows_of(list).first();
        shown(entries, QString(), truncated);

        QTEST(list._status->text(), "status");
        QVERIFY(!old);
        QStringList names;
        for (const QJsonValue& e : entries)
            names << e.toObject().value(u"name"_s).toString();
        QCOMPARE(names_of(list), names);
        QLabel* note = label_named(list._rows, "retro_empty");
        // The note must be there for an empty listing and missing for any other, so both
        // directions are checked at once.
        QCOMPARE(note != nullptr, entries.isEmpty());
        if (note) {
            QCOMPARE(note->text(), u"비어 있는 폴더입니다"_s);
            QVERIFY(note->isVisible());
        }
    }

    // A folder of more entries than the list shows: the first MAX_ROWS in order, laid out in one pass,
    // and the counts of all received with the note that only part is shown.
    void a_huge_folder_shows_its_first_rows_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("status");
        // The folder takes one of the MAX_ROWS places, which leaves MAX_ROWS - 1 files. Everything
        // fits, so the status has no note.
        QTest::newRow("exactly the most") << RetroFiles::MAX_ROWS << u"폴더 1 · 파일 %1"_s.arg(RetroFiles::MAX_ROWS - 1);
        // The entries arrive without the truncated mark, so here the note comes from the list's
        // own limit. The counts still cover all entries received.
        QTest::newRow("four times more") << RetroFiles::MAX_ROWS * 4
                                         << u"폴더 1 · 파일 %1  (일부만 표시)"_s.arg(RetroFiles::MAX_ROWS * 4 - 1);
    }
    void a_huge_folder_shows_its_first_rows() {
        QFETCH(int, count);
        QStringList files;
        // Starts at 1 because the folder is the first of the count entries. File i is therefore
        // the row at index i, and f1 up to f(MAX_ROWS - 1) are shown.
        for (int i = 1; i < count; ++i)
            files << u"f%1.txt"_s.arg(i);
        RetroFiles& list = shown(listing({u"src"_s}, files));
        QTEST(list._status->text(), "status");
        const QStringList names = names_of(list);
        QCOMPARE(names.size(), RetroFiles::MAX_ROWS);
        QCOMPARE(names.first(), u"src"_s);
        QCOMPARE(names.last(), u"f%1.txt"_s.arg(RetroFiles::MAX_ROWS - 1));
        QVERIFY(list.row_for(u"f1.txt"_s)->isVisible());
        // The first file beyond the limit must have no row at all, not even a hidden one.
        QVERIFY(!list.row_for(u"f%1.txt"_s.arg(RetroFiles::MAX_ROWS)));
    }

    // What one row shows: the name (a folder's with "/"), a file's size and age, the row's height.
    void row_content_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<int>("height");
        QTest::newRow("folder") << dir(u"src"_s) << u"src/"_s << QString() << RetroFiles::ROW_H;
        // 1536 bytes are 1.5KB, and 7205 seconds are cut to 2 hours. The second line of text makes
        // a file's row 12 pixels higher than a folder's.
        QTest::newRow("file") << file(u"a.md"_s, 1536, 2 * 3600 + 5) << u"a.md"_s << u"1.5KB · 2시간 전"_s
                              << RetroFiles::ROW_H + 12;
        QTest::newRow("file from the future")
            << file(u"b.txt"_s, 0, -600) << u"b.txt"_s << u"0B · 방금"_s << RetroFiles::ROW_H + 12;
        // An entry without a type is a file, and a negative size shows as 0. The time is far
        // beyond what a 64-bit integer holds; 386496 months of 30 days are about 1.0018e12
        // seconds, so it has to be limited before the age is worked out.
        QTest::newRow("file of a broken clock")
            << QJsonObject{{u"name"_s, u"c"_s}, {u"size"_s, -5}, {u"mtime"_s, -1e300}} << u"c"_s
            << u"0B · 386496달 전"_s << RetroFiles::ROW_H + 12;
    }
    void row_content() {
        QFETCH(QJsonObject, entry);
        RetroFiles& list = shown(QJsonArray{entry});
        // value(0) gives null for an empty list where first() would assert, so the check below can
        // report the failure.
        TapRow* row = rows_of(list).value(0);
        QVERIFY(row);
        // Titles of folders and files have different object names; one of the two must be found.
        QLabel* title = label_named(row, "retro_dir_name");
        if (!title)
            title = label_named(row, "retro_file_name");
        QVERIFY(title);
        QTEST(title->text(), "title");
        QLabel* meta = label_named(row, "retro_meta");
        // A folder has no such label, which counts as the empty text expected in its row.
        QTEST(meta ? meta->text() : QString(), "meta");
        QTEST(row->height(), "height");
        QCOMPARE(label_named(row, "retro_arrow") != nullptr, entry.value(u"type"_s) == u"dir"_s);
    }

    // A name of the home PC is cut before it is laid out, however long it is.
    void long_names_are_cut() {
        // Used both as a file name and as the path, so that the row and the label at the top are
        // tested with the same length.
        const QString huge(200'000, u'가');
        RetroFiles& list = shown(QJsonArray{file(huge)}, huge);
        TapRow* row = rows_of(list).value(0);
        QVERIFY(row);
        // The tooltip has the larger limit, BLOCK, and the title the smaller one, LINE. The
        // expected tooltip comes from the same cut function, so the limit is not repeated here.
        QCOMPARE(row->toolTip(), PeerText::cut(huge, PeerText::BLOCK));
        const QString title = label_named(row, "retro_file_name")->text();
        QVERIFY(title.size() <= PeerText::LINE + 1);
        QVERIFY(title.endsWith(PeerText::MORE));
        // One character more than the title may have, for the slash put in front of the path.
        QVERIFY(list._path_label->text().size() <= PeerText::LINE + 2);
    }

    void path_and_up_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("up");
        QTest::newRow("root") << QString() << u"/"_s << false;
        QTest::newRow("sub-folder") << u"docs"_s << u"/docs"_s << true;
        QTest::newRow("nested") << u"docs/api"_s << u"/docs/api"_s << true;
    }
    void path_and_up() {
        QFETCH(QString, path);
        QFETCH(bool, up);
        // One spy covers both rounds, so its count at the end is the sum of the two clicks.
        QSignalSpy ups(_list.get(), &RetroFiles::up_pressed);
        for (int busy = 0; busy < 2; ++busy) {
            // From a listing, then from the loading state of the next one, which keeps the rows.
            if (busy)
                _list->set_busy(path);
            else
                shown(listing({u"a"_s}, {u"b.txt"_s}), path);
            QTEST(_list->_path_label->text(), "shown");
            QCOMPARE(_list->_up->isEnabled(), up);
            QCOMPARE(names_of(*_list), (QStringList{u"a"_s, u"b.txt"_s}));
            // Clicked in the root as well: a disabled button ignores the click, and the spy has to
            // stay empty there.
            QTest::mouseClick(_list->_up, Qt::LeftButton);
        }
        QCOMPARE(_list->_status->text(), u"불러오는 중..."_s);
        // One signal per round, so the button must also work while the next listing is still
        // loading.
        QCOMPARE(ups.size(), up ? 2 : 0);
    }

    void status_lines() {
        // An error gets a prefix, while set_status() shows its text as it is; both write to the
        // same label, and the later call wins.
        _list->set_error(u"folder gone"_s);
        QCOMPARE(_list->_status->text(), u"오류: folder gone"_s);
        _list->set_status(u"올리는 중 50%"_s);
        QCOMPARE(_list->_status->text(), u"올리는 중 50%"_s);
        QSignalSpy refresh(_list.get(), &RetroFiles::refresh_pressed);
        QSignalSpy upload(_list.get(), &RetroFiles::upload_pressed);
        QTest::mouseClick(_list->_refresh, Qt::LeftButton);
        QTest::mouseClick(_list->_upload, Qt::LeftButton);
        QCOMPARE(refresh.size(), 1);
        QCOMPARE(upload.size(), 1);
    }

    // Only a file's row is ever shown selected, and it stays so across listings while its name is
    // selected; the other rows keep their alternating fills.
    void selection_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("selected_row");
        QTest::newRow("a file") << u"b.txt"_s << u"b.txt"_s;
        // Selecting a name that belongs to a folder marks no row, hence the empty expectation.
        QTest::newRow("a folder's name") << u"src"_s << QString();
        QTest::newRow("a name not shown") << u"gone.txt"_s << QString();
        QTest::newRow("nothing") << QString() << QString();
    }
    void selection() {
        QFETCH(QString, name);
        QFETCH(QString, selected_row);
        // Compares all rows and not just the selected one, so a fill left behind on another row is
        // noticed too.
        const auto check = [&selected_row](const RetroFiles& list) {
            const QList<TapRow*> rows = rows_of(list);
            for (int i = 0; i < rows.size(); ++i) {
                const QString row_name = rows[i]->toolTip();
                const bool folder = row_name == u"src"_s || row_name == u"lib"_s;
                const bool selected = row_name == selected_row;
                // Selection goes before the alternating fill. Rows count from 0, folders included,
                // so the first has C_ROW_A.
                const QColor own = selected ? RetroFiles::C_SELECT
                                   : i % 2  ? RetroFiles::C_ROW_B
                                            : RetroFiles::C_ROW_A;
                QCOMPARE(fill_of(rows[i]), shown_as(own));
                // The left edge is only compared where a colour is defined for it here, on folders
                // and on the selected file.
                if (folder || selected)
                    QCOMPARE(edge_of(rows[i]),
                             shown_as(folder ? RetroFiles::C_FOLDER : RetroFiles::C_FILE_EDGE));
            }
        };
        RetroFiles& list = shown(listing({u"src"_s}, {u"a.txt"_s, u"b.txt"_s}));
        list.select_file(name);
        check(list);
        // A failed QCOMPARE in the lambda leaves only the lambda, so the test has to ask for the
        // failure and stop by itself.
        if (QTest::currentTestFailed())
            return;
        // The next listing holds the same names in another order.
        shown(listing({u"src"_s, u"lib"_s}, {u"b.txt"_s, u"a.txt"_s}));
        check(list);
        if (QTest::currentTestFailed())
            return;
        // An empty name clears the selection, and no new listing is needed for the rows to change
        // back.
        list.select_file(QString());
        for (TapRow* row : rows_of(list))
            QVERIFY(fill_of(row) != shown_as(RetroFiles::C_SELECT));
    }

    // A press and a release make a tap only with the pointer still near the press and the list not
    // scrolled meanwhile; the press shows its own fill until it ends.
    void taps_data() {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("and_back");
        QTest::addColumn<int>("scrolled");
        QTest::addColumn<bool>("tap");
        QTest::newRow("still") << QPoint() << false << 0 << true;
        QTest::newRow("11 sideways") << QPoint(11, 0) << false << 0 << true;
        QTest::newRow("11 down") << QPoint(0, 11) << false << 0 << true;
        // The limit lies between 11 and 12 pixels, whatever the direction.
        QTest::newRow("12 sideways") << QPoint(12, 0) << false << 0 << false;
        QTest::newRow("12 up") << QPoint(0, -12) << false << 0 << false;
        // Neither axis reaches 12, but the distance is about 12.7, so the axes cannot be judged
        // separately.
        QTest::newRow("diagonal beyond 12") << QPoint(9, 9) << false << 0 << false;
        // Once the pointer has gone too far the press is lost; coming back does not make it a tap
        // again.
        QTest::newRow("12 away and back") << QPoint(12, 0) << true << 0 << false;
        QTest::newRow("a drag that scrolls") << QPoint(0, -60) << false << 0 << false;
        QTest::newRow("list scrolled by 5") << QPoint() << false << 5 << true;
        // The list may move by 5 pixels during a press but not by 6, and the next row checks the
        // same limit in the other direction.
        QTest::newRow("list scrolled by 6") << QPoint() << false << 6 << false;
        QTest::newRow("list scrolled back by 6") << QPoint() << false << -6 << false;
    }
    void taps() {
        QFETCH(QPoint, move);
        QFETCH(bool, and_back);
        QFETCH(int, scrolled);
        QStringList many;
        // Enough rows to overflow the view, since the scroll bar would otherwise have no range.
        for (int i = 0; i < 40; ++i)
            many << u"f%1.txt"_s.arg(i);
        RetroFiles& list = shown(listing({}, many));
        QScrollBar* bar = list._scroll->verticalScrollBar();
        // Starts away from the top so that the list can scroll both ways.
        bar->setValue(100);
        settle();
        TapRow* row = list.row_for(u"f5.txt"_s);
        QVERIFY(row && row->isVisible());
        // Remembered before the press, to be compared after the release: tap or not, the row must
        // return to its resting fill.
        const QColor rest = fill_of(row);
        QSignalSpy picked(&list, &RetroFiles::picked);

        // The finger's place on the screen; the row moves under it when the list scrolls.
        const QPoint at = row->mapToGlobal(row->rect().center());
        // Worked out again for every event. The finger keeps its place on the screen, but the
        // row's own coordinates shift as soon as the list scrolls.
        const auto on_row = [row](const QPoint& global) { return row->mapFromGlobal(global); };
        QTest::mousePress(row, Qt::LeftButton, {}, on_row(at));
        QCOMPARE(fill_of(row), shown_as(RetroFiles::C_PRESS));
        if (!move.isNull()) {
            // The movement comes in two steps, like a real drag, instead of one jump to the end.
            QTest::mouseMove(row, on_row(at + move / 2));
            QTest::mouseMove(row, on_row(at + move));
        }
        if (and_back)
            QTest::mouseMove(row, on_row(at));
        // Scrolls while the button is still down and the pointer rests, which leaves the list's
        // movement as the only reason to refuse the tap.
        bar->setValue(bar->value() + scrolled);
        QTest::mouseRelease(row, Qt::LeftButton, {}, on_row(and_back ? at : at + move));
        settle();

        QTEST(picked.size() == 1, "tap");
        // A double signal would look like "no tap" to the line above, so it is ruled out
        // separately.
        QVERIFY(picked.size() <= 1);
        if (!picked.isEmpty())
            QCOMPARE(picked.first().first().toJsonObject(), file(u"f5.txt"_s));
        // For the move of -60 the bar must end at 100 + 60 = 160: the list follows the full
        // distance, and the slop is not taken off.
        if (-move.y() > DragScroll::SLOP) // the drag scrolled the list instead
            QCOMPARE(bar->value(), 100 - move.y());
        QCOMPARE(fill_of(row), rest);
    }

    // A finger on the screen taps like the primary button.
    void touch_taps() {
        RetroFiles& list = shown(listing({u"src"_s}, {u"a.txt"_s}));
        TapRow* row = list.row_for(u"src"_s);
        QSignalSpy picked(&list, &RetroFiles::picked);
        // The test owns the device, which has to outlive the events sent with it.
        const std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
        QPointingDevice* screen = touch.get();
        // Touch points are given relative to the window, not to the row.
        const QPoint at = row->mapTo(row->window(), row->rect().center());
        // The event is sent when the temporary sequence object is destroyed at the end of the
        // statement, so press and release arrive as two separate events.
        QTest::touchEvent(row->window(), screen).press(0, at);
        QTest::touchEvent(row->window(), screen).release(0, at);
        settle();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toJsonObject(), dir(u"src"_s));
    }

    // The pointer over a row shows the hover fill, leaving it the resting one.
    void hover() {
        RetroFiles& list = shown(listing({u"src"_s}, {u"a.txt"_s}));
        TapRow* row = list.row_for(u"a.txt"_s);
        // The moves go to the window, not to the row, so that Qt works out by itself which widget
        // the pointer enters and leaves.
        QWindow* window = row->window()->windowHandle();
        QTest::mouseMove(window, row->mapTo(row->window(), row->rect().center()));
        settle();
        QCOMPARE(fill_of(row), shown_as(RetroFiles::C_HOVER));
        QTest::mouseMove(window, list.row_for(u"src"_s)->mapTo(row->window(), QPoint(20, 20)));
        settle();
        // The row is at index 1, so its resting fill is the second of the alternating pair.
        QCOMPARE(fill_of(row), shown_as(RetroFiles::C_ROW_B));
    }

    // A few pixels of the drawn icons, in pixel units of the rectangle lists.
    void icons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("unit");
        QTest::addColumn<QColor>("colour");
        // Shared by the folder and the paper icon, whose outlines are tested in several places.
        const QColor outline = QColor::fromRgbF(0.03f, 0.035f, 0.06f);
        QTest::newRow("folder outline") << u"src"_s << QPoint(0, 5) << outline;
        QTest::newRow("folder tab") << u"src"_s << QPoint(3, 4) << RetroFiles::C_FOLDER_DARK;
        QTest::newRow("folder light edge") << u"src"_s << QPoint(5, 6) << QColor::fromRgbF(1.0f, 0.9f, 0.6f);
        QTest::newRow("folder body") << u"src"_s << QPoint(5, 9) << RetroFiles::C_FOLDER;
        QTest::newRow("folder shade") << u"src"_s << QPoint(5, 13) << RetroFiles::C_FOLDER_DARK;
        QTest::newRow("folder right side") << u"src"_s << QPoint(14, 8) << outline;
        QTest::newRow("paper") << u"pic.png"_s << QPoint(4, 2) << RetroFiles::C_PAPER;
        QTest::newRow("fold") << u"pic.png"_s << QPoint(10, 2) << QColor::fromRgbF(0.78f, 0.77f, 0.7f);
        QTest::newRow("fold outline") << u"pic.png"_s << QPoint(11, 1) << outline;
        QTest::newRow("sky") << u"pic.png"_s << QPoint(5, 6) << QColor::fromRgbF(0.55f, 0.8f, 0.95f);
        QTest::newRow("sun") << u"pic.png"_s << QPoint(7, 6) << QColor::fromRgbF(1.0f, 0.9f, 0.4f);
        QTest::newRow("hill") << u"pic.png"_s << QPoint(5, 9) << QColor::fromRgbF(0.35f, 0.7f, 0.4f);
        QTest::newRow("picture accent")
            << u"pic.png"_s << QPoint(5, 13) << QColor::fromRgbF(0.3f, 0.75f, 0.45f);
        QTest::newRow("paper bottom") << u"pic.png"_s << QPoint(6, 14) << outline;
    }
    void icons() {
        QFETCH(QString, name);
        QFETCH(QPoint, unit);
        QFETCH(QColor, colour);
        RetroFiles& list = shown(listing({u"src"_s}, {u"pic.png"_s}));
        // Found by type, as the row has one icon to test; a null result is caught before it is
        // used.
        auto* icon = list.row_for(name)->findChild<PixelIcon*>();
        QVERIFY(icon);
        // Checked first, because the pixel positions below only make sense for an icon of this
        // size.
        QCOMPARE(icon->size(), QSize(32, 34));
        const QImage img = icon->grab().toImage();
        // The middle of the unit's square of U by U screen pixels.
        const QPoint px = unit * PixelIcon::U + QPoint(1, 1);
        QCOMPARE(img.pixelColor(px), shown_as(colour));
    }
};

// Widgets need the application object that this creates before the first test runs.
QTEST_MAIN(TestRetroFiles)
#include "tst_retro_files.moc"
