// Chat pictures: preparing files and pasted pictures for upload, paths in texts, thumbnails, and the
// picture cache fetching from the stand-in home server over loopback.
#include "core/android_plugin.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/floor_data.h"
#include "home/home_stub.h"
#include "work/chat/chat_images.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives ChatImages with generated pictures: files and clipboard contents go through preparation,
// and downloads come from home servers running in this process. home() supplies a connected server
// and bridge, fetch() turns the callback into a return value, and gets() counts the requests the
// server saw, which is how the tests tell a cache hit from a download. The picture caches, the
// output folder and the floor key are shared by the whole process, so init() resets them before
// each test and the counts can be exact.
const QString CANNOT_READ = u"이 이미지는 읽을 수 없어요 (png, jpg, webp, gif 만)"_s;

// A picture of random pixels (so that it compresses badly), or a smooth one that compresses well.
QImage picture(int w, int h, bool noisy = false, bool transparent = false)
{
    // RGB32 has no alpha channel, so an opaque picture is opaque by its format and not just by its
    // pixel values. Both formats take 32 bits per pixel, which the QRgb cast below relies on.
    QImage image(w, h, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run, so the encoded sizes do not vary between
    // runs.
    QRandomGenerator random(42);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Alpha rises from 0 in the left column to 255 in the right one: at a width of 3000, x
            // = 2999 gives 2999 * 255 / 2999 = 255. std::max keeps a picture one pixel wide from
            // dividing by zero.
            const int alpha = transparent ? (x * 255 / std::max(1, w - 1)) : 255;
            line[x] = noisy ? qRgba(random.bounded(256), random.bounded(256), random.bounded(256), alpha)
                            : qRgba(x * 255 / w, y * 255 / h, 128, alpha);
        }
    }
    return image;
}

// A quality of -1 leaves the choice to the format's default. A failed save only warns, and the
// test that uses the bytes then fails on its own checks.
QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!image.save(&buffer, format, quality))
        qWarning("could not write a %s fixture", format);
    return bytes;
}

// True only when the file opened and took every byte. An existing file is replaced, not appended
// to.
bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A GIF header claiming 4000 by 3000 px, padded to two megabytes: a GIF is never decoded.
QByteArray big_gif()
{
    QByteArray bytes("GIF89a");
    // GIF stores width and height with the low byte first: 4000 is 0x0FA0 and goes in as A0 0F,
    // 3000 is 0x0BB8 and goes in as B8 0B.
    bytes.append(char(4000 & 0xff)).append(char(4000 >> 8)).append(char(3000 & 0xff)).append(char(3000 >> 8));
    bytes.append(QByteArray(2000000 - bytes.size(), '\0'));
    return bytes;
}

// The path of a picture relative to the home folder of its employee's chat is fixed but for stem
// and extension, so these two alone tell pictures apart: rel("zz09", "jpeg") ends in -zz09.jpeg.
QString rel(const char* stem, const char* ext = "png")
{
    return u".quorvel/images/20250301-142233-%1.%2"_s.arg(QLatin1StringView(stem), QLatin1StringView(ext));
}

} // namespace

