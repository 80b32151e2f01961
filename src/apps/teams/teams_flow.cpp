// TeamsApp: the flow editor. The "flow" page lists the working copy's stages as cards that can be tapped,
// dragged into another order, added, filled from the members or cleared; the "stage" page edits one
// stage. Every edit changes the working copy only; the save sends it whole with `team.pipeline`.
#include "apps/teams/drag_card.h"
#include "apps/teams/teams_app.h"

#include "core/clock.h"
#include "core/flow_util.h"
#include "core/haptics.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"
#include "laptop/elided_label.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString FLOW = QStringLiteral("flow");
const QString STAGE = QStringLiteral("stage");
const QString DETAIL = QStringLiteral("detail");
// Stored in a stage's `owner` field, the same field that otherwise holds a member's name. The card
// colours, the owner picker and the deliverable section branch on it.
const QString BOSS = QStringLiteral("boss");
// Auto-scroll while a drag holds the pointer near the list's top or bottom edge.
constexpr int EDGE = 40;
constexpr double EDGE_SPEED = 380.0; // px per second

// Channels and alpha run from 0 to 1, not 0 to 255 as in the integer QColor constructor used
// beside it.
QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

// Reads the ids of the stages that follow `s`. A missing or non-array `next` gives an empty list,
// which the pages show as the end of the flow.
QStringList next_of(const QJsonObject& s) {
    QStringList out;
    for (const QJsonValue& v : s.value(QStringLiteral("next")).toArray())
        out.append(v.toString());
    return out;
}
} // namespace

// Replaces the working copy with the team's saved flow, so edits not yet sent are dropped. With
// `_dirty` false the save button is drawn disabled.
void TeamsApp::_load_stages(const QJsonObject& team) {
    _stages = FlowEdit::load(team);
    _dirty = false;
}

// `to` is an index in the list, not a gap between cards; a drop converts its gap first. `_dirty`
// is set only when FlowEdit reports a change, so a move without effect does not enable the save
// button.
void TeamsApp::_reorder(int from, int to) {
    if (FlowEdit::reorder(_stages, from, to))
        _dirty = true;
}

// Moves a stage by `d` places from the stage page. A target outside the list is ignored.
void TeamsApp::_move(int i, int d) {
    const int j = i + d;
    if (j < 0 || j >= _stages.size())
        return;
    _reorder(i, j);
    // The page follows the stage to its new index. Moving index 2 up makes `_stage_i` 1, so the
    // redraw still edits the same stage, now titled as stage 2. Without this the page would switch
    // to its neighbour.
    _stage_i = j;
    show_page(STAGE, true);
}

// Sends the whole working copy or nothing: a stage without its work text stops the save and is
// named in the notice. `_dirty` is left alone until the request succeeds, so after a failure the
// edits can be saved again.
void TeamsApp::_save_flow() {
    int missing = -1;
    const QJsonArray stages = FlowEdit::payload(_stages, &missing);
    // Index 0 is a real stage, which is why "none missing" is -1. The notice adds 1 because stages
    // are numbered from 1 on screen.
    if (missing >= 0) {
        _say(tr("%1단계의 하는 일을 적어 주세요.").arg(missing + 1));
        return;
    }
    // An empty list is sent too: that is how a cleared flow is removed from the team, and only the
    // success text differs.
    _call(QStringLiteral("team.pipeline"), {{QStringLiteral("team"), _team}, {QStringLiteral("stages"), stages}},
          stages.isEmpty() ? tr("흐름을 지웠습니다. 직원이 팀원들의 맡은 일을 보고 넘길 곳을 정합니다.")
                           : tr("흐름을 저장했습니다. 다음 결정 카드부터 이 흐름으로 넘길 곳이 정해집니다."),
          [this] {
              _dirty = false;
              show_page(DETAIL);
          });
}

// ---------------------------------------------------------------------------------------------
// Flow page

