// The work window's conversation with 120 messages, offscreen at 900 × 1000: from set_items to the
// first picture of the view scrolled to its end (the rows the reader sees built, rich text made and laid
// out, bubbles sized, the visible part painted after one turn of the event loop), and on to the last of
// the older rows, which the view starts a frame's time (16 ms) later and builds on the following turns
// (each turn followed by a frame): that second figure is wall time, idle start included. The
// employee's replies are the markup the Markdown renderer writes for realistic answers: headings, lists,
// code spans and blocks, tables, web and file links, Korean and English text. Prints both for the first
// round (fonts not yet warm) and the median, best and worst of the next rounds, the first frame against
// the goal of 30 ms, and the cost of giving the same items again (no row work).
#include "work/chat/chat_view.h"
#include "work/chat/rich_text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
constexpr int MESSAGES = 120;
constexpr int ROUNDS = 15;
constexpr double GOAL_MS = 30.0;

const QString CELL = QStringLiteral("[cell padding=4,3,8,3 bg=%1]%2[/cell]");
QString head(const QString& t) {
    return CELL.arg(QStringLiteral("#262c3a"), QStringLiteral("[b][color=#ffd966]%1[/color][/b]").arg(t));
}
QString body(int row, const QString& t) {
    return CELL.arg(row % 2 ? QStringLiteral("#20263a") : QStringLiteral("#1a1f2a"), t);
}
QString file_link(const QString& path) {
    return QStringLiteral("[url=file:%1][color=#9be39b]%1[/color][/url]").arg(path);
}
QString web_link(const QString& url, const QString& label) {
    return QStringLiteral("[url=%1][color=#7cc4ff]%2[/color][/url]").arg(url, label);
}
QString code_span(const QString& t) {
    return QStringLiteral("[bgcolor=#2a2f3a][code]%1[/code][/bgcolor]").arg(t);
}

QString reply(int i) {
    switch (i % 4) {
    case 0:
        return QStringLiteral("[font_size=21][b]로그인 화면 고치기 (%1)[/b][/font_size]\n").arg(i) +
               file_link(QStringLiteral("src/login.html")) + QStringLiteral("의 폼 검증을 다시 짰어요. 바뀐 곳:\n") +
               QStringLiteral("  • ") + file_link(QStringLiteral("src/login.js")) + QStringLiteral(": 비밀번호 칸에 ") +
               code_span(QStringLiteral("minlength")) + QStringLiteral(" 추가\n  • [b]오류 문구[/b]를 한국어로 바꿈\n") +
               QStringLiteral("  ☑ 테스트 통과\n  ☐ 모바일 화면 확인\n") +
               QStringLiteral("[bgcolor=#1b1e26][code]function check(form) {\n"
                              "  const pw = form.querySelector('input[lb]name=pw]');\n"
                              "  if (pw.value.length < 8) return false;\n"
                              "  return /[lb]0-9]/.test(pw.value) && pw.value !== form.id.value;\n"
                              "}[/code][/bgcolor]\n") +
               QStringLiteral("참고: ") +
               web_link(QStringLiteral("https://developer.mozilla.org/ko/docs/Web/HTML/Element/input"),
                        QStringLiteral("developer.mozilla.org/ko/docs/Web/HTML/Element/input"));
    case 1:
        return QStringLiteral("[font_size=18][b]측정 결과[/b][/font_size]\n[table=3]") + head(QStringLiteral("파일")) +
               head(QStringLiteral("줄 수")) + head(QStringLiteral("상태")) + body(1, file_link(QStringLiteral("src/app/main.cpp"))) +
               body(1, QStringLiteral("%1").arg(120 + i)) + body(1, QStringLiteral("[b]완료[/b]")) +
               body(2, file_link(QStringLiteral("src/app/server.py"))) + body(2, QStringLiteral("%1").arg(88 + i)) +
               body(2, QStringLiteral("[i]검토 중[/i]")) + body(3, file_link(QStringLiteral("docs/README.md"))) +
               body(3, QStringLiteral("42")) + body(3, QStringLiteral("[s]보류[/s] 진행")) +
               QStringLiteral("[/table]\n전체 빌드는 %1초 걸렸고 경고는 없습니다. The build took %1 s with no warnings.").arg(30 + i % 9);
    case 2:
        return QStringLiteral("네, 끝났어요. ") + code_span(QStringLiteral("npm test")) +
               QStringLiteral(" 가 모두 통과합니다 (%1개).").arg(200 + i);
    default:
        return QStringLiteral("[color=#aab3c5][i]요청하신 대로 API 문서를 정리했습니다.[/i][/color]\n") +
               QStringLiteral("  1. ") + code_span(QStringLiteral("GET /api/users")) + QStringLiteral(" — 사용자 목록\n") +
               QStringLiteral("  2. ") + code_span(QStringLiteral("POST /api/login")) + QStringLiteral(" — 로그인, [b]토큰[/b] 반환\n") +
               QStringLiteral("  3. 오류는 ") + code_span(QStringLiteral("{\"error\": \"...\"}")) + QStringLiteral(" 형식\n") +
               QStringLiteral("[color=#4a5266]────────────────────[/color]\n") +
               QStringLiteral("자세한 내용은 ") + file_link(QStringLiteral("docs/api.md")) + QStringLiteral("와 ") +
               web_link(QStringLiteral("https://example.com/guide/rest?lang=ko"), QStringLiteral("example.com/guide/rest?lang=ko")) +
               QStringLiteral(" 를 보세요. Let me know if the response format should change (%1).").arg(i);
    }
}

