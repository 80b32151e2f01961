#pragma once

#include "laptop/boss_app.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

class Clock;
class QHBoxLayout;
class QScrollArea;
class QTimer;
class WorkCard;

// The work board: one team's works at a time, laid out in four columns (the kanban) or along the team's
// flow of work (the flow tab), with a detail page per work. Everything it shows comes from the last
// `board.get` snapshot; the 30 s tick only moves the time texts.
class BoardApp : public BossApp {
    Q_OBJECT

public:
    explicit BoardApp(BossLaptop* host, QWidget* parent = nullptr);
    ~BoardApp() override;

    // The kanban's columns in order, and what each one is called and drawn in; an unknown column has
    // empty names and an invalid colour.
    static const QStringList COLUMNS;
    [[nodiscard]] static QString col_name(const QString& col);
    [[nodiscard]] static QString col_short(const QString& col);
    [[nodiscard]] static QString col_help(const QString& col);
    [[nodiscard]] static QString col_empty(const QString& col);
    [[nodiscard]] static QColor col_color(const QString& col);
    // A line colour of the column: the column's colour, C_DIM for an unknown column.
    [[nodiscard]] static QColor col_ink(const QString& col);

    static constexpr int TICK_MS = 30000;
    // How far a press must move sideways to be a column swipe, and how long after one a card tap is void.
    static constexpr double SWIPE_DX = 70.0;
    static constexpr double SWIPE_QUIET_S = 0.35;

    void opened() override;
    void refresh() override;
    bool back() override;
    void on_board(const QJsonArray& teams) override;
    // Draws everything from the last snapshot.
    void _render();
    // Moves the time texts of what is drawn, without building anything anew.
    void _tick();
    // Time source for the clock offset, the time texts and the swipe's quiet time (tests drive it).
    void set_clock(const Clock* clock);

    // --- time texts and shortening ---
    // Unix seconds of an ISO time read as UTC from its first 19 characters; 0 for a shorter text.
    [[nodiscard]] static qint64 _unix(const QString& ts);
    // Seconds since `ts` on the server's clock, never below 0 (0 for a time that reads as 0).
    [[nodiscard]] qint64 _elapsed(const QString& ts) const;
    [[nodiscard]] QString _ago(const QString& ts) const;
    [[nodiscard]] QString _since(const QString& ts) const;
    [[nodiscard]] qint64 _elapsed_since(qint64 at) const;
    [[nodiscard]] static QString _ago_of(qint64 secs);
    [[nodiscard]] static QString _since_of(qint64 secs);
    [[nodiscard]] static QString _short(const QString& t, int n);

    // The column a swipe by (dx, dy) leads to from `col`; `col` itself when it is no swipe, when it
    // would go past an end, or when no column is chosen.
    [[nodiscard]] static QString _swipe_to(const QString& col, double dx, double dy);
    // The works of one column in their kanban order.
    [[nodiscard]] static QJsonArray _column_works(const QJsonArray& works, const QString& col);
    // The made-up snapshot of a debug build (OFFICE_FAKE_BOARD): see the fixture's rules in the source.
    [[nodiscard]] static QJsonObject _fake_board(const QJsonArray& stages, const QJsonArray& members,
                                                 const QString& team, const QDateTime& now);

    // The team's pipeline stages; none for a team with a lead.
    [[nodiscard]] static QJsonArray _stages_of(const QJsonObject& team);

    // View state (reachable by the debug hooks).
    QString _team;
    QString _tab = QStringLiteral("kanban");
    QString _col;
    QJsonObject _board;
    qint64 _clock_off = 0;
    QString _detail;
    QString _pick;
    bool _loading = false;
    bool _again = false;
    double _swiped_at = -1e9;

    [[nodiscard]] QWidget* body() const { return _body; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    [[nodiscard]] QJsonArray _stages() const;
    [[nodiscard]] QString _stage_title(const QString& id) const;
    [[nodiscard]] QString _owner_name(const QString& owner) const;
    [[nodiscard]] QJsonArray _works() const;
    [[nodiscard]] double _now_s() const;
    void _select_team(const QString& name);
    void _reset_view();
    void _render_kanban();
    void _render_flow();
    void _render_detail();
    WorkCard* _work_card(QWidget* parent, const QJsonObject& w);
    void _fill_card(WorkCard* card, const QJsonObject& w) const;
    void _steps_section(const QJsonObject& w);
    [[nodiscard]] QString _steps_line(const QJsonObject& step) const;
    void _note(QVBoxLayout* column, const QString& text);
    [[nodiscard]] QVBoxLayout* _column() const;
    // A label whose text follows the clock: `make` is called again on every tick.
    QLabel* _timed(QWidget* parent, std::function<QString()> make, int size, const QColor& color);

    // Flow view.
    void _flow_pipeline(const QJsonArray& stages, const QJsonObject* picked);
    void _flow_by_lead(const QString& lead, const QJsonObject* picked);
    void _flow_without_pipeline(const QJsonObject* picked);
    void _lead_tree(const QJsonObject& w, const QString& lead);
    QWidget* _stage_box(const QJsonObject& s, const QJsonArray& here, bool passed, bool current,
                        const QString& pick_col, bool waits, bool compact);
    QWidget* _connector(const QString& text, bool arrow);
    void _add(QWidget* w);

    void _close_work(const QString& id);

    const Clock* _clock = nullptr;
    QTimer* _timer = nullptr;
    QScrollArea* _team_strip = nullptr;
    QHBoxLayout* _team_row = nullptr;
    QWidget* _tab_bar = nullptr;
    QHBoxLayout* _tab_row = nullptr;
    QWidget* _col_bar = nullptr;
    QHBoxLayout* _col_row = nullptr;
    QString _held_notice; // a failure to show once the reload that follows it has answered
    int _serial = 0;
    // What follows the clock: the cards and labels of the last redraw with their texts' makers.
    struct Timed {
        QPointer<QLabel> label;
        std::function<QString()> make;
    };
    QList<Timed> _timed_labels;
    // The cards of the last redraw with their works, the times their texts count from, and those texts.
    struct Card {
        QPointer<WorkCard> card;
        QJsonObject work;
        QList<QPair<QString, qint64>> times; // (column, Unix time) of the work or each lane
        QString shown;                       // the time texts as last drawn
    };
    QList<Card> _cards;
    [[nodiscard]] QString _times_text(const QList<QPair<QString, qint64>>& times) const;
    QHash<QString, QString> _titles; // stage id → title of the selected team, refreshed by each redraw
    // Swipe tracking.
    bool _tracking = false;
    QPointF _press_at;
};