class TstChatImages : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    QString _fixtures; // source files of the prepare cases
    // Held by pointer, so the raw pointers that home() hands out stay valid when a second call
    // makes the vectors grow, as in keeps_two_floors_apart().
    std::vector<std::unique_ptr<HomeStub>> _stubs;
    std::vector<std::unique_ptr<BridgeClient>> _bridges;

    [[nodiscard]] QString out_dir() const { return _dir.filePath(QLatin1StringView(ChatImages::OUT_DIR)); }
    // A folder that does not exist gives an empty list, so this also works right after init() has
    // removed it.
    [[nodiscard]] QStringList out_files() const { return QDir(out_dir()).entryList(QDir::Files); }

    // A started stand-in and a bridge connected to it.
    std::pair<HomeStub*, BridgeClient*> home()
    {
        // Problems only warn here, because the QVERIFY macros return without a value and this
        // method must return a pair. A caller sees a failed start as a bridge that is not open.
        auto stub = std::make_unique<HomeStub>(HomeStub::Options{});
        auto bridge = std::make_unique<BridgeClient>();
        if (stub->listen()) {
            // The spy has to exist before open(), or a signal sent early would be missed and the
            // wait would run its full five seconds.
            QSignalSpy up(bridge.get(), &BridgeClient::connected);
            (void)bridge->open(u"127.0.0.1"_s, stub->port(), stub->token());
            if (!up.wait(5000))
                qWarning("the bridge did not connect");
        }
        _stubs.push_back(std::move(stub));
        _bridges.push_back(std::move(bridge));
        return {_stubs.back().get(), _bridges.back().get()};
    }

    // Fetches and waits; the texture and the error.
    static std::pair<QPixmap, QString> fetch(BridgeClient* bridge, const QString& rel, bool thumb = true)
    {
        // The callback may run inside texture(), as it does for a cached picture, or later from
        // the event loop. The flag covers both: the wait looks at it before it processes events.
        bool called = false;
        std::pair<QPixmap, QString> got;
        ChatImages::texture(bridge, u"alice"_s, rel, [&](const QPixmap& t, const QString& e) {
            called = true;
            got = {t, e};
        }, thumb);
        if (!QTest::qWaitFor([&] { return called; }, 5000))
            qWarning("no answer");
        return got;
    }

    static int gets(const HomeStub* stub) { return int(stub->received_types().count(u"chat.image.get"_s)); }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        _fixtures = _dir.filePath(u"fixtures"_s);
        QVERIFY(QDir().mkpath(_fixtures));
        AppPaths::set_user_dir(_dir.path());
    }

    // Runs before every test and every data row. The floor key and the cache limit need it most,
    // since keeps_two_floors_apart() ends with a key set and the budget test ends with a limit of
    // half a picture.
    void init()
    {
        AppPaths::set_user_dir(_dir.path());
        FloorData::reset();
        QDir(out_dir()).removeRecursively();
        ChatImages::clear_cache();
        ChatImages::set_full_cache_limit(ChatImages::FULL_CACHE_BYTES);
    }

    // The bridges go first, so each client is gone before the server it is connected to.
    void cleanup()
    {
        _bridges.clear();
        _stubs.clear();
    }

    // Qt Test pairs a slot ending in _data with its namesake by name: the first fills the table,
    // the second runs once for each row.
    void prepares_a_file_data();
    void prepares_a_file();
    void leaves_nothing_behind_when_it_cannot_prepare();
    void prepares_android_content_through_the_plugin();
    void prepares_the_clipboard_picture();
    void finds_and_hides_picture_paths_data();
    void finds_and_hides_picture_paths();
    void knows_picture_extensions_data();
    void knows_picture_extensions();
    void makes_thumbnails_data();
    void makes_thumbnails();
    void two_callers_make_one_request();
    void fetches_again_after_a_failure();
    void gives_no_texture_for_what_it_cannot_decode();
    void keeps_full_size_pictures_within_the_budget();
    void keeps_two_floors_apart();
};

