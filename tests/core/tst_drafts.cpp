/*
 * Drives the draft store with a fake clock and checks what ends up in the drafts.json of each
 * floor. FloorData::set_key picks the floor, Drafts::set_value changes a value and asks the
 * injected timer for a save, and the tests then move FakeTimers forward or call Drafts::flush and
 * read the file back. The stores are reached through static calls, so state would leak between
 * tests: init() gives each one a fresh directory, timer queue and log, and cleanup() flushes and
 * unhooks them. No test sleeps, since delays pass only in FakeTimers::advance.
 */
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/drafts.h"
#include "core/floor_data.h"
#include "core/text_hash.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// One-shot timers on a fake clock: advance() fires every timer that falls due, in time order.
class FakeTimers {
public:
    // Starts at 0, so mono_ms() is also the total time a test has advanced.
    FakeClock clock{0};
    QList<int> started; // the delay of every timer started

    // The due time is stored as an absolute reading: a delay of 50 started at 100 is due at 150,
    // however the later advances are split.
    void start(int ms, std::function<void()> fire) {
        started << ms;
        _due.append({clock.mono_ms() + ms, std::move(fire)});
    }
    void advance(qint64 ms) {
        const qint64 until = clock.mono_ms() + ms;
        // The list is searched again after each callback, because a callback may start another
        // timer; if that one falls due by `until`, it fires in this same call.
        for (;;) {
            qsizetype next = -1;
            for (qsizetype i = 0; i < _due.size(); ++i) {
                // The strict comparison lets the earlier entry win a tie. Timers due at 70, 40 and
                // 70 fire as second, first, third.
                if (_due.at(i).at <= until && (next < 0 || _due.at(i).at < _due.at(next).at))
                    next = i;
            }
            if (next < 0)
                break;
            // Taken out before it fires: the callback may append to _due, which could move the
            // entries, and a timer left in the list would fire again.
            const Due d = _due.takeAt(next);
            // The clock stands at the due time while the callback runs, so a timer started there
            // counts from that moment and not from the end of the advance.
            clock.advance(d.at - clock.mono_ms());
            d.fire();
        }
        // Covers the rest of the way. From 0, advance(100) with a timer due at 40 moves by 40,
        // fires, then moves by 60.
        clock.advance(until - clock.mono_ms());
    }

private:
    struct Due {
        qint64 at;
        std::function<void()> fire;
    };
    QList<Due> _due;
};

// A missing file and an empty one both give an empty array, so tests that need the difference ask
// QFileInfo::exists.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY marks the test as failed but returns only from this helper. The data is on disk
// when the function ends, because the QFile closes with its scope.
void write_all(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Anything that does not parse to an object, a missing file included, gives an empty object. A
// check that a key is absent therefore also passes when there is no file at all.
QJsonObject json_of(const QString& path) { return QJsonDocument::fromJson(read_all(path)).object(); }

// While it lives, no file of this process can grow past `bytes`: a write beyond fails as on a full disk
// (root included).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process; ignored, the write that crosses the limit
        // returns an error instead.
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_saved);
        rlimit limit = _saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        _set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit goes back first, then the signal handler, so the low limit is never in force with
    // the default action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _signal);
    }
    // Must be checked by the test: without the limit the save would succeed and the test would
    // fail for a misleading reason.
    [[nodiscard]] bool set() const { return _set; }

private:
    rlimit _saved{};
    void (*_signal)(int) = nullptr;
    bool _set = false;
};
} // namespace

class TestDrafts : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<FakeTimers> _timers;
    // The lines AppLog handed to the sink since init().
    QStringList _log;

    QString drafts_of(const QString& floor) const {
        return QDir(_dir->path()).filePath(u"floors/"_s + floor + u"/drafts.json"_s);
    }