void TeamsApp::_draw_flow() {
    _set_title(tr("일의 흐름 · %1").arg(PeerText::cut(_team)),
               tr("단계를 누르면 담당·하는 일·다음 단계를 고칩니다.\n단계를 길게 누른 채 끌면(데스크톱은 그냥 끌면) 순서를 "
                  "바꿉니다. 한 줄로 이어진 흐름이면 '다음 →' 연결도 새 순서대로 다시 이어집니다.\n다음 단계를 여러 개 고르면 "
                  "갈래입니다: 사장님이 결정 카드에서 하나를 고르거나, '모두에게 동시에'로 두면 동시에 넘어갑니다(갈래가 다시 "
                  "만나는 단계는 모두 끝난 뒤 시작). 앞 단계를 고르면 순환입니다.\n촬영·게시처럼 사장님이 직접 하는 일은 담당을 "
                  "'사장님'으로 두세요.\n저장하면 직원들은 이 흐름의 다음 단계로만 넘길 수 있고, 넘길 곳을 비워도 다음 담당이 "
                  "채워집니다. 앞 단계 담당에게는 수정 요청으로 돌려보낼 수 있습니다.\n팀장을 정하면 이 흐름은 쓰지 않아요(지우지는 "
                  "않아요). 흐름은 팀장이 없는 팀에서만 쓰여요."));
    // The dot and the enabled state are fixed when the page is drawn. An edit made on this page
    // therefore has to redraw it with `show_page`, or the button would stay disabled.
    QPushButton* save = _primary(nullptr, _dirty ? tr("저장") + QStringLiteral(" ●") : tr("저장"), [this] { _save_flow(); });
    save->setObjectName(QStringLiteral("flow_save"));
    // The title bar keeps room for its short text.
    save->removeEventFilter(this);
    // Setting an invalid QVariant removes a dynamic property, so the button no longer carries a
    // full text to be shortened.
    save->setProperty("full_text", QVariant());
    save->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    save->setEnabled(_dirty);
    _actions->addWidget(save);

    const int n = int(_stages.size());
    if (n == 0)
        _empty(tr("아직 단계가 없습니다.\n[팀원 순서로 채우기] 로 시작하거나 [+ 단계 추가] 로 하나씩 만드세요."));
    else if (n > 1)
        _add(_text(nullptr, tr("단계를 길게 누르면(데스크톱은 끌면) 순서를 바꿀 수 있어요."), 12, C_DIM));
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            auto* arrow = new QLabel(QStringLiteral("↓"), _body);
            arrow->setAlignment(Qt::AlignCenter);
            arrow->setStyleSheet(QStringLiteral("color: rgba(255,255,255,90); font-size: 13px; background: transparent;"));
            arrow->setFixedHeight(14);
            _add(arrow);
        }
        // Cards must be built in stage order, because `_stage_card` appends to `_cards` and the
        // drag code uses one index for both `_cards` and `_stages`.
        _add(_stage_card(i));
    }

    auto* row_holder = new QWidget(_body);
    _wrap_row(row_holder);
    auto* row = new QHBoxLayout(row_holder);
    row->setContentsMargins(0, 0, 0, 0);
    _secondary(row_holder, tr("+ 단계 추가"), [this] { _add_stage(); })->setObjectName(QStringLiteral("flow_add"));
    _secondary(row_holder, tr("팀원 순서로 채우기"), [this] { _fill_from_members(); })
        ->setObjectName(QStringLiteral("flow_fill"));
    _add(row_holder);
    if (n > 0) {
        QPushButton* clear = _danger(_body, tr("흐름 지우기"), [this] {
            _ask(tr("흐름 지우기"), tr("모든 단계를 지울까요? [저장] 을 눌러야 실제로 지워집니다."),
                 QCoreApplication::translate("흐름", "지우기"), [this] {
                     // Clearing is an edit like the others: the saved flow stays until
                     // `_save_flow` sends the empty list.
                     _stages = QJsonArray();
                     _dirty = true;
                     show_page(FLOW, true);
                 });
        });
        clear->setObjectName(QStringLiteral("flow_clear"));
        _add(clear);
    }
}

// Adds a stage owned by the first member, or by the boss when the team has no members, and opens
// it for editing.
void TeamsApp::_add_stage() {
    const QList<FlowEdit::Member> members = _members();
    // The returned index becomes `_stage_i`, so the stage page opens on the new stage. `_seq` is
    // passed by pointer because the id counter has to advance.
    _stage_i = FlowEdit::add_stage(_stages, members.isEmpty() ? BOSS : members.first().name, &_seq);
    _dirty = true;
    show_page(STAGE);
}

