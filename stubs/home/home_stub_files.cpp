// HomeStub: browsing the employees' work folders (`files.dir`, `files.read`) and their terminal screens
// (`capture`). Every path is walked part by part inside the employee's work folder: no "..", no absolute
// path, and no symbolic link is followed.
#include "home/home_stub.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Registers the handlers that list a folder, read a file and show a terminal screen, and writes
// the files those handlers have to show. Both file handlers pass through `locate`, which first
// checks access to the employee with `_reach` and then turns the request's path into an absolute
// one with `resolve`. What they serve reaches the disk through `put`: copied fixtures, a drawn
// picture, a synthesised sound, a long log and the results named on cards. The terminal screen has
// no file behind it; it is composed from the employee's record and a per-name counter in
// `_captures`.
const QHash<QString, QString> PICTURE_MIME = {
    {u"png"_s, u"image/png"_s},   {u"jpg"_s, u"image/jpeg"_s}, {u"jpeg"_s, u"image/jpeg"_s},
    {u"webp"_s, u"image/webp"_s}, {u"gif"_s, u"image/gif"_s},
};

constexpr int DEFAULT_LINES = 300;
constexpr int MAX_LINES = 2000;

// The absolute path of the request's `path` inside `root` and the path as normalised ("./a" → "a", ""
// for the root), or false with *error and *code: a path that could leave the folder, a part that is a
// symbolic link, or one that does not exist.
// `say` gives a failure text in Korean and keeps its English for the connections that read English.
using Say = std::function<QString(const QString& ko, const QString& en)>;

// The failure code starts as `bad_request`, so the early returns set just the text, and the
// missing-file case overrides it with `not_found`. `*abs` and `*rel` are written on success alone,
// when the code is cleared again.
bool resolve(const QString& root, const QJsonValue& value, QString* abs, QString* rel, QString* error,
             QString* code, const Say& say)
{
    *code = u"bad_request"_s;
    // A missing or null `path` passes this test and becomes an empty string in `toString()` below;
    // a number, list or object is refused here rather than silently read as empty.
    if (!value.isUndefined() && !value.isNull() && !value.isString()) {
        *error = say(u"`path`는 글자여야 해요"_s, u"`path` must be a text"_s);
        return false;
    }
    QStringList parts;
    if (!HomeStub::folder_parts(value.toString(), &parts)) {
        *error = say(u"`path`는 작업 폴더 안이어야 해요 (\"..\"와 절대 경로는 안 돼요)"_s,
                     u"`path` must lie inside the work folder (no \"..\", no absolute path)"_s);
        return false;
    }
    QString at = root;
    // Each prefix is checked on its way down, so for "src/app.ts" first "src" and then
    // "src/app.ts" is looked at, and an error names the exact part that failed.
    QStringList walked;
    for (const QString& part : parts) {
        at += u'/' + part;
        walked.append(part);
        const QFileInfo info(at);
        const QString shown = walked.join(u'/');
        // This comes before the existence test because `exists()` follows links: a link with a
        // missing target would otherwise be reported as not found instead of as a link.
        if (info.isSymLink()) {
            *error = say(u"\"%1\"은(는) 심볼릭 링크라서 따라가지 않아요"_s.arg(shown),
                         u"\"%1\" is a symbolic link, which is not followed"_s.arg(shown));
            return false;
        }
        if (!info.exists()) {
            *error = say(u"그런 파일이나 폴더가 없어요: %1"_s.arg(shown), u"no such file or folder: %1"_s.arg(shown));
            *code = u"not_found"_s;
            return false;
        }
    }
    // Both sides are made canonical because the root may itself be reached through a link. The
    // added slash matters: without it, "/work/anna" would count as inside "/work/ann". An empty
    // result means the target does not exist, which also covers a missing root when the path has
    // no parts.
    const QString inside = QFileInfo(root).canonicalFilePath();
    const QString real = QFileInfo(at).canonicalFilePath();
    if (real.isEmpty() || (real != inside && !real.startsWith(inside + u'/'))) {
        *error = say(u"`path`는 작업 폴더 안이어야 해요"_s, u"`path` must lie inside the work folder"_s);
        return false;
    }
    code->clear();
    *abs = at;
    *rel = walked.join(u'/');
    return true;
}