QString instruction(int i) {
    static const QStringList asks{
        QStringLiteral("로그인 화면 좀 고쳐 줘"), QStringLiteral("빌드 결과를 표로 정리해 줘"),
        QStringLiteral("테스트 돌려 보고 알려 줘"), QStringLiteral("API 문서 정리 부탁해. Keep it short, please.")};
    return asks.at(i % asks.size()) + QStringLiteral(" (%1)").arg(i);
}

// What the bubble shows without markup, as the work window gives it.
QString plain_of(QString bb) {
    static const QRegularExpression tag(QStringLiteral("\\[/?(b|i|s|code|url|color|bgcolor|font_size|table|cell)(=[^\\]]*| [^\\]]*)?\\]"));
    bb.remove(tag);
    return bb.replace(QStringLiteral("[lb]"), QStringLiteral("["));
}

QJsonArray conversation() {
    QJsonArray items;
    for (int i = 0; i < MESSAGES; ++i) {
        const bool mine = i % 2 == 0;
        const QString bb = mine ? instruction(i / 2) : reply(i / 2);
        QJsonObject o{{QStringLiteral("side"), mine ? QStringLiteral("me") : QStringLiteral("them")},
                      {QStringLiteral("bb"), bb},
                      {QStringLiteral("plain"), plain_of(bb)}};
        if (!mine)
            o.insert(QStringLiteral("caption"), QStringLiteral("오후 3:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
        items.append(o);
    }
    return items;
}

struct Times {
    double painted = 0; // set_items to the first picture of the end of the conversation
    double done = 0;    // set_items to the last of the older rows built, laid out and the view painted
};

// What the event loop does before the next frame: lay the new rows out, up to the scroll range; then the
// view follows its end and is painted into the window's backing store.
void frame(ChatView& view) {
    QScrollBar* bar = view.get_v_scroll_bar();
    QWidget* body = view.tail()->parentWidget();
    for (int turn = 0; turn < 20; ++turn) {
        const int before = body->height();
        QCoreApplication::processEvents();
        if (turn > 0 && body->height() == before && bar->maximum() > 0)
            break;
    }
    bar->setValue(bar->maximum());
    view.repaint();
}

Times show(ChatView& view, const QJsonArray& items) {
    QElapsedTimer t;
    t.start();
    view.set_items(items);
    frame(view);
    Times times;
    times.painted = t.nsecsElapsed() / 1.0e6;
    QScrollBar* bar = view.get_v_scroll_bar();
    const int first_max = bar->maximum();
    while (view.rows_to_come() > 0)
        frame(view);
    times.done = t.nsecsElapsed() / 1.0e6;

    if (first_max == 0 || !view.rows().last()->isVisible() || bar->value() != bar->maximum()) {
        std::fprintf(stderr, "the conversation did not show\n");
        std::exit(1);
    }
    return times;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Where a bubble's time goes, for every bubble of the conversation at once: the markup built into a
// document of its own, the same into a new ChatText, the document laid out at a bubble's width.
void parts(const QJsonArray& items) {
    QList<double> build, read, lay;
    for (int r = 0; r < ROUNDS; ++r) {
        QElapsedTimer t;
        t.start();
        for (const QJsonValue& v : items) {
            QTextDocument doc;
            RichText::fill(doc, v.toObject().value(QStringLiteral("bb")).toString());
        }
        build.append(t.nsecsElapsed() / 1.0e6);
        std::vector<std::unique_ptr<ChatText>> texts;
        t.restart();
        for (const QJsonValue& v : items) {
            texts.push_back(std::make_unique<ChatText>(ChatText::Look{Qt::white, Qt::blue, 15, QApplication::font(),
                                                                      QApplication::font(), QApplication::font()}));
            texts.back()->set_markup(v.toObject().value(QStringLiteral("bb")).toString());
        }
        read.append(t.nsecsElapsed() / 1.0e6);
        t.restart();
        for (const auto& text : texts)
            (void)text->heightForWidth(700);
        lay.append(t.nsecsElapsed() / 1.0e6);
    }
    std::printf("  every bubble's parts (median of %d rounds): markup built into a document %.1f ms, ChatText made "
                "and its markup built %.1f ms, laid out at 700 px %.1f ms\n",
                ROUNDS, median(build), median(read), median(lay));
}


} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QJsonArray items = conversation();
    qint64 bytes = 0;
    for (const QJsonValue& v : items)
        bytes += v.toObject().value(QStringLiteral("bb")).toString().toUtf8().size();

    Times first;
    QList<double> painted, done;
    double again = 0;
    for (int r = 0; r <= ROUNDS; ++r) {
        ChatView view;
        view.resize(900, 1000);
        view.show();
        QCoreApplication::processEvents();
        const Times times = show(view, items);
        if (r == 0) {
            first = times;
            again = show(view, items).painted;
        } else {
            painted.append(times.painted);
            done.append(times.done);
        }
    }
    std::printf("conversation of %d messages (%lld KB of markup), 900x1000 offscreen\n"
                "  set_items to the first painted frame: first round %.1f ms; next %d rounds: median %.1f ms, best %.1f ms, "
                "worst %.1f ms (goal %.0f ms)\n"
                "  set_items to every row built and painted: first round %.1f ms; next %d rounds: median %.1f ms, "
                "best %.1f ms, worst %.1f ms\n"
                "  the same items again: %.2f ms\n",
                MESSAGES, bytes / 1024, first.painted, int(painted.size()), median(painted),
                *std::min_element(painted.begin(), painted.end()), *std::max_element(painted.begin(), painted.end()),
                GOAL_MS, first.done, int(done.size()), median(done), *std::min_element(done.begin(), done.end()),
                *std::max_element(done.begin(), done.end()), again);
    parts(items);
    return 0;
}
