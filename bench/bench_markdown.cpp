// Agents' replies from Markdown to what a bubble shows: 120 replies of realistic Markdown (headings,
// lists, code blocks, tables, links, file paths, Korean and English), one conversion per reply as the
// conversation makes them. Prints the throughput in MB/s of the Markdown's UTF-8 bytes for
//   ours:          markdown_to_bbcode (file links on) + RichText::to_html
//   ours + doc:    the same + QTextDocument::setHtml
//   qt markdown:   QTextDocument::setMarkdown on the same text
// with the ratios against Qt's, all in the same run; then the time of a few hostile lines of 100,000
// characters each (brackets, backticks, asterisks, folders without a file) through ours.
#include "work/chat/rich_text.h"
#include "work/viewer/markdown.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>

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
                sink += RichText::to_html(Markdown::markdown_to_bbcode(md, true)).size();
        },
        bytes);
    const double ours_doc = mb_per_s(
        [&] {
            for (const QString& md : replies) {
                QTextDocument doc;
                doc.setHtml(RichText::to_html(Markdown::markdown_to_bbcode(md, true)));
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
    std::printf("ours (markup + html)      %8.2f MB/s   %.2f x Qt's setMarkdown\n", ours, ours / qt);
    std::printf("ours + QTextDocument      %8.2f MB/s   %.2f x Qt's setMarkdown\n", ours_doc, ours_doc / qt);
    std::printf("QTextDocument::setMarkdown %7.2f MB/s\n", qt);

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
        sink += RichText::to_html(Markdown::markdown_to_bbcode(h.line, true)).size();
        std::printf("hostile line, %-24s %8.2f ms\n", h.name, t.nsecsElapsed() / 1.0e6);
    }
    return sink == 0 ? 1 : 0;
}
