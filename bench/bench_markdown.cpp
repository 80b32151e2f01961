// Markdown to what a bubble or the viewer shows.
//
// First 120 agents' replies of realistic Markdown (headings, lists, code blocks, tables, links, file
// paths, Korean and English), one conversion per reply as the conversation makes them. Prints the
// throughput in MB/s of the Markdown's UTF-8 bytes for
//   ours:          markdown_to_bbcode (file links on)
//   ours + doc:    the same built into a QTextDocument (RichText::fill)
//   qt markdown:   QTextDocument::setMarkdown on the same text
// with the ratios against Qt's, all in the same run.
//
// Then real Markdown files: the README and manual files that the system's packages install under
// /usr/share/doc (read at run time, up to FILES of them spread over the sorted list, each at most the
// viewer's TEXT_MAX bytes), each made into a document laid out at the viewer's width as the viewer
// shows it, ours (markdown_to_bbcode + RichText::fill + layout) against QTextDocument::setMarkdown and
// the same layout; the goal is at most half of Qt's time. The layout's own share is printed too: it is
// Qt's layout of our document, which no faster building of the document takes away. Without such
// files this part is skipped.
//
// Last, the time of a few hostile lines of 100,000 characters each (brackets, backticks, asterisks,
// folders without a file) through ours.
#include "work/chat/rich_text.h"
#include "work/viewer/markdown.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 RUN_MS = 2000;
constexpr int REPLIES = 120;

QString reply(int n) {
    QString md;
    md += u"## 작업 보고 %1: 로그인 화면\n\n"_s.arg(n);
    md += u"`src/login.html`을 고쳤습니다. **중요한** 변경은 세 가지이고, 나머지는 *사소한* 정리입니다.\n"_s
          u"I also updated docs/login.md and the tests in tests/login_test.py:42 — see "
          u"[the design notes](https://example.com/design/login?rev=%1) and https://github.com/example/app/pull/%1.\n\n"_s
              .arg(n);
    md += u"- [x] 비밀번호 입력란의 `autocomplete` 속성\n"_s
          u"- [ ] 오류 메시지 번역 (src/i18n/ko.json)\n"_s
          u"  - 하위 항목: ~~예전 문구~~ 새 문구\n"_s
          u"1. 빌드: `npm run build`\n"_s
          u"2) 배포 전에 staging에서 확인\n\n"_s;
    if (n % 2 == 0) {
        md += u"```js\n"_s
              u"export function validate(form) {\n"_s
              u"  const email = form.email.trim();\n"_s
              u"  if (!/^[^@]+@[^@]+$/.test(email)) return { ok: false, error: '이메일 형식이 아닙니다' };\n"_s
              u"  return { ok: true, items: [1, 2, 3].map((x) => x * 2) };\n"_s
              u"}\n"_s
              u"```\n\n"_s;
    }
    if (n % 3 == 0) {
        md += u"| 파일 | 변경 | 비고 |\n"_s
              u"|---|:---:|---|\n"_s
              u"| src/login.html | +42 −7 | 폼 구조 |\n"_s
              u"| src/login.css | +12 | **다크 모드** |\n"_s
              u"| tests/login_test.py | +30 | `pytest -k login` |\n\n"_s;
    }
    md += u"> 참고: 서버 쪽 변경은 없습니다.\n\n---\n"_s
          u"Next I'll look at https://example.com/issues/%1, unless you want something else first.\n"_s.arg(n);
    return md;
}

// Runs `fn` over all replies for about RUN_MS; MB/s of `bytes` per pass.
double mb_per_s(const std::function<void()>& pass, qint64 bytes) {
    pass(); // warm up: regular expressions compiled, fonts found
    QElapsedTimer t;
    t.start();
    int passes = 0;
    while (t.elapsed() < RUN_MS) {
        pass();
        ++passes;
    }
    return double(bytes) * passes / (t.nsecsElapsed() / 1.0e9) / 1.0e6;
}

qint64 sink = 0; // keeps the results alive

constexpr int FILES = 40;
constexpr int ROUNDS = 9;
constexpr qint64 TEXT_MAX = 256 * 1024;
constexpr qreal VIEW_WIDTH = 700;
const QString DOC_ROOT = u"/usr/share/doc"_s;

// The Markdown files found, sorted by path, FILES of them taken at even steps.
QStringList markdown_files() {
    QStringList found;
    QDirIterator it(DOC_ROOT, {u"*.md"_s, u"*.markdown"_s}, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink() && info.size() > 0 && info.size() <= TEXT_MAX)
            found << info.filePath();
    }
    std::sort(found.begin(), found.end());
    if (found.size() <= FILES)
        return found;
    QStringList picked;
    for (int i = 0; i < FILES; ++i)
        picked << found.at(qsizetype(i) * found.size() / FILES);
    return picked;
}

// A document set up as the viewer's label sets up its own.
void set_up(QTextDocument& doc) {
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    QFont normal = QGuiApplication::font();
    normal.setPixelSize(15);
    doc.setDefaultFont(normal);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
}

void lay_out(QTextDocument& doc) {
    doc.setTextWidth(VIEW_WIDTH);
    sink += qint64(doc.size().height());
}