// Replaces the flow with one built from the members. With stages present it asks first; an empty
// flow has nothing to lose and is filled at once.
void TeamsApp::_fill_from_members() {
    const auto fill = [this] {
        // The members are read when the fill runs, so after a confirmation it uses the list as it
        // is then, not as it was when the question opened.
        _stages = FlowEdit::fill(_members(), &_seq);
        _dirty = true;
        show_page(FLOW, true);
    };
    if (_stages.isEmpty()) {
        fill();
        return;
    }
    _ask(tr("팀원 순서로 채우기"), tr("지금 단계를 지우고 팀원 순서대로 새로 만들까요?"), tr("새로 만들기"), fill);
}

// Builds the card of stage `i` and registers it for dragging. The index is captured in the tap
// handler and given to the DragCard, so a card is valid only until the order changes; the edits
// here redraw the page afterwards.
QWidget* TeamsApp::_stage_card(int i) {
    const QJsonObject s = _stages.at(i).toObject();
    const bool boss = json_text(s, "owner") == BOSS;
    auto* card = new DragCard(i, _body);
    card->setObjectName(QStringLiteral("stage_card"));
    const QString left = boss ? UiKit::css(rgb(1.0, 0.8, 0.45)) : UiKit::css(rgb(0.45, 0.6, 0.95));
    card->set_rest(UiKit::card_box(boss ? rgb(1, 0.8, 0.4, 0.09) : QColor(255, 255, 255, 14))
                   + QStringLiteral(" border-left: 3px solid %1;").arg(left));
    // The pressed style repeats the left border, since it replaces the resting style and the
    // owner's colour would otherwise vanish while the card is held.
    card->press_style = UiKit::card_box(rgb(0.25, 0.5, 0.95, 0.35)) + QStringLiteral(" border-left: 3px solid %1;").arg(left);
    connect(card, &DragCard::tapped, this, [this, i] {
        _stage_i = i;
        show_page(STAGE);
    });
    connect(card, &DragCard::drag_started, this, [this](int at, int gy) { _drag_start(at, gy); });
    // The index is needed only at the start of a drag; `_drag_i` remembers it for the moves and
    // the drop.
    connect(card, &DragCard::drag_moved, this, [this](int, int gy) { _drag_move(gy); });
    connect(card, &DragCard::dropped, this, [this](int, int gy) { _drag_drop(gy); });

    auto* row = new QHBoxLayout(card);
    row->setSpacing(8);
    auto* grip = new QLabel(QStringLiteral("⋮⋮"), card);
    grip->setStyleSheet(QStringLiteral("color: rgba(255,255,255,70); font-size: 14px; background: transparent;"));
    // The width is measured with a copy of the font set to 14 px by hand, to agree with the size
    // in the style sheet above. Change both together, or the grip may be cut.
    QFont grip_font = grip->font();
    grip_font.setPixelSize(14);
    grip->setFixedWidth(QFontMetrics(grip_font).horizontalAdvance(grip->text()) + 2);
    row->addWidget(grip);
    row->addWidget(_num_badge(card, i + 1, boss), 0, Qt::AlignTop);
    auto* holder = new QWidget(card);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    row->addWidget(holder, 1);
    auto* owner = new ElidedLabel(holder, 13, boss ? rgb(1.0, 0.8, 0.45) : rgb(0.6, 0.75, 1.0));
    owner->set_full(_owner_name(json_text(s, "owner")));
    column->addWidget(owner);
    const QString title = json_text(s, "title");
    if (title.isEmpty())
        _text(holder, tr("(하는 일을 정하세요)"), 14, rgb(1, 0.6, 0.5));
    else
        _text(holder, PeerText::cut(title), 14, Qt::white, 2);
    if (!json_text(s, "deliverable").isEmpty()) {
        auto* file = new ElidedLabel(holder, 12, C_DIM);
        file->set_full(tr("결과물 %1").arg(json_text(s, "deliverable")));
        column->addWidget(file);
    }
    if (FlowUtil::is_join(_stages, json_text(s, "id")))
        _text(holder, tr("⧗ 동시에 하던 앞 갈래가 모두 끝나면 시작"), 12, rgb(1.0, 0.8, 0.45));
    QStringList names;
    for (const QString& id : next_of(s)) {
        // An id that matches no stage is skipped. If none of the ids match, the card reads as the
        // last stage.
        const int j = _index_of(id);
        if (j < 0)
            continue;
        const QString name = tr("%1. %2").arg(j + 1).arg(_owner_name(json_text(_stages.at(j).toObject(), "owner")));
        // A target at or before this stage is a loop. On the card of index 2, a next stage at
        // index 0 is listed as number 1 with the loop mark, while index 3 is listed as number 4
        // without it.
        names.append(j <= i ? tr("%1 (순환)").arg(name) : name);
    }
    // The empty case is tested first because the last branch takes `names.first()`, which needs an
    // entry. The parallel test precedes the count, or a parallel fork would be described as a
    // choice for the boss.
    QString next;
    if (names.isEmpty())
        next = tr("다음 → 없음 (사장님께 보고하고 끝)");
    else if (FlowUtil::is_parallel(s))
        next = tr("다음 → %1  (동시에)").arg(names.join(QStringLiteral(" + ")));
    else if (names.size() > 1)
        next = tr("다음 → %1  (사장님이 고름)").arg(names.join(tr(" 또는 ")));
    else
        next = tr("다음 → %1").arg(names.first());
    _text(holder, PeerText::cut(next, PeerText::BLOCK), 12, names.isEmpty() ? C_DIM : QColor(255, 255, 255, 200), 2);
    auto* more = new QLabel(QStringLiteral("›"), card);
    more->setStyleSheet(QStringLiteral("color: rgba(255,255,255,120); font-size: 20px; background: transparent;"));
    row->addWidget(more);
    // Presses must reach the card itself for taps and drags to work, so its labels let the mouse
    // through. The search is recursive and covers only widgets that exist now: build new children
    // above this loop.
    for (QWidget* w : card->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The position in `_cards` has to equal `i`; `_drag_start` looks up the stage with the card's
    // index.
    _cards.append(card);
    return card;
}

// ---------------------------------------------------------------------------------------------
// Stage page

void TeamsApp::_draw_stage() {
    const int i = _stage_i;
    // An index outside the list falls back to the flow page. `_page` is set too, so the page state
    // matches what is drawn.
    if (i < 0 || i >= _stages.size()) {
        _page = FLOW;
        _draw_flow();
        return;
    }
    const int n = int(_stages.size());
    // A snapshot from the time of drawing. Callbacks that change the stage read `_stages` again
    // instead of using it.
    const QJsonObject s = _stages.at(i).toObject();
    const QString owner = json_text(s, "owner");
    _set_title(tr("%1단계 편집").arg(i + 1),
               tr("담당: 이 단계를 맡는 팀원, 또는 촬영·게시처럼 사장님이 직접 하는 일이면 '사장님'.\n하는 일: 짧게 (예: 방향안, "
                  "컨셉·촬영 가이드, 편집).\n결과물: 다음 단계에 넘길 파일 (예: out/brief-날짜.md). 결정 카드에서 이 파일이 "
                  "있어야 넘길 수 있습니다.\n다음 단계: 끝나면 넘어갈 곳. 여러 개면 사장님이 카드에서 하나를 고르거나 모두에게 "
                  "동시에 넘기고, 앞 단계를 고르면 순환입니다."));
    QPushButton* done = _btn(nullptr, tr("완료"), [this] { show_page(FLOW); }, C_PRIMARY);
    done->setObjectName(QStringLiteral("stage_done"));
    _actions->addWidget(done);

    // Writes one field into the working copy. It starts from the current stage, not the snapshot
    // `s`, or switching a next stage would undo a title typed since the page was drawn. QJsonArray
    // hands out copies, so the changed object has to be put back. It does not redraw; callers that
    // alter the page's layout do that themselves.
    const auto set = [this, i](const QString& key, const QJsonValue& value) {
        QJsonObject st = _stages.at(i).toObject();
        st.insert(key, value);
        _stages.replace(i, st);
        _dirty = true;
    };

    QVBoxLayout* who = _sec(tr("담당"));
    QComboBox* pick = UiKit::combo(who);
    pick->setObjectName(QStringLiteral("stage_owner"));
    for (const FlowEdit::Member& m : _members())
        pick->addItem(PeerText::cut(m.label), m.name);
    pick->addItem(tr("사장님 (직접 하는 일: 촬영·게시 등)"), BOSS);
    // The stage's owner may no longer be among the members. It is added as an extra item,
    // otherwise `findData` would give -1 and the picker would show no selection.
    if (pick->findData(owner) < 0)
        pick->addItem(_owner_name(owner), owner);
    pick->setCurrentIndex(pick->findData(owner));
    // `activated` reports choices made by the user, not the `setCurrentIndex` above, so drawing
    // the page does not mark the flow as changed.
    connect(pick, &QComboBox::activated, this, [this, pick, set](int at) {
        set(QStringLiteral("owner"), pick->itemData(at).toString());
        // The redraw shows or hides the deliverable section, which depends on the owner.
        show_page(STAGE, true);
    });

    QVBoxLayout* what = _sec(tr("하는 일"));
    auto* title = new QLineEdit(json_text(s, "title"), _parent_of(what));
    title->setObjectName(QStringLiteral("stage_title"));
    title->setPlaceholderText(tr("예: 방향안, 컨셉·촬영 가이드, 촬영, 편집"));
    what->addWidget(title);
    // Runs on every change of the text and must not redraw, which would rebuild the field being
    // typed in. Only the stored value is trimmed, so a title of spaces is stored as empty.
    connect(title, &QLineEdit::textChanged, this, [set](const QString& t) { set(QStringLiteral("title"), t.trimmed()); });

    // A boss stage shows no deliverable field. Switching the owner only hides it: the value stays
    // in the working copy and reappears when a member is chosen again.
    if (owner != BOSS) {
        QVBoxLayout* out = _sec(tr("결과물 (선택)"));
        auto* file = new QLineEdit(json_text(s, "deliverable"), _parent_of(out));
        file->setObjectName(QStringLiteral("stage_deliverable"));
        file->setPlaceholderText(tr("예: out/brief-날짜.md"));
        out->addWidget(file);
        connect(file, &QLineEdit::textChanged, this,
                [set](const QString& t) { set(QStringLiteral("deliverable"), t.trimmed()); });
    }

    QVBoxLayout* next_sec = _sec(tr("끝나면 다음 단계"));
    QWidget* next_card = _parent_of(next_sec);
    const QStringList next = next_of(s);
    if (n < 2) {
        _text(next_card, tr("단계를 더 만들면 여기서 고를 수 있습니다."), 12, C_DIM);
    } else {
        _text(next_card,
              tr("이 단계가 끝나면 결과물을 이어받아 일할 단계를 켜세요. 보통은 '추천' 표시가 붙은 바로 다음 단계 하나입니다."), 12,
              C_DIM);
        QPushButton* how = UiKit::chip(next_sec, tr("고르는 법 자세히"), {});
        how->setObjectName(QStringLiteral("stage_how"));
        next_sec->setAlignment(how, Qt::AlignLeft);
        QLabel* more = _text(next_card,
                             tr("· 하나만 켜기: 끝나면 그 단계 담당에게 넘어갑니다 (사장님 승인 카드는 그대로)\n· 여러 개 켜기: 갈래. "
                                "아래에서 '사장님이 하나 고르기' 또는 '모두에게 동시에'를 정합니다\n· 앞 단계 켜기: 순환. 한 바퀴 "
                                "돈 뒤 처음으로 돌아갑니다\n· 아무것도 안 켜기: 이 단계가 마지막. 끝나면 사장님께 보고하고 멈춥니다"),
                             12, C_DIM);
        more->hide();
        connect(how, &QPushButton::clicked, this, [how, more] {
            // `isHidden` tells whether the label itself was hidden, whatever the state of its
            // parents, so it works as the toggle's state. The next line reads it after the flip.
            more->setVisible(more->isHidden());
            how->setText(more->isHidden() ? tr("고르는 법 자세히") : tr("접기"));
        });
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const QJsonObject t = _stages.at(j).toObject();
            const QString t_title = json_text(t, "title");
            // The two texts go into one `arg` call, which fills both places in a single pass.
            // Chained calls would treat a "%3" inside an owner's name as a place for the title.
            QString label = tr("%1. %2 · %3")
                                .arg(j + 1)
                                .arg(_owner_name(json_text(t, "owner")), t_title.isEmpty() ? tr("(하는 일)") : PeerText::cut(t_title));
            // Editing index 1 of four stages marks index 0 as a loop and index 2 as recommended,
            // and leaves index 3 plain.
            if (j < i)
                label = tr("%1  (앞 단계: 순환)").arg(label);
            else if (j == i + 1)
                label = tr("%1  · 추천").arg(label);
            const QString id = json_text(t, "id");
            const bool on = next.contains(id);
            // Captures the other stage's id, since `next` stores ids and not positions. The list
            // is read afresh at the click, and a newly chosen stage goes to its end, so the order
            // is that of switching on.
            QPushButton* toggle = _toggle(next_card, label, on, [this, set, i, id] {
                QStringList now = next_of(_stages.at(i).toObject());
                if (now.contains(id))
                    now.removeAll(id);
                else
                    now.append(id);
                set(QStringLiteral("next"), QJsonArray::fromStringList(now));
                // Redrawn because the section for several next stages appears or goes with the
                // number chosen.
                show_page(STAGE, true);
            });
            toggle->setObjectName(QStringLiteral("stage_next"));
            toggle->setProperty("stage", id);
            next_sec->addWidget(toggle);
        }
    }

    // The choice between one branch and all of them has a meaning only from two next stages on.
    if (next.size() >= 2) {
        QVBoxLayout* fork = _sec(tr("다음 단계가 여럿일 때"));
        QWidget* fork_card = _parent_of(fork);
        const bool parallel = s.value(QStringLiteral("parallel")).toBool();
        const auto choose = [this, set](bool all) {
            set(QStringLiteral("parallel"), all);
            show_page(STAGE, true);
        };
        QPushButton* pick_one = _toggle(fork_card, tr("사장님이 결정 카드에서 하나 고르기"), !parallel, [choose] { choose(false); });
        pick_one->setObjectName(QStringLiteral("stage_pick_one"));
        fork->addWidget(pick_one);
        QPushButton* all = _toggle(fork_card, tr("모두에게 동시에 넘기기 (각자 동시에 일함)"), parallel, [choose] { choose(true); });
        all->setObjectName(QStringLiteral("stage_parallel"));
        fork->addWidget(all);
        if (parallel) {
            // `_index_of` gives a negative number when the id found by `join_of` is no stage in
            // the list; the text then says the branches do not meet again.
            const int j = _index_of(FlowUtil::join_of(_stages, json_text(s, "id")));
            _text(fork_card,
                  j >= 0 ? tr("갈래가 %1. %2 단계에서 다시 만납니다. 그 단계는 갈래가 모두 끝난 뒤 결과물을 한꺼번에 받아 시작해요.")
                               .arg(j + 1)
                               .arg(_owner_name(json_text(_stages.at(j).toObject(), "owner")))
                         : tr("갈래가 다시 만나는 단계가 없어요. 갈래마다 따로 끝까지 갑니다."),
                  12, C_DIM);
            _text(fork_card, tr("동시에 할 단계는 담당이 서로 다른 팀원이어야 하고, 사장님 단계는 둘 수 없어요."), 12, C_DIM);
        }
    }

    QVBoxLayout* order = _sec(tr("순서"));
    auto* moves = new QHBoxLayout;
    order->addLayout(moves);
    QPushButton* up = UiKit::chip(moves, tr("▲ 위로"), [this, i] { _move(i, -1); });
    up->setObjectName(QStringLiteral("stage_up"));
    // The disabled ends match the range check in `_move`.
    up->setEnabled(i > 0);
    QPushButton* down = UiKit::chip(moves, tr("▼ 아래로"), [this, i] { _move(i, 1); });
    down->setObjectName(QStringLiteral("stage_down"));
    down->setEnabled(i < n - 1);
    moves->addStretch(1);

    QPushButton* del = _danger(_body, tr("이 단계 삭제"), [this, i] {
        FlowEdit::remove_stage(_stages, i);
        _dirty = true;
        // Back to the list, because `i` now names the following stage, or none: after deleting
        // index 2 of three stages only 0 and 1 remain.
        show_page(FLOW);
    });
    del->setObjectName(QStringLiteral("stage_delete"));
    _add(del);
}