void TstChatImages::prepares_a_file_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("ext");   // of the prepared file; empty for a refusal
    QTest::addColumn<bool>("kept");     // the user's own file goes as it is
    QTest::addColumn<QSize>("size");    // of the prepared picture (GIF: not looked at)

    // All fixtures are written once, before the first row runs. They lie outside the output
    // folder, so the init() between two rows leaves them alone.
    const auto fixture = [this](const char* name, const QByteArray& bytes) {
        const QString path = _fixtures + u'/' + QLatin1StringView(name);
        if (!write_file(path, bytes))
            qWarning("could not write %s", name);
        return path;
    };

    // Both sides are under 2000 px and the smooth picture compresses well, so nothing calls for a
    // new file. The bytes are used again below for the broken PNG.
    const QByteArray png = encode(picture(1800, 1200), "png");
    QTest::newRow("png kept") << fixture("screen.png", png) << u"png"_s << true << QSize(1800, 1200);

    // A JPEG of 1000 px that holds just over the limit (the data after its end marker is never read).
    QByteArray jpeg = encode(picture(1000, 750), "jpeg", 90);
    // The padding brings the file to exactly KEEP_BYTES + 1, provided the encoded picture is
    // smaller than that. With 1000 px on its long side it needs no scaling, so its weight alone
    // forces the rewrite.
    jpeg.append(QByteArray(ChatImages::KEEP_BYTES + 1 - jpeg.size(), '\0'));
    QTest::newRow("jpeg over 1.5 MB written anew")
        << fixture("heavy.jpg", jpeg) << u"jpg"_s << false << QSize(1000, 750);

    // The long side is brought down to 2000 px and the other follows: here both are halved, in the
    // next row 8000x6000 is divided by four, and 2500x1000 times 0.8 gives 2000x800.
    QTest::newRow("4000x3000 scaled to 2000x1500")
        << fixture("photo.jpg", encode(picture(4000, 3000), "jpeg", 80)) << u"jpg"_s << false << QSize(2000, 1500);
    QTest::newRow("48-megapixel photo") << fixture("huge.jpg", encode(picture(8000, 6000), "jpeg", 80)) << u"jpg"_s
                                        << false << QSize(2000, 1500);
    QTest::newRow("opaque png over 2000 px becomes jpeg")
        << fixture("wide.png", encode(picture(2500, 1000), "png")) << u"jpg"_s << false << QSize(2000, 800);
    // JPEG cannot hold transparency, so this one is scaled like the others but must keep its
    // format.
    QTest::newRow("transparent png stays png")
        << fixture("clear.png", encode(picture(3000, 3000, false, true), "png")) << u"png"_s << false
        << QSize(2000, 2000);
    QTest::newRow("gif kept whatever its size") << fixture("big.gif", big_gif()) << u"gif"_s << true << QSize();
    // The answer's extension follows the content, not the name, and the wrong name alone is no
    // reason to write a new file.
    QTest::newRow("jpeg bytes named .png")
        << fixture("named.png", encode(picture(800, 600), "jpeg")) << u"jpg"_s << true << QSize(800, 600);
    QTest::newRow("webp kept") << fixture("small.webp", encode(picture(500, 400), "webp")) << u"webp"_s << true
                               << QSize(500, 400);
    QTest::newRow("unknown bytes") << fixture("notes.png", "just some words, not a picture at all")
                                   << QString() << false << QSize();
    // The first eight bytes are the whole PNG signature, so a look at the signature is satisfied
    // and the refusal has to come from the decoding.
    QTest::newRow("png signature, broken body")
        << fixture("broken.png", png.left(8) + QByteArray(400, 'x')) << QString() << false << QSize();
    QTest::newRow("empty file") << fixture("empty.jpg", QByteArray()) << QString() << false << QSize();
    QTest::newRow("missing file") << _fixtures + u"/nowhere.png"_s << QString() << false << QSize();
}

void TstChatImages::prepares_a_file()
{
    QFETCH(QString, source);
    QFETCH(QString, ext);
    QFETCH(bool, kept);
    QFETCH(QSize, size);

    const QJsonObject prep = ChatImages::prepare(source);
    // The whole object is compared, so a refusal must carry the error and no path, extension or
    // temp beside it.
    if (ext.isEmpty()) {
        QCOMPARE(prep, QJsonObject({{u"error"_s, CANNOT_READ}}));
        return;
    }
    const QString path = prep.value(u"path"_s).toString();
    QCOMPARE(prep.value(u"ext"_s).toString(), ext);
    QCOMPARE(ChatImages::format_of(path), ext);
    // An empty temp means that no file was made; otherwise temp repeats the path. That tells the
    // caller which files are the app's own to delete and keeps the user's file out of it.
    if (kept) {
        QCOMPARE(path, source);
        QCOMPARE(prep.value(u"temp"_s).toString(), QString());
        QVERIFY(out_files().isEmpty());
    } else {
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(out_dir()).absoluteFilePath());
        QVERIFY(QFileInfo(path).fileName().contains(QRegularExpression(u"\\A\\d+-\\d{1,4}\\.(png|jpg)\\z"_s)));
        QCOMPARE(prep.value(u"temp"_s).toString(), path);
    }
    QVERIFY(QFile::exists(source)); // the user's own file is never touched
    // The GIF row has an invalid QSize, which skips the decoding: its fixture is a bare header
    // with padding.
    if (size.isValid()) {
        const QImage image = ChatImages::image_from_file(path);
        QCOMPARE(image.size(), size);
        // The left column of the transparent fixture has alpha 0, so a fully opaque corner would
        // mean the alpha was lost in scaling or saving.
        if (ext == u"png"_s && !kept)
            QVERIFY(qAlpha(image.pixel(0, 0)) < 255);
    }
}