void real_files() {
    const QStringList paths = markdown_files();
    QStringList texts;
    qint64 bytes = 0;
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = f.read(TEXT_MAX);
        bytes += data.size();
        texts << QString::fromUtf8(data);
    }
    if (texts.isEmpty()) {
        std::printf("real files: no Markdown file under %s, skipped\n", qPrintable(DOC_ROOT));
        return;
    }
    std::printf("real files: %d Markdown files under %s, %.1f KB, laid out at %.0f px\n", int(texts.size()),
                qPrintable(DOC_ROOT), bytes / 1024.0, VIEW_WIDTH);
    RichText::Style style;
    style.bold_families = {QGuiApplication::font().family()};
    style.code_px = 13;
    style.link = QColor(0x9c, 0xc9, 0xff);

    // One pass over the files: our markup alone, or into documents, ours or Qt's, laid out or not.
    const auto markup = [&texts] {
        for (const QString& md : texts)
            sink += Markdown::markdown_to_bbcode(md).size();
    };
    const auto documents = [&](bool qt, bool laid_out) {
        return [&texts, &style, qt, laid_out] {
            for (const QString& md : texts) {
                QTextDocument doc;
                set_up(doc);
                if (qt)
                    doc.setMarkdown(md);
                else
                    RichText::fill(doc, Markdown::markdown_to_bbcode(md), style);
                if (laid_out)
                    lay_out(doc);
                else
                    sink += doc.characterCount();
            }
        };
    };
    const std::function<void()> passes[] = {markup, documents(false, false), documents(false, true),
                                            documents(true, false), documents(true, true)};
    // The passes take turns, round after round, so that a change in the machine's load meets them
    // all alike; each figure is the median of its rounds.
    QList<double> ms[std::size(passes)];
    for (const auto& pass : passes)
        pass(); // warm up
    for (int round = 0; round < ROUNDS; ++round) {
        for (size_t p = 0; p < std::size(passes); ++p) {
            QElapsedTimer t;
            t.start();
            passes[p]();
            ms[p].append(t.nsecsElapsed() / 1.0e6);
        }
    }
    double median[std::size(passes)];
    for (size_t p = 0; p < std::size(passes); ++p) {
        std::sort(ms[p].begin(), ms[p].end());
        median[p] = ms[p].at(ms[p].size() / 2);
    }
    const double qt_built = median[3];
    const double qt = median[4];
    std::printf("  (median of %d rounds, each pass over all the files)\n", ROUNDS);
    std::printf("  ours, markup only                 %8.1f ms   %.2f of Qt's time (setMarkdown + layout)\n", median[0], median[0] / qt);
    std::printf("  ours, markup + document           %8.1f ms   %.2f of Qt's time without layout\n", median[1], median[1] / qt_built);
    std::printf("  ours, markup + document + layout  %8.1f ms   %.2f of Qt's time (goal: at most 0.50)\n", median[2], median[2] / qt);
    std::printf("    of which the layout alone       %8.1f ms   %.2f of Qt's time\n", median[2] - median[1],
                (median[2] - median[1]) / qt);
    std::printf("  Qt, setMarkdown                   %8.1f ms\n", qt_built);
    std::printf("  Qt, setMarkdown + layout          %8.1f ms\n", qt);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList replies;
    qint64 bytes = 0;
    for (int i = 0; i < REPLIES; ++i) {
        replies << reply(i);
        bytes += replies.back().toUtf8().size();
    }
    std::printf("%d replies, %.1f KB of Markdown (UTF-8)\n", REPLIES, bytes / 1024.0);

    const double ours = mb_per_s(
        [&] {
            for (const QString& md : replies)
                sink += Markdown::markdown_to_bbcode(md, true).size();
        },
        bytes);
    const double ours_doc = mb_per_s(
        [&] {
            for (const QString& md : replies) {
                QTextDocument doc;
                RichText::fill(doc, Markdown::markdown_to_bbcode(md, true));
                sink += doc.characterCount();
            }
        },
        bytes);
    const double qt = mb_per_s(
        [&] {
            for (const QString& md : replies) {
                QTextDocument doc;
                doc.setMarkdown(md);
                sink += doc.characterCount();
            }
        },
        bytes);
    std::printf("ours (markup)             %8.2f MB/s   %.2f x Qt's setMarkdown\n", ours, ours / qt);
    std::printf("ours + QTextDocument      %8.2f MB/s   %.2f x Qt's setMarkdown\n", ours_doc, ours_doc / qt);
    std::printf("QTextDocument::setMarkdown %7.2f MB/s\n", qt);

    real_files();

    const int big = 100'000;
    const struct {
        const char* name;
        QString line;
    } hostile[] = {
        {"brackets", QString(big, u'[')},
        {"bracket pairs without (", QString(big / 2, u'[') + QString(big / 2, u']')},
        {"links without )", (u"[a]("_s).repeated(big / 4)},
        {"backticks", QString(big, u'`')},
        {"asterisks and words", (u"*a "_s).repeated(big / 3)},
        {"folders without a file", (u"a/"_s).repeated(big / 2)},
        {"address of 100,000", u"https://"_s + QString(big, u'a')},
    };
    for (const auto& h : hostile) {
        QElapsedTimer t;
        t.start();
        QTextDocument doc;
        RichText::fill(doc, Markdown::markdown_to_bbcode(h.line, true));
        sink += doc.characterCount();
        std::printf("hostile line, %-24s %8.2f ms\n", h.name, t.nsecsElapsed() / 1.0e6);
    }
    return sink == 0 ? 1 : 0;
}
