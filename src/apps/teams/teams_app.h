#pragma once

#include "apps/teams/flow_edit.h"
#include "laptop/boss_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class DragCard;
class ElidedLabel;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

// The laptop's teams app: the floor's teams as cards, a new team in a project folder, a team's detail
// (its way of working: a lead who splits the goals, or a saved flow of stages; its project and members)
// and a reset of its flow work; and the flow editor (teams_flow.cpp) with its stage page. It keeps no
// team data: it draws from the host's team and employee records, and every change is a request to the
// home PC whose outcome comes back with the next roster update (`refresh`).
class TeamsApp : public BossApp {
    Q_OBJECT

public:
    static const QColor C_APP; // the office-app marks
    static constexpr int MAX_NAME = 64; // the longest team name

    explicit TeamsApp(BossLaptop* host, QWidget* parent = nullptr);

    // Every opening: unsaved flow edits are given up, the notice cleared, the list shown.
    void opened() override;
    // A roster update: redraws the page (keeping the scroll position), except the flow editor's pages,
    // which keep their working copy. The new-team and reset pages keep what the boss typed and chose.
    void refresh() override;
    bool back() override;
    void show_page(const QString& page, bool keep_scroll = false);

    // Why a team name cannot be used ("" when it can): the rule the home PC applies too.
    [[nodiscard]] static QString name_problem(const QString& name);

    // The pages and their state; public for the debug hooks and the tests.
    QString _page = QStringLiteral("list");
    QString _team;
    QStringList _projects; // the full paths behind the project picker, after its first item
    bool _dirty = false;
    QJsonArray _stages; // the flow editor's working copy
    int _stage_i = 0;
    int _seq = 0; // counts new stage ids, across teams and openings
    QList<DragCard*> _cards;
    int _drag_i = -1;
    int _drag_to = -1;
    int _drag_y = 0;
    int _drag_lock = 0;
    QPointer<QFrame> _ghost;

    // Requests `type`; the notice shows "..." and then `ok` or the failure; `then` runs on success only.
    void _call(const QString& type, const QJsonObject& args, const QString& ok, std::function<void()> then = {});
    [[nodiscard]] static QString _app_name(const QJsonObject& team);
    [[nodiscard]] QList<FlowEdit::Member> _members() const;
    [[nodiscard]] QString _owner_name(const QString& owner) const;

    // The flow editor.
    void _load_stages(const QJsonObject& team);
    void _reorder(int from, int to);
    void _move(int i, int d);
    void _save_flow();
    [[nodiscard]] int _index_of(const QString& id) const { return FlowEdit::index_of(_stages, id); }
    [[nodiscard]] QString _new_id() { return FlowEdit::new_id(_stages, &_seq); }
    // The drag of the flow page, from the cards' signals and the frame timer.
    void _drag_start(int i, int gy);
    void _drag_move(int gy);
    void _drag_drop(int gy);
    void _drag_frame();
    [[nodiscard]] QScrollArea* scroll_area() const { return _scroll; }
    [[nodiscard]] QWidget* body() const { return _body; }
    [[nodiscard]] QLabel* notice() const { return _msg; }
    [[nodiscard]] QLabel* help() const { return _help; }
    [[nodiscard]] QString title() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets a pill button shrink below its text, which is then cut with an ellipsis to the width it gets
    // (the whole text becomes its tooltip): a narrow screen keeps every button inside the view.
    void _fit(QPushButton* b);
    void _set_btn_text(QPushButton* b, const QString& text);
    void _elide(QPushButton* b);
    // A row of buttons that stacks them once it is too narrow to show their texts side by side.
    void _wrap_row(QWidget* row);
    void _wrap(QWidget* row);
    void _build_frame();
    void _set_title(const QString& text, const QString& help);
    void _add(QWidget* w);
    QVBoxLayout* _sec(const QString& title);
    QWidget* _parent_of(QVBoxLayout* column) const;

    void _draw_list();
    QWidget* _team_card(const QJsonObject& team);
    void _draw_new();
    void _draw_detail();
    void _member_row(QVBoxLayout* column, const QJsonObject& team, const QString& name);
    void _flow_summary(QVBoxLayout* column, const QJsonArray& stages);
    void _draw_reset();
    void _draw_flow();
    QWidget* _stage_card(int i);
    void _draw_stage();
    void _end_drag();
    void _add_stage();
    void _fill_from_members();

    QLabel* _num_badge(QWidget* parent, int n, bool boss);
    QPushButton* _primary(QWidget* parent, const QString& text, std::function<void()> action);
    QPushButton* _secondary(QWidget* parent, const QString& text, std::function<void()> action);
    QPushButton* _danger(QWidget* parent, const QString& text, std::function<void()> action);
    QPushButton* _toggle(QWidget* parent, const QString& text, bool on, std::function<void()> action);
    void _empty(const QString& text);

    QPushButton* _back_btn = nullptr;
    ElidedLabel* _title = nullptr;
    QHBoxLayout* _actions = nullptr;
    QLabel* _help = nullptr;
    QTimer* _drag_timer = nullptr;
    qint64 _drag_tick = 0;
    int _restore_serial = 0;
    // The inputs of the new-team and reset pages, which a roster update leaves as they are.
    QPointer<QComboBox> _project_pick;
    QPointer<QComboBox> _start_pick;
    QPointer<QWidget> _first_card; // the reset page's "첫 지시" section
    QPointer<QPushButton> _reset_btn;
    void _fill_start_pick();
    void _start_changed();
};