void TstChatImages::leaves_nothing_behind_when_it_cannot_prepare()
{
    // A folder where the prepared files should go makes writing fail: the answer says so and no half
    // file is left.
    const QString source = _fixtures + u"/large.jpg"_s;
    // At 2400 px wide the picture must be scaled, so a new file has to be written. A picture that
    // is kept as it is would not touch the folder at all.
    QVERIFY(write_file(source, encode(picture(2400, 1200), "jpeg")));
    QVERIFY(write_file(out_dir(), "a file where the folder should be"));
    const QJsonObject prep = ChatImages::prepare(source);
    QCOMPARE(prep, QJsonObject({{u"error"_s, u"이미지를 준비하지 못했어요"_s}}));
    QVERIFY(QFile::exists(source));
    // init() clears away a folder, not a plain file, so this one must go here or later tests could
    // not write their prepared files.
    QFile::remove(out_dir());
}

void TstChatImages::prepares_android_content_through_the_plugin()
{
    const QString content = u"content://media/external/images/77"_s;
    // Without a plugin a content address cannot be read at all; with one that has no answer set,
    // the error below is a different one.
    QCOMPARE(ChatImages::prepare(content), QJsonObject({{u"error"_s, u"이 파일은 읽을 수 없어요"_s}}));

    FakeAndroidPlugin plugin;
    AndroidPlugin::set_shared(&plugin);
    // A failed QCOMPARE returns at once, so the reset must not depend on reaching the end. The
    // guard is declared after the plugin and so runs before it is destroyed, leaving no pointer to
    // a dead object.
    const auto restore = qScopeGuard([] { AndroidPlugin::set_shared(nullptr); });
    QCOMPARE(ChatImages::prepare(content), QJsonObject({{u"error"_s, u"고른 파일을 읽지 못했습니다"_s}}));

    // The cache copy of a GIF is moved among the prepared files; a PNG goes to the plugin's JPEG maker
    // and its copy is deleted.
    const QString copy = _dir.filePath(u"cache-copy"_s);
    plugin.set_answer(u"copyToCache"_s, copy);
    // clear() empties the list of calls but keeps the answers: the copyToCache answer set above
    // still serves the PNG case after the next clear().
    plugin.clear();
    QVERIFY(write_file(copy, big_gif()));
    QJsonObject prep = ChatImages::prepare(content);
    QCOMPARE(prep.value(u"ext"_s).toString(), u"gif"_s);
    QCOMPARE(QFileInfo(prep.value(u"path"_s).toString()).absolutePath(), QFileInfo(out_dir()).absoluteFilePath());
    // The moved copy belongs to the app, so it counts as temporary even though its bytes are
    // unchanged.
    QCOMPARE(prep.value(u"temp"_s), prep.value(u"path"_s));
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(plugin.calls(), QList<FakeAndroidPlugin::Call>({{u"copyToCache"_s, {content}}}));

    plugin.clear();
    QVERIFY(write_file(copy, encode(picture(300, 200), "png")));
    // No file is ever written under this name, which shows that prepare() passes on the path the
    // plugin gives.
    const QString made = _dir.filePath(u"from-plugin.jpg"_s);
    plugin.set_answer(u"imageToJpeg"_s, made);
    prep = ChatImages::prepare(content);
    QCOMPARE(prep, QJsonObject({{u"path"_s, made}, {u"ext"_s, u"jpg"_s}, {u"temp"_s, made}}));
    // The JPEG maker gets the cache copy, not the content address, and 2000, the same bound that
    // the file cases are scaled to.
    QCOMPARE(plugin.calls(), QList<FakeAndroidPlugin::Call>({{u"copyToCache"_s, {content}},
                                                            {u"imageToJpeg"_s, {copy, 2000}}}));
    QVERIFY(!QFile::exists(copy));

    QVERIFY(write_file(copy, "HEIC bytes the plugin cannot read either"));
    // An empty answer stands for a picture the plugin could not convert. The cache copy must be
    // deleted on this path too.
    plugin.set_answer(u"imageToJpeg"_s, QString());
    QCOMPARE(ChatImages::prepare(content), QJsonObject({{u"error"_s, CANNOT_READ}}));
    QVERIFY(!QFile::exists(copy));
}