// ---------------------------------------------------------------------------------------------
// Dragging a stage card

void TeamsApp::_drag_start(int i, int gy) {
    if (i < 0 || i >= _cards.size())
        return;
    DragCard* card = _cards.at(i);
    _drag_i = i;
    _drag_y = gy;
    // No gap has this value, so the first `_drag_move` finds a change and sets the marks.
    _drag_to = -1;
    // While the drag lasts this value decides the scroll position: `_drag_frame` writes it to the
    // scroll bar on each tick.
    _drag_lock = _scroll->verticalScrollBar()->value();
    // The card takes ownership of the effect. It is not taken off at the end of the drag; the
    // redraw after the drop replaces the card.
    auto* fade = new QGraphicsOpacityEffect(card);
    fade->setOpacity(0.35);
    card->setGraphicsEffect(fade);

    const QJsonObject s = _stages.at(i).toObject();
    // The floating copy is drawn once into a picture, shadow and all: moving it then only copies it.
    const int w = qMax(60, card->width() - 20);
    const int h = 44;
    const int pad = 8;
    const qreal dpr = devicePixelRatioF();
    // The pixmap is sized in device pixels and painted in logical ones. With a 300 px box the
    // logical size is 316 by 60, which at a ratio of 2 makes 632 by 120 pixels and keeps the text
    // sharp.
    QPixmap picture(QSize(w + 2 * pad, h + 2 * pad) * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the picture is handed
        // to the label.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF box(pad, pad, w, h);
        // Eight faint boxes, largest first and shifted down by 4, add up to a shadow that is
        // darkest near the card and fades outwards.
        for (int k = pad; k >= 1; --k) {
            p.setBrush(QColor(0, 0, 0, 14));
            p.drawRoundedRect(box.adjusted(-k, -k + 4, k, k + 4), 12 + k, 12 + k);
        }
        p.setBrush(rgb(0.22, 0.3, 0.48, 0.96));
        p.setPen(QPen(C_PRIMARY, 2));
        // The 2 px outline is centred on the edge, so an inset of 1 keeps it inside the box.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 12, 12);
        QFont f = font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(Qt::white);
        const QString line = tr("%1. %2 · %3").arg(i + 1).arg(_owner_name(json_text(s, "owner")), json_text(s, "title"));
        const QRectF text = box.adjusted(12, 0, -12, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(PeerText::cut(line), Qt::ElideRight, int(text.width())));
    }
    // A child of the window rather than of the scrolled body, so the scroll area does not clip it.
    // It ignores the mouse, or it would lie between the pointer and the cards.
    auto* ghost = new QLabel(window());
    ghost->setObjectName(QStringLiteral("flow_ghost"));
    ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    ghost->setStyleSheet(QStringLiteral("background: transparent;"));
    ghost->setPixmap(picture);
    ghost->setFixedSize(w + 2 * pad, h + 2 * pad);
    _ghost = ghost;
    _ghost->show();
    _ghost->raise();
    // Called once `_drag_i` and `_ghost` are set, to place the copy and mark the gap before the
    // pointer moves.
    _drag_move(gy);
    Haptics::current().vibrate(25);
    // Set right before the timer starts. A tick left from an earlier drag would make the first
    // scroll step as long as the pause between them.
    _drag_tick = Clock::system().mono_ms();
    _drag_timer->start();
}