QJsonObject entry_of(const QFileInfo& info)
{
    // Folders report size 0, since the size a file system gives for a folder says nothing about
    // its contents. The time is in milliseconds and goes out as a double, the number type of JSON
    // values.
    return {{u"name"_s, info.fileName()},
            {u"type"_s, info.isDir() ? u"dir"_s : u"file"_s},
            {u"size"_s, info.isDir() ? 0 : info.size()},
            {u"mtime"_s, double(info.lastModified().toMSecsSinceEpoch())}};
}

// The beginning of a file as text, or false when it is not UTF-8 text (a NUL byte or a bad sequence).
// A cut inside a character drops that character.
bool text_of(const QByteArray& bytes, QString* text)
{
    // A NUL is valid UTF-8, so the decoder would accept it; this test is what sorts out binary
    // files that happen to decode.
    if (bytes.contains('\0'))
        return false;
    // The decoder keeps an unfinished sequence at the end as pending state rather than an error,
    // so two bytes of a three-byte character are just left off. Decoding happens when the result
    // is assigned to the string, so `hasError()` has to be asked afterwards.
    QStringDecoder utf8(QStringDecoder::Utf8);
    *text = utf8.decode(bytes);
    return !utf8.hasError();
}

// A small picture of a login screen in flat colours.
QByteArray draw_screen()
{
    QImage img(320, 200, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the whole background is filled before anything is
    // drawn over it.
    img.fill(QColor(28, 32, 44));
    QPainter p(&img);
    p.fillRect(0, 0, 320, 22, QColor(46, 52, 70));
    // Three dots in the title bar at x = 8, 22 and 36, with hues 0, 50 and 100.
    for (int i = 0; i < 3; ++i)
        p.fillRect(8 + i * 14, 7, 8, 8, QColor::fromHsv(i * 50, 170, 230));
    p.fillRect(90, 46, 140, 118, QColor(236, 238, 244));
    p.fillRect(110, 60, 100, 10, QColor(90, 110, 160));
    p.fillRect(104, 84, 112, 16, QColor(210, 214, 224));
    p.fillRect(104, 108, 112, 16, QColor(210, 214, 224));
    p.fillRect(104, 136, 112, 18, QColor(255, 200, 72));
    // Painting has to end before the image is saved, so that no painter is still active on it.
    p.end();
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// Half a second of a falling chime: 8 kHz, 8-bit mono PCM in a WAV container.
QByteArray draw_chime()
{
    constexpr int RATE = 8000;
    // Half of the rate gives 4000 samples. At one byte each this is also the length of the data
    // chunk, and being even it needs no padding byte.
    constexpr int SAMPLES = RATE / 2;
    QByteArray pcm(SAMPLES, Qt::Uninitialized);
    for (int i = 0; i < SAMPLES; ++i) {
        const double t = double(i) / RATE;
        // The pitch stays at 880 Hz while the loudness decays: the factor is 1 at the start and
        // about 0.05 at half a second.
        const double v = std::sin(2 * M_PI * 880 * t) * std::exp(-6 * t);
        // 8-bit WAV samples are unsigned with silence at 128. An amplitude of 100 keeps values
        // within 28 to 228, so the conversion to a byte cannot wrap.
        pcm[i] = char(quint8(128 + std::lround(100 * v)));
    }
    QByteArray out;
    // WAV numbers are little-endian, so the value is converted before its bytes are copied,
    // whatever the byte order of the machine.
    const auto u32 = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 4);
    };
    const auto u16 = [&out](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 2);
    };
    out.append("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus 4000 samples gives 4036.
    u32(36 + SAMPLES);
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(RATE);
    u32(RATE); // bytes per second
    u16(1);    // block align
    u16(8);    // bits per sample
    out.append("data");
    u32(SAMPLES);
    out.append(pcm);
    return out;
}

// A build log longer than one `files.read` answer carries.
QByteArray long_log()
{
    QByteArray out;
    for (int i = 1; out.size() <= HomeStub::MAX_TEXT_BYTES + 24 * 1024; ++i)
        out += QStringLiteral("[%1] build step %2: compiled src/module_%3.ts (%4 ms)\n")
                   .arg(QTime(9, 0).addSecs(i).toString(u"HH:mm:ss"_s))
                   .arg(i)
                   .arg(i % 37)
                   .arg(20 + i % 180)
                   .toUtf8();
    return out;
}

