// The work board with a big team: 300 works of 20 steps each in one column. Reports how long opening
// the board takes to its first painted frame, against the same number of plain label cards in a scroll
// area measured in the same run, and the slowest frame of the 30 s tick (which only moves the times).
#include "apps/board/board_app.h"
#include "apps/boss_apps.h"
#include "core/clock.h"
#include "laptop/boss_laptop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
constexpr int WORKS = 300;
constexpr int STEPS = 20;
constexpr int ROUNDS = 5;
constexpr int TICKS = 20;

QJsonObject big_snapshot() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto ago = [&now](int s) -> QString { return now.addSecs(-s).toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u'Z'; };
    QJsonArray works;
    for (int i = 0; i < WORKS; ++i) {
        QJsonArray steps;
        for (int k = 0; k < STEPS; ++k)
            steps.append(QJsonObject{{u"id"_s, u"c%1-%2"_s.arg(i).arg(k)}, {u"kind"_s, u"step"_s}, {u"from"_s, u"alice"_s},
                                     {u"to"_s, u"bob"_s}, {u"status"_s, u"done"_s}, {u"at"_s, ago(3600 - k)},
                                     {u"done"_s, u"단계 %1을 마쳤어요"_s.arg(k)}, {u"stage"_s, u"s1"_s}, {u"toStage"_s, u"s2"_s}});
        works.append(QJsonObject{{u"id"_s, u"w%1"_s.arg(i)},
                                 {u"title"_s, u"업무 %1: 신규 가입 화면과 결제 흐름 정리"_s.arg(i)},
                                 {u"column"_s, u"doing"_s},
                                 {u"who"_s, i % 2 ? u"alice"_s : u"bob"_s},
                                 {u"since"_s, ago(60 * (i + 1))},
                                 {u"stage"_s, u"s1"_s},
                                 {u"note"_s, u"초안을 다듬고 있어요. 오늘 안에 넘길게요."_s},
                                 {u"steps"_s, steps}});
    }
    return {{u"team"_s, u"big"_s}, {u"works"_s, works}, {u"now"_s, ago(0)}};
}

// Runs what the change left to do (layouts, shows, deferred deletes) and paints the window once.
void settle(QWidget* window) {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    window->repaint();
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QJsonObject snap = big_snapshot();
    const QJsonArray team{QJsonObject{
        {u"name"_s, u"big"_s},
        {u"members"_s, QJsonArray{u"alice"_s, u"bob"_s}},
        {u"pipeline"_s, QJsonObject{{u"stages"_s, QJsonArray{QJsonObject{{u"id"_s, u"s1"_s}, {u"owner"_s, u"alice"_s}, {u"title"_s, u"기획"_s}},
                                                            QJsonObject{{u"id"_s, u"s2"_s}, {u"owner"_s, u"bob"_s}, {u"title"_s, u"구현"_s}}}}}}}};

    QList<double> board_ms;
    QList<double> plain_ms;
    double tick_max = 0;      // the tick and the frame it paints
    double tick_only_max = 0; // the tick alone
    double paint_max = 0;     // a whole repaint of the same window, for comparison
    for (int round = 0; round < ROUNDS; ++round) {
        // The board: the snapshot arrives, the board draws it and the window paints.
        {
            BossLaptop laptop;
            BossApps::install(&laptop);
            laptop.resize(800, 600);
            laptop.open({}, team);
            laptop.show();
            laptop.open_app(u"board"_s);
            auto* board = qobject_cast<BoardApp*>(laptop.app_widget(u"board"_s));
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            board->_board = snap;
            board->_col = u"doing"_s;
            board->_render();
            settle(&laptop);
            board_ms.append(double(t.nsecsElapsed()) / 1e6);
            // Each tick comes a minute later, so that every time text on screen moves on; the frame
            // paints what the tick changed.
            FakeClock clock;
            board->set_clock(&clock);
            for (int k = 0; k < TICKS; ++k) {
                clock.advance(60 * 1000);
                QElapsedTimer f;
                f.start();
                board->_tick();
                tick_only_max = std::max(tick_only_max, double(f.nsecsElapsed()) / 1e6);
                QApplication::processEvents();
                tick_max = std::max(tick_max, double(f.nsecsElapsed()) / 1e6);
            }
            board->set_clock(nullptr);
            for (int k = 0; k < TICKS; ++k) {
                QElapsedTimer f;
                f.start();
                laptop.repaint();
                paint_max = std::max(paint_max, double(f.nsecsElapsed()) / 1e6);
            }
        }
        // The baseline: as many plain label cards in a scroll area.
        {
            QWidget window;
            window.resize(800, 600);
            auto* box = new QVBoxLayout(&window);
            auto* scroll = new QScrollArea(&window);
            scroll->setWidgetResizable(true);
            box->addWidget(scroll);
            window.show();
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            for (const QJsonValue& v : snap.value(u"works"_s).toArray()) {
                const QJsonObject w = v.toObject();
                auto* card = new QLabel(w.value(u"title"_s).toString() + u"\nalice · 기획 · 5분째\n"_s + w.value(u"note"_s).toString());
                card->setTextFormat(Qt::PlainText);
                card->setWordWrap(true);
                card->setMinimumHeight(64);
                column->addWidget(card);
            }
            scroll->setWidget(body);
            settle(&window);
            plain_ms.append(double(t.nsecsElapsed()) / 1e6);
        }
    }
    const double b = median(board_ms);
    const double p = median(plain_ms);
    std::printf("board snapshot drawn to first frame, %d works x %d steps: %.1f ms (median of %d)\n", WORKS, STEPS, b, ROUNDS);
    std::printf("plain label cards, same count:            %.1f ms\n", p);
    std::printf("ratio board / plain:                      %.2f (aim: at most 1.5)\n", b / p);
    std::printf("slowest 30 s tick frame:                  %.2f ms (aim: at most 16.7)\n", tick_max);
    std::printf("  of which the tick itself:               %.2f ms\n", tick_only_max);
    std::printf("whole repaint of the window, no tick:     %.2f ms\n", paint_max);
    return 0;
}