void TstChatImages::prepares_the_clipboard_picture()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // A clipboard without a picture gives an error key with empty text, so a caller can tell it
    // from a real failure, which has words to show.
    QCOMPARE(ChatImages::from_clipboard(), QJsonObject({{u"error"_s, QString()}}));
    clipboard->setText(u"only words"_s);
    QCOMPARE(ChatImages::from_clipboard(), QJsonObject({{u"error"_s, QString()}}));

    // A screenshot without transparency is a PNG while the PNG stays within twice the keep limit...
    clipboard->setImage(picture(1200, 800));
    QJsonObject prep = ChatImages::from_clipboard();
    QCOMPARE(prep.value(u"ext"_s).toString(), u"png"_s);
    QCOMPARE(ChatImages::format_of(prep.value(u"path"_s).toString()), u"png"_s);
    QCOMPARE(prep.value(u"temp"_s), prep.value(u"path"_s));

    // ...beyond that it is a JPEG, and the PNG is not left behind.
    const QStringList before = out_files();
    // Noise hardly compresses: 1900 * 1600 pixels at 3 bytes are about 9 MB. Both sides are under
    // 2000 px, so the switch to JPEG comes from the size in bytes and not from scaling.
    clipboard->setImage(picture(1900, 1600, true));
    prep = ChatImages::from_clipboard();
    QCOMPARE(prep.value(u"ext"_s).toString(), u"jpg"_s);
    QCOMPARE(ChatImages::format_of(prep.value(u"path"_s).toString()), u"jpg"_s);
    // One more file, not two: the PNG that was too large is gone.
    QCOMPARE(out_files().size(), before.size() + 1);

    // A transparent one stays a PNG however large, and a huge paste is scaled down.
    clipboard->setImage(picture(2600, 1300, true, true));
    prep = ChatImages::from_clipboard();
    QCOMPARE(prep.value(u"ext"_s).toString(), u"png"_s);
    QCOMPARE(ChatImages::image_from_file(prep.value(u"path"_s).toString()).size(), QSize(2000, 1000));
    clipboard->clear();
}

void TstChatImages::finds_and_hides_picture_paths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rels");
    QTest::addColumn<QString>("stripped");

    const QString a = rel("a1b2");
    const QString b = rel("zz09", "jpeg");
    // A text that does not name the picture folder comes back with its outer blanks and line
    // break; in the next row the folder name alone is enough to have the text trimmed.
    QTest::newRow("none, untouched") << u"  just words \n"_s << QStringList() << u"  just words \n"_s;
    QTest::newRow("folder named, no picture")
        << u" see .quorvel/images/ later "_s << QStringList() << u"see .quorvel/images/ later"_s;
    // A path that appears twice is listed once, in the order of first appearance, while every line
    // that holds it is removed.
    QTest::newRow("one per line, twice")
        << u"look\n%1\n%2\n%1\n"_s.arg(a, b) << QStringList{a, b} << u"look"_s;
    QTest::newRow("words around a path go with its line")
        << u"first\nhere: %1 (new)\nlast  "_s.arg(a) << QStringList{a} << u"first\nlast"_s;
    QTest::newRow("upper case is no picture path")
        << u".quorvel/images/20250301-142233-A1B2.png\n.quorvel/images/20250301-142233-a1b2.PNG"_s
        << QStringList()
        << u".quorvel/images/20250301-142233-A1B2.png\n.quorvel/images/20250301-142233-a1b2.PNG"_s;
    // All four paths share one line, so the whole text goes and an empty string is left.
    QTest::newRow("each extension")
        << u"%1 %2 %3 %4"_s.arg(rel("aaaa", "jpg"), rel("bbbb", "webp"), rel("cccc", "gif"), rel("dddd"))
        << QStringList{rel("aaaa", "jpg"), rel("bbbb", "webp"), rel("cccc", "gif"), rel("dddd")} << QString();
    QTest::newRow("Korean line keeps, path line goes")
        << u"그림 두 장 보냅니다\n%1\n고쳐 주세요"_s.arg(b) << QStringList{b} << u"그림 두 장 보냅니다\n고쳐 주세요"_s;
}