// Creates the missing parent folders and replaces a file already at that path. QSaveFile writes to
// a temporary file until `commit()`, so a short write leaves the old content in place. Failures
// are not reported to the caller.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
        f.commit();
}

// What the agent does on its screen, one step after another.
struct Step {
    const char* tool;
    const char* target;
    const char* result;
};
// The order is the story the screen tells, and the list is repeated from the top once it runs out.
// Entries can be added freely, since the count is derived from the array.
constexpr Step STEPS[] = {
    {"Read", "src/app.ts", "Read 48 lines"},
    {"Read", "src/components/LoginForm.ts", "Read 36 lines"},
    {"Update", "src/components/LoginForm.ts", "Updated src/components/LoginForm.ts with 6 additions and 2 removals"},
    {"Bash", "npm test -- login", "PASS  tests/login.test.ts (3 tests)"},
    {"Read", "src/style.css", "Read 61 lines"},
    {"Update", "src/style.css", "Updated src/style.css with 4 additions"},
    {"Write", "docs/plan.md", "Wrote 22 lines to docs/plan.md"},
    {"Bash", "npm run build", "built in 1.8s"},
};
constexpr int STEP_COUNT = int(std::size(STEPS));
constexpr int SHOWN_STEPS = 8;

} // namespace

// Copies the fixture tree, hidden files included, under the same relative paths, skipping what
// cannot be opened. The generated files come last and so win over a fixture with the same path.
// Without a fixtures folder the loop finds nothing and the generated files are still written.
void HomeStub::_seed_work_folder(const QString& folder) const
{
    const QString fixtures = fixtures_folder() + u"/workfiles"_s;
    QDirIterator it(fixtures, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        QFile f(from);
        if (f.open(QIODevice::ReadOnly))
            put(folder + u'/' + QDir(fixtures).relativeFilePath(from), f.readAll());
    }
    put(folder + u"/assets/screen.png"_s, draw_screen());
    put(folder + u"/assets/chime.wav"_s, draw_chime());
    put(folder + u"/logs/build.log"_s, long_log());
}

// Gives a result named on a card or in a report a real file, without replacing one that is there.
// Empty `text` asks for a placeholder: a drawn picture for picture suffixes, otherwise a short
// note, so "docs/plan.md" of ann becomes "plan.md" followed by "(ann)".
void HomeStub::_put_result_file(const QString& name, const QString& path, const QByteArray& text) const
{
    QStringList parts;
    // No parts would mean the work folder itself, which cannot be written as a file.
    if (!folder_parts(path, &parts) || parts.isEmpty())
        return;
    const QString root = work_folder(name);
    if (root.isEmpty())
        return;
    const QString at = root + u'/' + parts.join(u'/');
    // `exists()` is false for a link whose target is missing, so links are asked about separately
    // and left alone too.
    if (QFileInfo::exists(at) || QFileInfo(at).isSymLink())
        return;
    static const QStringList PICTURES = {u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"webp"_s};
    if (!text.isEmpty())
        put(at, text);
    else if (PICTURES.contains(QFileInfo(at).suffix().toLower()))
        put(at, draw_screen());
    else
        put(at, u"%1\n\n(%2)\n"_s.arg(parts.last(), name).toUtf8());
}

// Goes through the cards this employee sent and creates the artifacts marked `ok`. Artifacts
// without that mark get no file, so opening them still ends in "not found".
void HomeStub::_put_card_files(const QString& name, const QJsonArray& handoffs) const
{
    for (const QJsonValue& v : handoffs) {
        const QJsonObject h = v.toObject();
        if (h.value(u"from"_s).toString() != name)
            continue;
        for (const QJsonValue& a : h.value(u"artifacts"_s).toArray()) {
            if (a.toObject().value(u"ok"_s).toBool())
                _put_result_file(name, a.toObject().value(u"path"_s).toString());
        }
    }
}