// Moves the floating copy to `gy` and finds the gap a drop would use. Also called from the frame
// timer with an unchanged `gy`, since scrolling moves the cards under a resting pointer.
void TeamsApp::_drag_move(int gy) {
    if (_drag_i < 0 || _drag_i >= _cards.size())
        return;
    _drag_y = gy;
    DragCard* card = _cards.at(_drag_i);
    if (_ghost) {
        const QPoint left = card->mapTo(window(), QPoint(0, 0));
        // 22 is half the box height of 44, which centres the box on the pointer. At window y 200
        // the box starts at 178 and the picture at 170.
        const int top = window()->mapFromGlobal(QPoint(0, gy)).y() - 22;
        _ghost->move(left.x() - 8, top - 8); // the picture has a margin of 8 for the shadow
    }
    // `place` is a gap from 0 to the number of cards: the one before the first card whose middle
    // lies below the pointer. With middles at 100, 160 and 220, a pointer at 170 gives 2 and one
    // at 230 gives 3, the end. The dragged card is counted too.
    int place = int(_cards.size());
    for (int k = 0; k < _cards.size(); ++k) {
        const QWidget* c = _cards.at(k);
        if (c->mapToGlobal(QPoint(0, c->height() / 2)).y() > gy) {
            place = k;
            break;
        }
    }
    // The copy has already moved; the marks need work only when the gap changes.
    if (place == _drag_to)
        return;
    _drag_to = place;
    for (DragCard* c : std::as_const(_cards))
        if (c->marked() != 0)
            c->mark(0);
    // Checked after the old marks are cleared, so returning to a gap that changes nothing leaves
    // no mark behind.
    if (FlowEdit::stays(_drag_i, place))
        return;
    // The gap behind the last card has no card following it, so the last card is marked on its
    // other side.
    if (place < _cards.size())
        _cards.at(place)->mark(-1);
    else
        _cards.last()->mark(1);
}