void TstChatImages::finds_and_hides_picture_paths()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rels);
    QFETCH(QString, stripped);
    QCOMPARE(ChatImages::rels_in(text), rels);
    QCOMPARE(ChatImages::strip(text), stripped);
}

// Only the end of the file name counts, in any case: a folder called x.png does not make the file
// inside it a picture, nor does a file called just png.
void TstChatImages::knows_picture_extensions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("picture");
    QTest::newRow("png") << u"/tmp/a.png"_s << true;
    QTest::newRow("upper JPG") << u"C:/Users/me/Shot.JPG"_s << true;
    QTest::newRow("jpeg") << u"a.jpeg"_s << true;
    QTest::newRow("webp") << u"a.WebP"_s << true;
    QTest::newRow("gif") << u"a.gif"_s << true;
    QTest::newRow("heic") << u"a.heic"_s << false;
    QTest::newRow("no extension") << u"/tmp/png"_s << false;
    QTest::newRow("png in the folder name") << u"/tmp/x.png/readme"_s << false;
}

void TstChatImages::knows_picture_extensions()
{
    QFETCH(QString, path);
    QFETCH(bool, picture);
    QCOMPARE(ChatImages::is_image_path(path), picture);
}

void TstChatImages::makes_thumbnails_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("wide") << QSize(1000, 500) << QSize(240, 120);
    // The long side becomes 240 and the other follows: 300 * 240 / 900 = 80. Smaller pictures are
    // not enlarged.
    QTest::newRow("tall") << QSize(300, 900) << QSize(80, 240);
    QTest::newRow("small stays") << QSize(100, 50) << QSize(100, 50);
    QTest::newRow("exactly 240") << QSize(240, 10) << QSize(240, 10);
    // 1 * 240 / 1000 would round to 0 and give an empty picture, so the short side is held at 1.
    QTest::newRow("a line keeps 1 px") << QSize(1000, 1) << QSize(240, 1);
}

void TstChatImages::makes_thumbnails()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    // Not const, because thumb_of() shrinks the image it is given; a caller that still needs the
    // full size has to take it first.
    QImage image = picture(from.width(), from.height());
    const QPixmap thumb = ChatImages::thumb_of(image);
    QCOMPARE(thumb.size(), to);
    QCOMPARE(image.size(), to); // scaled in place
}

void TstChatImages::two_callers_make_one_request()
{
    auto [stub, bridge] = home();
    QVERIFY(bridge->is_open());
    QVERIFY(stub->set_chat_image(u"alice"_s, rel("a1b2"), encode(picture(600, 300), "png")));

    QStringList calls;
    // Each answer becomes one line of name, size and error. The error is empty on success, hence
    // the trailing blank in the expected lines.
    const auto caller = [&calls](const QString& who) {
        return [&calls, who](const QPixmap& t, const QString& e) {
            calls.append(u"%1 %2x%3 %4"_s.arg(who).arg(t.width()).arg(t.height()).arg(e));
        };
    };
    ChatImages::texture(bridge, u"alice"_s, rel("a1b2"), caller(u"first"_s));
    // A caller that asks again from inside its answer is served from the cache at once.
    ChatImages::texture(bridge, u"alice"_s, rel("a1b2"), [&](const QPixmap& t, const QString& e) {
        caller(u"second"_s)(t, e);
        ChatImages::texture(bridge, u"alice"_s, rel("a1b2"), caller(u"inner"_s));
    });
    // Neither caller may be answered before the event loop runs. The second call finds the first
    // one's request under way and joins it, so one download answers both, in the order they asked.
    QVERIFY(calls.isEmpty());
    QTRY_COMPARE(calls, QStringList({u"first 240x120 "_s, u"second 240x120 "_s, u"inner 240x120 "_s}));
    QCOMPARE(gets(stub), 1);
    // The lists of types and requests run in parallel, so an index found in one is valid in the
    // other.
    const QJsonObject req = stub->received().at(stub->received_types().indexOf(u"chat.image.get"_s));
    QCOMPARE(req.value(u"name"_s).toString(), u"alice"_s);
    QCOMPARE(req.value(u"path"_s).toString(), rel("a1b2"));

    // The tile's download also serves the full-size picture, and a full-size download the tile.
    QCOMPARE(fetch(bridge, rel("a1b2"), false).first.size(), QSize(600, 300));
    QCOMPARE(gets(stub), 1);
    QVERIFY(stub->set_chat_image(u"alice"_s, rel("c3d4"), encode(picture(600, 300), "png")));
    QCOMPARE(fetch(bridge, rel("c3d4"), false).first.size(), QSize(600, 300));
    QCOMPARE(fetch(bridge, rel("c3d4")).first.size(), QSize(240, 120));
    QCOMPARE(gets(stub), 2);
}