QString HomeStub::_terminal_screen(const QJsonObject& e, int n) const
{
    const QString name = e.value(u"name"_s).toString();
    const QString state = e.value(u"state"_s).toString();
    const QString detail = e.value(u"detail"_s).toString();
    // The box lines are 54 wide: a corner, 52 dashes and a corner. Text lines match by padding to
    // 53 with the left border counted in, then adding the right border. Padding does not shorten,
    // so longer text pushes that border out.
    const QString box(52, u'─');
    QStringList out = {
        u"╭"_s + box + u"╮"_s,
        u"│ ✻ %1"_s.arg(u"agent session · "_s + name).leftJustified(53) + u"│"_s,
        u"│   cwd: %1"_s.arg(e.value(u"dir"_s).toString()).leftJustified(53) + u"│"_s,
        u"╰"_s + box + u"╯"_s,
        QString(),
        u"> "_s + (detail.isEmpty() ? u"(no instruction yet)"_s : detail.section(u'\n', 0, 0)),
        QString(),
    };
    // A rolling window over the steps done so far: every capture of a working agent shows one more.
    const int done = n + 3;
    // With n = 0 steps 0 to 2 are shown. With n = 6 nine are done, so the window runs from 1 to 8,
    // and index 8 wraps round to the first step.
    for (int i = std::max(0, done - SHOWN_STEPS); i < done; ++i) {
        const Step& s = STEPS[i % STEP_COUNT];
        out << u"⏺ %1(%2)"_s.arg(QLatin1String(s.tool), QLatin1String(s.target))
            << u"  ⎿  %1"_s.arg(QLatin1String(s.result)) << QString();
    }
    out << u"  file                              lines        size"_s
        << u"  src/app.ts                           48      1.4 KB"_s
        << u"  src/components/LoginForm.ts          36      1.1 KB"_s << QString();
    // The first line of `detail` is the instruction. While approval is needed, its second line is
    // the command asked about, and it is blank if there is none. With n = 2 the working line shows
    // 8 seconds and 1480 tokens.
    if (state == u"working"_s)
        out << u"✻ %1… (%2s · ↑ %3 tokens · esc to interrupt)"_s.arg(detail.section(u'\n', 0, 0)).arg(4 + 2 * n).arg(
                   1200 + 140 * n);
    else if (state == u"needs_approval"_s)
        out << u"╭"_s + box + u"╮"_s << u"│ Bash command"_s.leftJustified(53) + u"│"_s
            << QString(u"│   "_s + detail.section(u'\n', 1, 1)).leftJustified(53) + u"│"_s
            << u"│ Do you want to proceed?"_s.leftJustified(53) + u"│"_s
            << u"│ ❯ 1. Yes"_s.leftJustified(53) + u"│"_s << u"│   2. No (esc)"_s.leftJustified(53) + u"│"_s
            << u"╰"_s + box + u"╯"_s;
    const QString rule(118, u'─');
    out << QString() << rule << u"> "_s << rule
        << u"  ⏵⏵ accept edits on (shift+tab to cycle)"_s + QString(40, u' ') + u"◯ IDE disconnected"_s;
    return out.join(u'\n');
}