void TeamsApp::_drag_drop(int gy) {
    if (_drag_i < 0)
        return;
    // Settles the gap for the release point, which may differ from the last reported move.
    _drag_move(gy);
    // Both values are copied first because `_end_drag` resets them to -1.
    const int from = _drag_i;
    const int place = _drag_to;
    _end_drag();
    // The gap was counted with the dragged card still in the list, so it has to be turned into the
    // card's final index before `_reorder`.
    const int target = FlowEdit::drop_target(from, place);
    if (target != from)
        _reorder(from, target);
    // Needed even when nothing moved: the redraw gets rid of the dimmed card.
    show_page(FLOW, true);
}

// One tick of the drag timer: scrolls near the edges, holds the position elsewhere, and updates
// the gap. It stops the timer itself if no drag is active.
void TeamsApp::_drag_frame() {
    if (_drag_i < 0) {
        _drag_timer->stop();
        return;
    }
    const qint64 now = Clock::system().mono_ms();
    // The step follows the elapsed time, so the speed barely depends on the tick rate: 16 ms gives
    // 6.08, hence 6 px.
    const int step = int(EDGE_SPEED * double(now - _drag_tick) / 1000.0); // the fraction is dropped
    _drag_tick = now;
    QWidget* vp = _scroll->viewport();
    // The edges are taken in global coordinates to compare with `_drag_y`. For a viewport from 100
    // to 600, scrolling starts above 140 and below 560.
    const int top = vp->mapToGlobal(QPoint(0, 0)).y();
    const int bottom = top + vp->height();
    QScrollBar* bar = _scroll->verticalScrollBar();
    if (_drag_y < top + EDGE)
        _drag_lock -= step;
    else if (_drag_y > bottom - EDGE)
        _drag_lock += step;
    // Without the bound the value would run on past the end of the list, and scrolling back would
    // seem stuck until it had returned.
    _drag_lock = qBound(0, _drag_lock, bar->maximum());
    bar->setValue(_drag_lock);
    _drag_move(_drag_y); // the cards moved under the pointer
}

// Resets the drag state without changing the order or redrawing; the caller does both.
void TeamsApp::_end_drag() {
    _drag_timer->stop();
    if (_ghost)
        _ghost->deleteLater();
    // `deleteLater` removes the label only later, so the pointer is cleared by hand and nothing
    // moves it in the meantime.
    _ghost = nullptr;
    _drag_i = -1;
    _drag_to = -1;
}