void TstChatImages::fetches_again_after_a_failure()
{
    auto [stub, bridge] = home();
    QVERIFY(stub->set_chat_image(u"alice"_s, rel("a1b2"), encode(picture(100, 100), "png")));
    stub->set_failure(u"chat.image.get"_s, u"집 PC가 바빠요"_s);
    auto [texture, error] = fetch(bridge, rel("a1b2"));
    QVERIFY(texture.isNull());
    QCOMPARE(error, u"집 PC가 바빠요"_s);
    // This failure carries a code but no message, and the caller then gets a general text instead
    // of an empty one, which would look like no failure.
    stub->set_failure(u"chat.image.get"_s, QString(), u"busy"_s);
    QCOMPARE(fetch(bridge, rel("a1b2")).second, u"알 수 없는 오류"_s);

    stub->clear_script();
    std::tie(texture, error) = fetch(bridge, rel("a1b2"));
    QCOMPARE(texture.size(), QSize(100, 100));
    QCOMPARE(error, QString());
    // Two failures and one success make three requests: a failure is not remembered, so the next
    // call asks again.
    QCOMPARE(gets(stub), 3);

    // A picture the home PC does not have comes back with its reason.
    QVERIFY(!fetch(bridge, rel("zzzz")).second.isEmpty());

    // Without a connection every caller hears so at once, and nothing is left waiting.
    bridge->close();
    // The second round matters: had the first left its request marked as under way, this caller
    // would join it and wait for an answer that cannot come. The comparison right after the call
    // proves the answer is immediate.
    for (int i = 0; i < 2; ++i) {
        QString said;
        ChatImages::texture(bridge, u"alice"_s, rel("cccc"), [&](const QPixmap&, const QString& e) { said = e; });
        QCOMPARE(said, u"집 PC에 연결되어 있지 않아요"_s);
    }
}

void TstChatImages::gives_no_texture_for_what_it_cannot_decode()
{
    auto [stub, bridge] = home();
    QVERIFY(stub->set_chat_image(u"alice"_s, rel("gif1", "gif"), big_gif().left(400)));
    QVERIFY(stub->set_chat_image(u"alice"_s, rel("junk"), "these bytes are no PNG"));
    QVERIFY(stub->set_chat_image(u"alice"_s, rel("jpeg", "jpeg"), encode(picture(50, 40), "jpeg")));
    // The download itself worked, so there is no error text; the null texture is the only sign
    // that the bytes could not be shown.
    for (const QString& r : {rel("gif1", "gif"), rel("junk")}) {
        const auto [texture, error] = fetch(bridge, r);
        QVERIFY(texture.isNull());
        QCOMPARE(error, QString());
    }
    QCOMPARE(fetch(bridge, rel("jpeg", "jpeg")).first.size(), QSize(50, 40));

    // Broken Base64 or a missing extension in the answer gives no texture either.
    stub->set_handler(u"chat.image.get"_s, [](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
        // A path with b64 in it gets broken Base64. The other gets a PNG that would decode but has
        // no ext, so the extension is required and not worked out from the bytes.
        return req.value(u"path"_s).toString().contains(u"b64"_s)
                   ? QJsonObject{{u"base64"_s, u"!!not base64!!"_s}, {u"ext"_s, u"png"_s}}
                   : QJsonObject{{u"base64"_s, QString::fromLatin1(encode(picture(8, 8), "png").toBase64())}};
    });
    for (const QString& r : {rel("b64x"), rel("noex")}) {
        const auto [texture, error] = fetch(bridge, r);
        QVERIFY(texture.isNull());
        QCOMPARE(error, QString());
    }
}