private slots:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        AppPaths::set_user_dir(_dir->path());
        FloorData::reset();
        QDir().mkpath(_dir->filePath(u"floors"_s)); // no older layout to migrate
        _timers = std::make_unique<FakeTimers>();
        // The callback holds a plain pointer into _timers. It stays valid until the next init()
        // replaces the object, and cleanup() unhooks it before that.
        Drafts::set_timer([t = _timers.get()](int ms, std::function<void()> fire) { t->start(ms, std::move(fire)); });
        _log.clear();
        AppLog::set_sink([this](const QString& line) { _log << line; });
    }
    void cleanup() {
        // Flushed while this test's directory still exists, so that no pending save is carried
        // over into the next test.
        Drafts::flush();
        Drafts::set_timer({});
        AppLog::set_sink({});
    }

    // Ten characters typed in 0.3 s: one save, 0.6 s after the first, holding all ten.
    void typing_is_saved_once_after_the_delay() {
        QVERIFY(FloorData::set_key(u"pc"_s));
        const QString file = drafts_of(u"pc"_s);
        const QString text = u"abcdefghij"_s;
        for (int i = 1; i <= text.size(); ++i) {
            Drafts::set_value(u"input:kim"_s, text.left(i));
            if (i < text.size())
                _timers->advance(33);
        }
        // The first change started the only timer; the nine later ones joined its save.
        QCOMPARE(_timers->started, QList<int>{Drafts::SAVE_DELAY_MS});
        // Nine steps of 33 ms have used 297 ms, so this stops the clock 1 ms before the save is
        // due.
        _timers->advance(Drafts::SAVE_DELAY_MS - 1 - 9 * 33);
        QVERIFY(!QFileInfo::exists(file));
        _timers->advance(1);
        QCOMPARE(_timers->clock.mono_ms(), qint64(Drafts::SAVE_DELAY_MS));
        // Compares the exact bytes: the file is compact JSON without a closing newline.
        QCOMPARE(read_all(file), QByteArray(R"({"input:kim":"abcdefghij"})"));

        // The next change starts the next round.
        Drafts::set_value(u"input:kim"_s, u"abc"_s);
        QCOMPARE(_timers->started.size(), 2);
        _timers->advance(Drafts::SAVE_DELAY_MS);
        QCOMPARE(json_of(file).value(u"input:kim"_s).toString(), u"abc"_s);
    }

    // Null, undefined, blank text and an empty record count as "no draft". An empty list, 0 and
    // false are real answers and must survive.
    void values_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("kept");
        QTest::newRow("text") << QJsonValue(u"안녕"_s) << true;
        QTest::newRow("text with blanks around") << QJsonValue(u"  x "_s) << true;
        QTest::newRow("empty list is kept") << QJsonValue(QJsonArray()) << true;
        QTest::newRow("zero") << QJsonValue(0) << true;
        QTest::newRow("false") << QJsonValue(false) << true;
        QTest::newRow("record") << QJsonValue(QJsonObject{{u"picked"_s, 1}}) << true;
        QTest::newRow("null erases") << QJsonValue() << false;
        QTest::newRow("undefined erases") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("blanks erase") << QJsonValue(u" \t\n "_s) << false;
        QTest::newRow("empty text erases") << QJsonValue(QString()) << false;
        QTest::newRow("empty record erases") << QJsonValue(QJsonObject()) << false;
    }
    void values() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, kept);
        const QString key = u"card:7"_s;
        const QJsonValue fallback(u"none"_s);
        // Gives the erasing rows something to erase; otherwise a set_value that did nothing would
        // pass them.
        Drafts::set_value(key, u"before"_s);
        Drafts::set_value(key, value);
        QCOMPARE(Drafts::get_value(key, fallback), kept ? value : fallback);
        Drafts::flush();
        // No floor was chosen here, so the drafts belong to the floor named "default".
        QCOMPARE(json_of(drafts_of(u"default"_s)).contains(key), kept);
    }

    // Erasing what is not there is no change: no timer starts, and the flush has nothing to write,
    // so no file appears.
    void erasing_a_missing_key_schedules_nothing() {
        Drafts::set_value(u"input:kim"_s, QJsonValue());
        Drafts::set_value(u"input:kim"_s, u"  "_s);
        QVERIFY(_timers->started.isEmpty());
        Drafts::flush();
        QVERIFY(!QFileInfo::exists(drafts_of(u"default"_s)));
        QCOMPARE(Drafts::get_value(u"input:kim"_s), QJsonValue());
    }

    // The old floor's pending save goes to the old file; a change on the new floor right after the
    // switch is saved to the new floor's file.
    void floor_switch_saves_each_floor_to_its_own_file() {
        // Written before the floor is first chosen, so that its drafts are there to be loaded.
        write_all(drafts_of(u"b"_s), R"({"input:park":"P"})");
        QVERIFY(FloorData::set_key(u"a"_s));
        Drafts::set_value(u"input:kim"_s, u"A"_s);
        _timers->advance(100);
        QVERIFY(FloorData::set_key(u"b"_s));
        QCOMPARE(Drafts::get_value(u"input:kim"_s), QJsonValue());
        QCOMPARE(Drafts::get_value(u"input:park"_s), QJsonValue(u"P"_s));
        Drafts::set_value(u"input:lee"_s, u"B"_s);
        // One timer for each floor: a's started at 0 and b's at 100, so they fall due 100 ms
        // apart.
        QCOMPARE(_timers->started.size(), 2);

        _timers->advance(Drafts::SAVE_DELAY_MS - 100);
        QCOMPARE(json_of(drafts_of(u"a"_s)), (QJsonObject{{u"input:kim"_s, u"A"_s}}));
        QVERIFY(!json_of(drafts_of(u"b"_s)).contains(u"input:lee"_s)); // b's save is not yet due
        _timers->advance(100);
        QCOMPARE(json_of(drafts_of(u"b"_s)), (QJsonObject{{u"input:park"_s, u"P"_s}, {u"input:lee"_s, u"B"_s}}));
        // Read again to show that b's save left a's file alone.
        QCOMPARE(json_of(drafts_of(u"a"_s)), (QJsonObject{{u"input:kim"_s, u"A"_s}}));
    }

    // Back on a floor whose save is still pending: its unsaved changes are there, not the older file.
    void switching_back_before_the_save_keeps_the_changes() {
        QVERIFY(FloorData::set_key(u"a"_s));
        Drafts::set_value(u"input:kim"_s, u"1"_s);
        QVERIFY(FloorData::set_key(u"b"_s));
        QVERIFY(FloorData::set_key(u"a"_s));
        QCOMPARE(Drafts::get_value(u"input:kim"_s), QJsonValue(u"1"_s));
        Drafts::set_value(u"input:lee"_s, u"2"_s);
        // The second change joins the save still pending from before the switch, so it starts no
        // timer.
        QCOMPARE(_timers->started.size(), 1);
        _timers->advance(Drafts::SAVE_DELAY_MS);
        QCOMPARE(json_of(drafts_of(u"a"_s)), (QJsonObject{{u"input:kim"_s, u"1"_s}, {u"input:lee"_s, u"2"_s}}));
        // Visiting a floor without changing a draft leaves no file behind.
        QVERIFY(!QFileInfo::exists(drafts_of(u"b"_s)));
    }

    void flush_writes_every_pending_save_now() {
        QVERIFY(FloorData::set_key(u"a"_s));
        Drafts::set_value(u"input:kim"_s, u"A"_s);
        QVERIFY(FloorData::set_key(u"b"_s));
        Drafts::set_value(u"input:lee"_s, u"B"_s);
        Drafts::flush();
        QCOMPARE(json_of(drafts_of(u"a"_s)).value(u"input:kim"_s).toString(), u"A"_s);
        QCOMPARE(json_of(drafts_of(u"b"_s)).value(u"input:lee"_s).toString(), u"B"_s);

        // The flushed saves' timers find nothing left to write.
        QVERIFY(QFile::remove(drafts_of(u"a"_s)));
        _timers->advance(Drafts::SAVE_DELAY_MS);
        QVERIFY(!QFileInfo::exists(drafts_of(u"a"_s)));

        // A change after the flush gets a save of its own, which its old timer does not take early.
        Drafts::set_value(u"input:lee"_s, u"B2"_s);
        _timers->advance(300);
        Drafts::flush();
        Drafts::set_value(u"input:lee"_s, u"B3"_s);
        // Two timers from the first part, one for B2 and one for B3. With the 600 ms delay, B2 was
        // set at 600 and is due at 1200; B3 was set at 900, after the flush, and is due at 1500.
        QCOMPARE(_timers->started.size(), 4);
        _timers->advance(300); // B2's timer fires here and must leave B3's save alone
        QCOMPARE(json_of(drafts_of(u"b"_s)).value(u"input:lee"_s).toString(), u"B2"_s);
        _timers->advance(Drafts::SAVE_DELAY_MS - 300 - 1);
        QCOMPARE(json_of(drafts_of(u"b"_s)).value(u"input:lee"_s).toString(), u"B2"_s);
        _timers->advance(1);
        QCOMPARE(json_of(drafts_of(u"b"_s)).value(u"input:lee"_s).toString(), u"B3"_s);
    }

    void broken_file_is_kept_aside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"input:kim\": \"half");
        QTest::newRow("json, not a record") << QByteArray("[\"input:kim\"]");
        // The length is given because the leading zero byte would otherwise end the string.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe", 3);
    }
    // A file that cannot be read as drafts is never overwritten: it stays beside, and new drafts are saved.
    void broken_file_is_kept_aside() {
        QFETCH(QByteArray, content);
        const QString file = drafts_of(u"pc"_s);
        write_all(file, content);
        write_all(file + u".broken"_s, "older"); // an earlier broken copy is not replaced either
        QVERIFY(FloorData::set_key(u"pc"_s));
        QCOMPARE(Drafts::get_value(u"input:kim"_s, u"-"_s), QJsonValue(u"-"_s));
        QCOMPARE(read_all(file + u".broken.1"_s), content);
        QCOMPARE(read_all(file + u".broken"_s), QByteArray("older"));
        // The broken file is moved, not copied, which leaves its name free for the next save.
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(_log.size(), 1);
        QVERIFY2(_log.first().contains(u"level=WARN tag=drafts"_s), qPrintable(_log.first()));

        Drafts::set_value(u"input:kim"_s, u"new"_s);
        _timers->advance(Drafts::SAVE_DELAY_MS);
        QCOMPARE(json_of(file), (QJsonObject{{u"input:kim"_s, u"new"_s}}));
        QCOMPARE(read_all(file + u".broken.1"_s), content);
    }

    // A save that cannot be written whole (the disk fills up, the app dies halfway) leaves the last
    // saved drafts as they were, and the drafts in memory are saved by the next change.
    void a_save_cut_short_keeps_the_saved_drafts() {
        QVERIFY(FloorData::set_key(u"pc"_s));
        const QString file = drafts_of(u"pc"_s);
        Drafts::set_value(u"input:kim"_s, u"saved"_s);
        Drafts::flush();
        const QByteArray saved = read_all(file);
        QCOMPARE(json_of(file).value(u"input:kim"_s).toString(), u"saved"_s);

        // 65536 characters of one byte each, far beyond the 4096 bytes allowed below.
        const QString big(64 * 1024, u'x');
        Drafts::set_value(u"input:lee"_s, big);
        {
            // Lives only in this block, so the limit is lifted again before the later flush that
            // has to succeed.
            FileSizeLimit limit(4096);
            QVERIFY(limit.set());
            Drafts::flush();
        }
        QCOMPARE(read_all(file), saved);
        // The exact listing also proves that the failed save left no partial file beside the
        // drafts.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{u"drafts.json"_s});
        QVERIFY(std::any_of(_log.cbegin(), _log.cend(), [](const QString& l) {
            return l.contains(u"level=WARN tag=drafts"_s) && l.contains(u"초안을 저장하지 못함"_s);
        }));
        QCOMPARE(Drafts::get_value(u"input:lee"_s).toString(), big);

        Drafts::set_value(u"input:kim"_s, u"later"_s);
        Drafts::flush();
        // The change touched only one key, yet the save writes the whole record, so the text that
        // failed before is in it too.
        QCOMPARE(json_of(file), (QJsonObject{{u"input:kim"_s, u"later"_s}, {u"input:lee"_s, big}}));
    }

    // Blank content holds no drafts to lose, so unlike a broken file it is neither set aside nor
    // logged.
    void empty_file_is_no_loss() {
        const QString file = drafts_of(u"pc"_s);
        write_all(file, " \n");
        QVERIFY(FloorData::set_key(u"pc"_s));
        QCOMPARE(Drafts::get_value(u"input:kim"_s), QJsonValue());
        QVERIFY(!QFileInfo::exists(file + u".broken"_s));
        QVERIFY(_log.isEmpty());
    }

    void numbers_come_back_as_reals() {
        QVERIFY(FloorData::set_key(u"a"_s));
        const QJsonObject card{{u"picked"_s, 2}, {u"answers"_s, QJsonArray{u"x"_s}}};
        Drafts::set_value(u"card:9"_s, card);
        Drafts::flush();
        QVERIFY(FloorData::set_key(u"b"_s));
        QVERIFY(FloorData::set_key(u"a"_s));
        const QJsonObject back = Drafts::get_value(u"card:9"_s).toObject();
        // toInt() gives 2 whether the number is held as an integer or as a whole-valued double.
        QCOMPARE(back.value(u"picked"_s).toInt(), 2);
        QCOMPARE(back.value(u"answers"_s).toArray(), (QJsonArray{u"x"_s}));
    }

    void question_key_is_stable() {
        const QJsonObject q{{u"question"_s, u"어느 쪽?"_s}, {u"options"_s, QJsonArray{u"A"_s, u"B"_s}}};
        // The hash runs over compact JSON with sorted keys, so "options" comes first although q
        // lists "question" first. Another spelling would give another key, and drafts stored under
        // the old one would not be found.
        const quint32 h = TextHash::fnv1a(u"{\"options\":[\"A\",\"B\"],\"question\":\"어느 쪽?\"}"_s);
        QCOMPARE(Drafts::question_key(u"kim"_s, q), u"q:kim:"_s + QString::number(h));
    }
};

QTEST_GUILESS_MAIN(TestDrafts)
#include "tst_drafts.moc"