void HomeStub::_install_file_handlers()
{
    // The request's `path` in the work folder of the employee it names.
    const auto locate = [this](const QJsonObject& req, const Session& session, QString* abs, QString* rel,
                               QString* error, QString* code) {
        // The order matters: `_reach` decides whether this session may deal with the employee at
        // all, and when it gives a negative result the disk is not touched.
        return _reach(req, session, false, error, code) >= 0 &&
               resolve(work_folder(req.value(u"name"_s).toString()), req.value(u"path"_s), abs, rel, error, code,
                       [this](const QString& ko, const QString& en) { return _say(ko, en); });
    };
    // `locate` is captured by copy because the local one is gone once this method returns. The
    // handlers also keep `this`, so they must not outlive the object.
    _handlers.insert(u"files.dir"_s, [this, locate](const QJsonObject& req, Session& session, QString* error,
                                            QString* code) {
        QString abs;
        QString rel;
        if (!locate(req, session, &abs, &rel, error, code))
            return QJsonObject();
        if (!QFileInfo(abs).isDir()) {
            *error = _say(u"폴더가 아니에요: %1"_s.arg(rel), u"not a folder: %1"_s.arg(rel));
            *code = u"bad_request"_s;
            return QJsonObject();
        }
        // Symbolic links are left out, like the hidden files of the stand-in's own.
        const QFileInfoList found =
            QDir(abs).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                    QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
        QJsonArray entries;
        for (const QFileInfo& info : found) {
            // Folders sort first, so a cut drops files before folders. `truncated` compares the
            // full count, so exactly MAX_ENTRIES entries still counts as complete.
            if (entries.size() == MAX_ENTRIES)
                break;
            entries.append(entry_of(info));
        }
        return QJsonObject{{u"path"_s, rel}, {u"entries"_s, entries}, {u"truncated"_s, found.size() > MAX_ENTRIES}};
    });

    _handlers.insert(u"files.read"_s, [this, locate](const QJsonObject& req, Session& session, QString* error,
                                                   QString* code) {
        QString abs;
        QString rel;
        if (!locate(req, session, &abs, &rel, error, code))
            return QJsonObject();
        const QFileInfo info(abs);
        QFile f(abs);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
            *error = _say(u"읽을 수 있는 파일이 아니에요: %1"_s.arg(rel), u"not a file that can be read: %1"_s.arg(rel));
            *code = u"bad_request"_s;
            return QJsonObject();
        }
        QJsonObject out{{u"size"_s, info.size()}, {u"mtime"_s, double(info.lastModified().toMSecsSinceEpoch())}};
        // The type comes from the last suffix alone, in any case: "A.PNG" is image/png. An unknown
        // suffix gives an empty string and falls through to the text check.
        const QString mime = PICTURE_MIME.value(info.suffix().toLower());
        if (!mime.isEmpty()) {
            out.insert(u"kind"_s, u"image"_s);
            out.insert(u"mime"_s, mime);
            // A picture over the limit is described with its size and type but without its bytes;
            // `large` tells the client why.
            if (info.size() > MAX_INLINE_PICTURE)
                out.insert(u"large"_s, true);
            else
                out.insert(u"base64"_s, QString::fromLatin1(f.readAll().toBase64()));
            return out;
        }
        QString text;
        // At most MAX_TEXT_BYTES are read, however big the file is. `truncated` is judged by the
        // size on disk, and content that is not text is answered as `other` without any of it.
        if (text_of(f.read(MAX_TEXT_BYTES), &text)) {
            out.insert(u"kind"_s, u"text"_s);
            out.insert(u"text"_s, text);
            out.insert(u"truncated"_s, info.size() > MAX_TEXT_BYTES);
        } else {
            out.insert(u"kind"_s, u"other"_s);
        }
        return out;
    });

    _handlers.insert(u"capture"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        // Watching an employee's screen is an executive's only with the permission for it.
        if (_role_of(session) == u"exec"_s && !session.me.value(u"perms"_s).toArray().contains(u"terminal"_s)) {
            *error = u"watching screens needs the terminal permission"_s;
            *code = u"forbidden"_s;
            return QJsonObject();
        }
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return QJsonObject();
        const QJsonValue lines_value = req.value(u"lines"_s);
        // An absent `lines` means the default, while null, a text or any other non-number becomes
        // -1 and fails the range test.
        const double lines = lines_value.isUndefined() ? DEFAULT_LINES : lines_value.toDouble(-1);
        // 2.5 is refused because it differs from its floor. Passing this test also keeps the later
        // conversion to int in range.
        if (!(lines >= 1 && lines <= MAX_LINES) || lines != std::floor(lines)) {
            *error = _say(u"`lines`는 1부터 %1까지의 정수여야 해요"_s.arg(MAX_LINES), u"`lines` must be a whole number from 1 to %1"_s.arg(MAX_LINES));
            *code = u"bad_request"_s;
            return QJsonObject();
        }
        const QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        if (e.value(u"state"_s).toString() == u"offline"_s || e.value(u"fired"_s).toBool()) {
            *error = _say(u"직원의 터미널 세션이 없습니다"_s, u"The employee has no terminal session"_s);
            *code = u"no_session"_s;
            return QJsonObject();
        }
        // The first capture of a name creates its counter at 0. It moves only while the employee
        // works, so other states show the same steps each time, and a first working capture has n
        // = 1 and shows four steps.
        int& n = _captures[name];
        if (e.value(u"state"_s).toString() == u"working"_s)
            ++n;
        QStringList screen = _terminal_screen(e, n).split(u'\n');
        // The end of the screen is kept, as in a real terminal: `lines` = 5 leaves just the
        // closing block of a blank line, the prompt between two rules and the hint.
        if (screen.size() > lines)
            screen = screen.mid(screen.size() - int(lines));
        return QJsonObject{{u"text"_s, screen.join(u'\n')}};
    });
}