void TstChatImages::keeps_full_size_pictures_within_the_budget()
{
    auto [stub, bridge] = home();
    for (const char* stem : {"aaaa", "bbbb", "cccc"})
        QVERIFY(stub->set_chat_image(u"alice"_s, rel(stem), encode(picture(100, 100), "png")));

    QVERIFY(!fetch(bridge, rel("aaaa"), false).first.isNull());
    const qint64 one = ChatImages::full_cache_bytes();
    // At least three bytes for each pixel, so the budget counts the decoded picture and not the
    // much smaller PNG.
    QVERIFY(one >= 100 * 100 * 3);
    // Two and a half pictures: two take 2 * one and fit, a third would make 3 * one and pushes one
    // out.
    ChatImages::set_full_cache_limit(one * 5 / 2); // room for two
    QVERIFY(!fetch(bridge, rel("aaaa")).first.isNull()); // its thumbnail came with it, and stays
    QVERIFY(!fetch(bridge, rel("bbbb"), false).first.isNull());
    QCOMPARE(gets(stub), 2);
    QVERIFY(!fetch(bridge, rel("aaaa"), false).first.isNull()); // used last now
    QCOMPARE(gets(stub), 2);
    QVERIFY(!fetch(bridge, rel("cccc"), false).first.isNull()); // pushes out bbbb, the least recently used
    QCOMPARE(ChatImages::full_cache_bytes(), 2 * one);
    // One download each for aaaa, bbbb and cccc; the repeated calls were all served from the
    // cache.
    QCOMPARE(gets(stub), 3);

    QVERIFY(!fetch(bridge, rel("aaaa"), false).first.isNull());
    QVERIFY(!fetch(bridge, rel("cccc"), false).first.isNull());
    QVERIFY(!fetch(bridge, rel("aaaa")).first.isNull());
    QVERIFY(!fetch(bridge, rel("bbbb")).first.isNull()); // the thumbnail stayed when the picture went
    QCOMPARE(gets(stub), 3);
    // Only the full-size picture of bbbb was dropped, so asking for that size costs the fourth
    // request.
    QVERIFY(!fetch(bridge, rel("bbbb"), false).first.isNull());
    QCOMPARE(gets(stub), 4);
    QVERIFY(ChatImages::full_cache_bytes() <= one * 5 / 2);

    // A lower budget lets go of pictures at once; one too large for it is shown but not kept.
    ChatImages::set_full_cache_limit(one);
    QVERIFY(ChatImages::full_cache_bytes() <= one);
    // Half a picture leaves no room for any, so the cache empties, yet the caller below still gets
    // its picture.
    ChatImages::set_full_cache_limit(one / 2);
    QCOMPARE(fetch(bridge, rel("aaaa"), false).first.size(), QSize(100, 100));
    QCOMPARE(ChatImages::full_cache_bytes(), 0);
}

void TstChatImages::keeps_two_floors_apart()
{
    // Two home PCs, each with its own alice and a picture under the same path.
    auto [first, first_bridge] = home();
    auto [second, second_bridge] = home();
    // At 20 px the thumbnail is not scaled, and PNG loses nothing, so the colours can be compared
    // exactly.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(first->set_chat_image(u"alice"_s, rel("a1b2"), encode(red, "png")));
    QVERIFY(second->set_chat_image(u"alice"_s, rel("a1b2"), encode(blue, "png")));

    // The thumbnails come first and cause the downloads; the full-size round must then be served
    // from what those left in the cache.
    for (const bool thumb : {true, false}) {
        FloorData::set_key(u"first-pc"_s);
        QCOMPARE(fetch(first_bridge, rel("a1b2"), thumb).first.toImage().pixelColor(0, 0), QColor(Qt::red));
        FloorData::set_key(u"second-pc"_s);
        QCOMPARE(fetch(second_bridge, rel("a1b2"), thumb).first.toImage().pixelColor(0, 0), QColor(Qt::blue));
        // Going back to the first floor must give red again without a new request, so a change of
        // key neither mixes the entries nor drops them.
        FloorData::set_key(u"first-pc"_s);
        QCOMPARE(fetch(first_bridge, rel("a1b2"), thumb).first.toImage().pixelColor(0, 0), QColor(Qt::red));
    }
    QCOMPARE(gets(first), 1); // one download per floor serves both sizes
    QCOMPARE(gets(second), 1);
}

// QPixmap and the clipboard need a GUI application, which this macro sets up and a guiless main
// would not.
QTEST_MAIN(TstChatImages)
#include "tst_chat_images.moc"
