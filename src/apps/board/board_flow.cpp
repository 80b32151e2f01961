// The work board's flow tab: the team's works along its pipeline, its lead's split of the work, or the
// chain of people that really handed it on.
#include "apps/board/board_app.h"

#include "apps/board/work_card.h"
#include "core/flow_util.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Draws the flow tab: a strip of chips to pick one work, then one of three views for the team. A
// team with a lead gets a tree of the lead and the people given work, a team with stages gets its
// pipeline, and the rest get a list of cards or, for a picked work, its chain of holders. The
// views turn works into small entries and share `_stage_box` and `_connector` to draw them. The
// pick is stored in `_pick`, and a chip changes it and redraws the whole board. Picking a work
// also adds its steps at the end of each view.
QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

// A down arrow between two boxes: a centred line ending in a triangular head.
class DownArrow : public QWidget {
public:
    // The height is fixed because the painting is laid out for it. Mouse events pass through to
    // the widget beneath, so the arrow does not swallow a press.
    explicit DownArrow(QWidget* parent) : QWidget(parent) {
        setFixedHeight(22);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(255, 255, 255, 102);
        const qreal x = width() / 2.0;
        p.setPen(QPen(ink, 2));
        // At a height of 22 the line runs from y 1 to y 15, and the head from y 14 to its tip at y
        // 21. The one pixel of overlap leaves no gap between them.
        p.drawLine(QPointF(x, 1), QPointF(x, height() - 7));
        QPolygonF head;
        head << QPointF(x - 5, height() - 8) << QPointF(x + 5, height() - 8) << QPointF(x, height() - 1);
        // Without a pen the head is only filled; an outline would make it wider than its three
        // points.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(head);
    }
};

// Keeps the order of the links and drops entries that are not strings. Callers rely on the size of
// this list when they count branches.
QStringList next_ids(const QJsonObject& s) {
    QStringList ids;
    for (const QJsonValue& v : s.value(u"next"_s).toArray())
        if (v.isString())
            ids.append(v.toString());
    return ids;
}

// One entry of a work on the flow: its id and title, with the column, time and stage of `at` (the
// work itself or one of its lanes).
QJsonObject entry(const QJsonObject& w, const QJsonObject& at) {
    // A lane has its own column, time and stage but is shown under the id and title of its work,
    // hence the two sources. For a work without lanes both arguments are the same object.
    return {{u"id"_s, w.value(u"id"_s)},
            {u"title"_s, w.value(u"title"_s)},
            {u"column"_s, at.value(u"column"_s)},
            {u"since"_s, at.value(u"since"_s)},
            {u"stage"_s, at.value(u"stage"_s)}};
}

// The entries a work places on the flow: itself, or one per lane; none for a done work.
QJsonArray entries_of(const QJsonObject& w) {
    // A work with three lanes gives three entries and none for itself, so it is not counted twice
    // at a stage. The done test comes first, so lanes left on a finished work are ignored.
    QJsonArray out;
    if (json_text(w, "column") == QLatin1String("done"))
        return out;
    const QJsonArray lanes = json_records(w.value(u"lanes"_s));
    if (lanes.isEmpty())
        out.append(entry(w, w));
    for (const QJsonValue& v : lanes)
        out.append(entry(w, v.toObject()));
    return out;
}

// Puts the boxes next to each other with their top edges in line. The layout takes the boxes over
// as children of the new row widget.
QWidget* side_row(QWidget* parent, const QList<QWidget*>& boxes) {
    auto* row_w = new QWidget(parent);
    auto* row = new QHBoxLayout(row_w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (QWidget* b : boxes) {
        b->setMinimumWidth(60);
        // Ignoring the width hints and giving each box the same stretch makes the columns equally
        // wide, whatever the length of their texts. The minimum of 60 keeps a box from shrinking
        // to nothing.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(b, 1, Qt::AlignTop);
    }
    return row_w;
}

// Tells whether a step has really passed the work to its receiver. A step that is `pending` or
// waits at `boss` has not, so its receiver does not count yet.
bool handed_status(const QString& status) {
    return status == QLatin1String("queued") || status == QLatin1String("delivered") || status == QLatin1String("done");
}
} // namespace

// Rebuilds the strip and the view below it from the snapshot; the only state carried from one
// redraw to the next is `_pick`.
void BoardApp::_render_flow() {
    const QJsonArray works = _works();
    QJsonArray open;
    QJsonArray done;
    // Both lists keep the snapshot's order, so the chips show open works first and finished ones
    // after them.
    for (const QJsonValue& v : works)
        (json_text(v.toObject(), "column") == QLatin1String("done") ? done : open).append(v);
    QJsonObject picked;
    bool has_pick = false;
    // If the picked id is no longer in the snapshot, `has_pick` stays false and the tab shows the
    // team as a whole. `_pick` itself is not cleared here.
    if (!_pick.isEmpty()) {
        for (const QJsonValue& v : works) {
            if (json_text(v.toObject(), "id") == _pick) {
                picked = v.toObject();
                has_pick = true;
            }
        }
    }

    QVBoxLayout* sec = _section(tr("업무 고르기"));
    auto* strip = new QScrollArea(nullptr);
    // The strip scrolls sideways only, and its chips stay on one line however many works there
    // are.
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setMinimumHeight(44);
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* chips = new QWidget(strip);
    auto* chip_row = new QHBoxLayout(chips);
    chip_row->setContentsMargins(0, 0, 0, 0);
    chip_row->setSpacing(6);
    strip->setWidget(chips);
    UiKit::see_through(strip);
    // Lit by `has_pick` rather than by `_pick`, so it is also lit when the stored pick is missing
    // from the snapshot.
    QPushButton* all = _pill_btn(chips, tr("전체"),
                                 [this] {
                                     _pick.clear();
                                     _render();
                                 },
                                 has_pick ? QColor(255, 255, 255, 20) : rgb(0.3, 0.5, 0.95));
    all->setObjectName(u"board_pick_all"_s);
    for (const QJsonArray* list : {&open, &done}) {
        for (const QJsonValue& v : *list) {
            const QJsonObject w = v.toObject();
            const QString id = json_text(w, "id");
            const bool on = has_pick && id == json_text(picked, "id");
            // An unknown column gives an invalid colour, which is replaced by white before the
            // alpha is set, so the chip stays visible.
            QColor c = col_color(json_text(w, "column"));
            if (!c.isValid())
                c = Qt::white;
            if (!on)
                c.setAlphaF(0.2f);
            // A press on the chip that is already lit takes the pick away, so a chip works as a
            // switch. Both `id` and `on` are copied, since the loop's locals end before any press.
            QPushButton* chip = _pill_btn(chips, _short(PeerText::cut(json_text(w, "title")), 14),
                                          [this, id, on] {
                                              _pick = on ? QString() : id;
                                              _render();
                                          },
                                          c, on ? rgb(0.1, 0.1, 0.12) : QColor(Qt::white));
            chip->setObjectName(u"board_pick"_s);
        }
    }
    chip_row->addStretch(1);
    sec->addWidget(strip);
    if (works.isEmpty())
        sec->addWidget(_text(nullptr, tr("지금 보여 줄 업무가 없어요."), 13, C_DIM));

    // Without a host the team is an empty object.
    const QJsonObject team = ui ? ui->_find_team(_team) : QJsonObject();
    const QString lead = _lead_of(team);
    // Points at the local `picked`, so it is valid only during this call. The views may read from
    // it, but a handler or text maker must copy what it needs.
    const QJsonObject* pick = has_pick ? &picked : nullptr;
    // The lead is tested before the stages, so a team that has both is drawn by its lead.
    if (!lead.isEmpty()) {
        _flow_by_lead(lead, pick);
        return;
    }
    const QJsonArray stages = _stages();
    if (stages.isEmpty()) {
        _flow_without_pipeline(pick);
        return;
    }
    _flow_pipeline(stages, pick);
}

// Walks the stages in list order and draws each as a box, with a connector telling how it leads
// on. Branches that directly follow their fork are drawn side by side, and works that fit no stage
// are listed at the end.
void BoardApp::_flow_pipeline(const QJsonArray& stages, const QJsonObject* picked) {
    // The stages the picked work has touched, from either end of a step. Without a pick the set is
    // empty and no box is marked as passed.
    QSet<QString> visited;
    if (picked) {
        for (const QJsonValue& v : json_records(picked->value(u"steps"_s))) {
            const QJsonObject step = v.toObject();
            for (const QString& key : {u"stage"_s, u"toStage"_s})
                if (const QString id = step.value(key).toString(); !id.isEmpty())
                    visited.insert(id);
        }
    }
    QJsonArray entries;
    const QJsonArray works = _works();
    // With a pick only that work's entries are placed, so the counts on the boxes are for it
    // alone; otherwise the open works of the team are put together.
    if (picked) {
        entries = entries_of(*picked);
    } else {
        for (const QJsonValue& v : works)
            for (const QJsonValue& e : entries_of(v.toObject()))
                entries.append(e);
    }
    QSet<QString> branches;
    // Runs parallel to `stages`: `ids.at(k)` belongs to `stages.at(k)`. The loop below depends on
    // this to turn a linked id into a position.
    QStringList ids;
    for (const QJsonValue& v : stages) {
        const QJsonObject s = v.toObject();
        ids.append(json_text(s, "id"));
        if (FlowUtil::is_parallel(s))
            for (const QString& n : next_ids(s))
                branches.insert(n);
    }
    // Makes the box for the stage at index `i` with the entries standing there. A box is current
    // only for a picked work with an entry at that stage, and the column then comes from the first
    // such entry.
    const auto box = [&](qsizetype i) {
        const QJsonObject s = stages.at(i).toObject();
        const QString id = json_text(s, "id");
        QJsonArray here;
        for (const QJsonValue& e : std::as_const(entries))
            if (json_text(e.toObject(), "stage") == id)
                here.append(e);
        const bool current = picked && !here.isEmpty();
        const QString pick_col = current ? json_text(here.at(0).toObject(), "column") : QString();
        return _stage_box(s, here, visited.contains(id), current, pick_col, FlowUtil::is_join(stages, id),
                          branches.contains(id));
    };
    const auto target = [&](qsizetype k) -> QString {
        const QJsonObject t = stages.at(k).toObject();
        return _owner_name(json_text(t, "owner")) + u' ' + PeerText::cut(json_text(t, "title"));
    };

    const qsizetype n = stages.size();
    qsizetype i = 0;
    while (i < n) {
        const QJsonObject s = stages.at(i).toObject();
        const QStringList next = next_ids(s);
        // The bound keeps `ids.at(i + b)` inside the list. With six stages, a fork at index 1 with
        // three branches gives 1 + 3 < 6 and passes; at index 3 it gives 6 < 6 and is drawn as a
        // single box.
        bool fork = FlowUtil::is_parallel(s) && i + next.size() < n;
        if (fork) {
            const QSet<QString> want(next.cbegin(), next.cend());
            // The branches may stand in any order, but they must be exactly the stages right after
            // the fork. If one is placed elsewhere, the side-by-side row is given up and the links
            // are written as text instead.
            for (qsizetype b = 1; b <= next.size() && fork; ++b)
                fork = want.contains(ids.at(i + b));
        }
        if (fork) {
            _add(box(i));
            _add(_connector(tr("⇉ 동시에 %1갈래").arg(next.size()), true));
            QList<QWidget*> row;
            for (qsizetype b = 1; b <= next.size(); ++b)
                row.append(box(i + b));
            _add(side_row(_body, row));
            // The first stage behind the branches. For a fork at index 1 with three branches this
            // is 5, and the loop goes on from there, so the branches are not drawn a second time.
            const qsizetype after = i + next.size() + 1;
            if (after < n) {
                // The gathering text appears only if the next stage in the list is where this
                // fork's branches meet. Otherwise a plain gap is left, since an arrow would show a
                // link that may not exist.
                const bool join = ids.at(after) == FlowUtil::join_of(stages, json_text(s, "id"));
                _add(join ? _connector(tr("⧗ 모두 끝나면 모아서"), true) : _connector(QString(), false));
            }
            i = after;
            continue;
        }
        _add(box(i));
        QStringList notes;
        for (const QString& id : next) {
            const qsizetype k = ids.indexOf(id);
            // An id without a stage is ignored, and the link to the very next box is left to the
            // arrow. What remains needs words.
            if (k < 0 || k == i + 1)
                continue;
            // A link to this stage itself or an earlier one is marked as going back, one further
            // down as a jump ahead. From index 2, a link to 0 goes back and a link to 4 jumps
            // ahead.
            notes.append(k <= i ? tr("↺ 처음으로: %1").arg(target(k)) : u"→ "_s + target(k));
        }
        // The count includes the link to the next box, so a stage with two ways on is labelled
        // even if only one of them is written out.
        if (next.size() > 1)
            notes.prepend(FlowUtil::is_parallel(s) ? tr("동시에") : tr("갈래 (사장님이 카드에서 고름)"));
        const bool last = i == n - 1;
        // The last stage gets a connector only when it has notes. Elsewhere the arrow depends on a
        // real link to the next stage, and testing `last` first keeps `ids.at(i + 1)` in range.
        if (!last || !notes.isEmpty())
            _add(_connector(notes.join(u" · "_s), !last && next.contains(ids.at(i + 1))));
        ++i;
    }

    // Works at no stage of the flow (and without lanes) are listed apart.
    QJsonArray outside;
    const QSet<QString> known(ids.cbegin(), ids.cend());
    // A work with lanes is left out of this list, because its lanes are placed on the flow by
    // their own stages. An empty stage id normally falls here, as it matches no known stage.
    const auto off_flow = [&known](const QJsonObject& w) {
        return json_text(w, "column") != QLatin1String("done") && !known.contains(json_text(w, "stage")) &&
               json_records(w.value(u"lanes"_s)).isEmpty();
    };
    if (picked) {
        if (off_flow(*picked))
            outside.append(*picked);
    } else {
        for (const QJsonValue& v : works)
            if (off_flow(v.toObject()))
                outside.append(v);
    }
    if (!outside.isEmpty()) {
        QVBoxLayout* sec = _section(tr("흐름 밖에서 진행 중"));
        for (const QJsonValue& v : std::as_const(outside)) {
            const QJsonObject w = v.toObject();
            sec->addWidget(_text(nullptr,
                                 u"%1 · %2"_s.arg(_owner_name(json_text(w, "who")),
                                                  _short(PeerText::cut(json_text(w, "title")), 30)),
                                 13, col_ink(json_text(w, "column"))));
        }
    }
    if (picked)
        _steps_section(*picked);
}

// Draws one step of a flow for all three views. `s` need not be a real stage: `owner` and `title`
// are enough, and the other keys may be missing.
QWidget* BoardApp::_stage_box(const QJsonObject& s, const QJsonArray& here, bool passed, bool current,
                              const QString& pick_col, bool waits, bool compact) {
    QString main;
    // The box takes one column for its colour, in the order boss, doing, queued. With one queued
    // and one doing entry it is doing; one entry waiting for the boss outranks both.
    for (const QString& c : {u"boss"_s, u"doing"_s, u"queued"_s}) {
        for (const QJsonValue& e : here)
            if (json_text(e.toObject(), "column") == c && main.isEmpty())
                main = c;
    }
    // Done works leave no entries, so callers pass `done` in `pick_col` with `current` set to get
    // a box in the done colour.
    if (main.isEmpty() && current && pick_col == QLatin1String("done"))
        main = u"done"_s;

    auto* card = new QFrame(nullptr);
    card->setObjectName(u"stage_box"_s);
    QString look = UiKit::card_box(QColor(255, 255, 255, 13));
    // The colour of work standing here takes precedence over the thin green border of a passed
    // stage. The current box has a border of 3 px instead of 2.
    if (!main.isEmpty()) {
        QColor bg = col_color(main);
        bg.setAlphaF(0.16f);
        look = UiKit::card_box(bg) + u" border: %1px solid %2;"_s.arg(current ? 3 : 2).arg(UiKit::css(col_color(main)));
    } else if (passed) {
        look += u" border: 1px solid %1;"_s.arg(UiKit::css(rgb(0.4, 0.82, 0.5, 0.6)));
    }
    // The selector names this frame alone. A bare style sheet would cascade, and the labels inside
    // would get the box's fill and border as well.
    card->setStyleSheet(u".QFrame#stage_box { %1 }"_s.arg(look));
    auto* line = new QHBoxLayout(card);
    line->setSpacing(6);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    line->addLayout(column, 1);

    const QString owner = json_text(s, "owner");
    // A stage the work has passed and come back to is current, so it goes without the check mark.
    const QString head = (passed && !current ? u"✓ "_s : QString()) +
                         u"%1 · %2"_s.arg(_owner_name(owner), PeerText::cut(json_text(s, "title")));
    column->addWidget(_text(nullptr, head, 13, QColor(Qt::white)));
    if (const QString d = json_text(s, "deliverable"); !d.isEmpty())
        column->addWidget(_text(nullptr, tr("결과물 %1").arg(_short(PeerText::cut(d), 28)), 12, C_DIM));
    if (waits)
        column->addWidget(_text(nullptr, tr("⧗ 앞 갈래가 모두 끝나면 시작"), 12, rgb(1.0, 0.8, 0.5)));
    for (const QJsonValue& v : here) {
        const QJsonObject e = v.toObject();
        const QString col = json_text(e, "column");
        const QString since = json_text(e, "since");
        // The compact form, used where boxes share a row, leaves out the title and uses the short
        // column name. In both forms the maker holds copies, as it is called again on later ticks.
        if (compact) {
            column->addWidget(_timed(nullptr, [this, col, since] { return u"● %1 %2"_s.arg(col_short(col), _since(since)); },
                                     12, col_ink(col)));
        } else {
            const QString title = _short(PeerText::cut(json_text(e, "title")), 26);
            column->addWidget(_timed(
                nullptr, [this, title, col, since] { return u"• %1  (%2, %3)"_s.arg(title, col_name(col), _since(since)); },
                12, col_ink(col)));
        }
    }
    // The state line tells what the person is doing now, whether or not it concerns these works.
    // The boss is skipped, and a person the host does not find gets no line.
    if (owner != QLatin1String("boss") && ui) {
        const QJsonObject e = ui->_find(owner);
        if (!e.isEmpty()) {
            const QString state = json_text(e, "state");
            QString text;
            QColor ink = C_DIM;
            if (state == QLatin1String("working")) {
                text = tr("● 일하는 중");
                ink = rgb(0.4, 0.82, 0.5);
            } else if (state == QLatin1String("needs_approval")) {
                text = tr("● 사장님 확인 대기");
                ink = C_TITLE;
            } else if (state == QLatin1String("idle")) {
                text = tr("○ 대기");
            } else if (state == QLatin1String("offline")) {
                text = tr("○ 퇴근");
            } else if (state == QLatin1String("starting")) {
                text = tr("○ 출근 중");
            } else {
                // A state that is not listed above is shown as it came, passed through the same
                // cut as other outside text.
                text = PeerText::cut(state);
            }
            column->addWidget(_text(nullptr, text, 12, ink));
        }
    }
    if (!here.isEmpty()) {
        auto* badge = new QLabel(QString::number(here.size()), card);
        badge->setObjectName(u"stage_badge"_s);
        badge->setAlignment(Qt::AlignCenter);
        // A minimum of 24 px with a 12 px radius makes a short number look round, while a longer
        // one can widen the badge.
        badge->setMinimumSize(24, 24);
        // `main` is empty when the entries are in none of the three ranked columns; the done
        // colour then stands in, so the badge still has a valid fill.
        const QColor fill = main.isEmpty() ? col_color(u"done"_s) : col_color(main);
        badge->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 12px; font-size: 12px; padding: 0 6px; }"_s
                                 .arg(UiKit::css(fill), UiKit::css(rgb(0.1, 0.1, 0.12))));
        line->addWidget(badge, 0, Qt::AlignTop | Qt::AlignRight);
    }
    return card;
}

// Gives one of four forms: an arrow, a text, an arrow above a text, or, with neither, a bare gap
// of 6 px.
QWidget* BoardApp::_connector(const QString& text, bool arrow) {
    auto* w = new QWidget(nullptr);
    w->setObjectName(u"flow_connector"_s);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (arrow)
        column->addWidget(new DownArrow(w));
    if (!text.isEmpty()) {
        QLabel* l = _text(nullptr, text, 11, rgb(0.75, 0.82, 1.0, 0.8));
        l->setAlignment(Qt::AlignHCenter);
        column->addWidget(l);
    }
    if (!arrow && text.isEmpty())
        w->setFixedHeight(6);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Lead view

void BoardApp::_flow_by_lead(const QString& lead, const QJsonObject* picked) {
    _note(nullptr, tr("이 팀은 팀장 %1님이 목표를 나눠 맡기고, 그 지시대로 일이 진행돼요. (정해 둔 흐름 대신 팀장 방식)")
                       .arg(_owner_name(lead)));
    QJsonArray shown;
    // A picked work is drawn even if it is done; the list of the whole team holds open works only.
    if (picked) {
        shown.append(*picked);
    } else {
        for (const QJsonValue& v : _works())
            if (json_text(v.toObject(), "column") != QLatin1String("done"))
                shown.append(v);
    }
    for (const QJsonValue& v : std::as_const(shown)) {
        const QJsonObject w = v.toObject();
        // With several trees below each other the title tells them apart. For a pick, the lit chip
        // already names the work.
        if (!picked)
            _add(_text(nullptr, u"• "_s + _short(PeerText::cut(json_text(w, "title")), 40), 14, QColor(Qt::white)));
        _lead_tree(w, lead);
    }
    if (picked)
        _steps_section(*picked);
}

// Reads the tree out of the steps: the lead on top, the people the lead handed work to in a row,
// and the lead once more when something has come back. The boxes are coloured by where each person
// stands now.
void BoardApp::_lead_tree(const QJsonObject& w, const QString& lead) {
    const QJsonArray steps = json_records(w.value(u"steps"_s));
    const QJsonArray lanes = json_records(w.value(u"lanes"_s));
    // Where one person stands in this work. `title` holds the note of the lane or work, and is
    // empty when the place was worked out from a step.
    struct Place {
        QString column;
        QString since;
        QString title;
    };
    // Tries the sources from the most direct to the least: the person's lane, the work itself if
    // it has no lanes, then the steps from newest to oldest. A person found in none of them counts
    // as done.
    const auto place_of = [&](const QString& person) -> Place {
        Place found;
        bool in_lane = false;
        for (const QJsonValue& v : lanes) {
            const QJsonObject lane = v.toObject();
            if (json_text(lane, "who") == person) {
                found = {json_text(lane, "column"), json_text(lane, "since"), json_text(lane, "note")};
                in_lane = true;
            }
        }
        if (in_lane)
            return found;
        if (json_text(w, "who") == person && lanes.isEmpty() && json_text(w, "column") != QLatin1String("done"))
            return {json_text(w, "column"), json_text(w, "since"), json_text(w, "note")};
        // Going backwards lets the latest open step decide. If a person was handed work twice and
        // the second step is queued, the result is queued even if the first was delivered.
        for (qsizetype k = steps.size() - 1; k >= 0; --k) {
            const QJsonObject step = steps.at(k).toObject();
            const QString status = json_text(step, "status");
            // The time of the decision is preferred, because the receiver's waiting or working
            // starts there; the step's own time fills in when there is none.
            const QString decided = json_text(step, "decidedAt").isEmpty() ? json_text(step, "at") : json_text(step, "decidedAt");
            // What the person has sent but is still undecided puts them in the boss column,
            // counted from when they sent it.
            if (json_text(step, "from") == person && (status == QLatin1String("pending") || status == QLatin1String("boss")))
                return {u"boss"_s, json_text(step, "at"), QString()};
            if (step.value(u"to"_s).toString() == person && !step.value(u"to"_s).isNull()) {
                if (status == QLatin1String("delivered"))
                    return {u"doing"_s, decided, QString()};
                if (status == QLatin1String("queued"))
                    return {u"queued"_s, decided, QString()};
            }
        }
        return {u"done"_s, QString(), QString()};
    };
    // Ends up as the time of the last finished plan in the list. Hand-outs dated before it belong
    // to an earlier round and are dropped below.
    QString plan_at;
    for (const QJsonValue& v : steps) {
        const QJsonObject step = v.toObject();
        if (json_text(step, "kind") == QLatin1String("plan") && json_text(step, "status") == QLatin1String("done"))
            plan_at = json_text(step, "at");
    }
    QStringList members;
    for (const QJsonValue& v : steps) {
        const QJsonObject step = v.toObject();
        const QString to = step.value(u"to"_s).toString();
        // Times are compared as text, which gives the order in time as long as they share one ISO
        // form. Without a finished plan `plan_at` is empty, no text is less than that, and no step
        // is dropped.
        if (json_text(step, "kind") != QLatin1String("step") || json_text(step, "from") != lead || to.isEmpty() ||
            to == lead || json_text(step, "at") < plan_at || !handed_status(json_text(step, "status")))
            continue;
        // A person who was handed work several times gets one box, at the position of the first
        // time.
        if (!members.contains(to))
            members.append(to);
    }
    // Dresses a person up as a stage for `_stage_box`. The box is passed as current with the
    // person's column, so someone who is done, and has no entry, still gets the done colour.
    const auto person_box = [&](const QString& person, const QString& title, bool compact) {
        const Place place = place_of(person);
        QJsonArray here;
        if (place.column != QLatin1String("done"))
            here.append(QJsonObject{{u"id"_s, w.value(u"id"_s)},
                                    {u"title"_s, place.title},
                                    {u"column"_s, place.column},
                                    {u"since"_s, place.since},
                                    {u"stage"_s, QString()}});
        return _stage_box(QJsonObject{{u"owner"_s, person}, {u"title"_s, title}}, here, false, true, place.column, false,
                          compact);
    };
    // Nothing has been handed out yet, so the lead stands alone and the tree ends here.
    if (members.isEmpty()) {
        _add(person_box(lead, tr("팀장 · 나눌 계획 세우는 중"), false));
        return;
    }
    bool gathered = false;
    for (const QJsonValue& v : steps) {
        const QJsonObject step = v.toObject();
        // One handed-on step from a member to the lead is enough; the others need not have
        // reported yet.
        gathered = gathered || (step.value(u"to"_s).toString() == lead && members.contains(json_text(step, "from")) &&
                                handed_status(json_text(step, "status")));
    }
    // Handing out is over once there are members, so this box is drawn as done whatever the lead
    // does now. The lead's present place shows in the closing box.
    _add(_stage_box(QJsonObject{{u"owner"_s, lead}, {u"title"_s, tr("팀장 · 나눠 맡김")}}, {}, false, true, u"done"_s,
                    false, false));
    // For a single member the text is left out and just the arrow is drawn.
    _add(_connector(members.size() > 1 ? tr("⇉ 동시에 %1명").arg(members.size()) : QString(), true));
    QList<QWidget*> row;
    // Without a host the role is unknown and the title stays empty. These boxes share a row, hence
    // the compact form.
    for (const QString& m : std::as_const(members))
        row.append(person_box(m, ui ? PeerText::cut(json_text(ui->_find(m), "role")) : QString(), true));
    _add(side_row(_body, row));
    if (gathered) {
        _add(_connector(tr("⧗ 모아서 팀장에게"), true));
        _add(person_box(lead, tr("팀장 · 모아서 정리"), false));
    }
}

// ---------------------------------------------------------------------------------------------
// Handoff chain

void BoardApp::_flow_without_pipeline(const QJsonObject* picked) {
    // Shown with and without a pick, as it explains why this team has no stages to look at.
    _note(nullptr, tr("이 팀은 정해 둔 흐름이 없어요. '팀' 앱에서 흐름을 만들면 단계별로 볼 수 있어요. 지금은 실제로 넘긴 순서로 보여 드려요."));
    if (!picked) {
        for (const QJsonValue& v : _works())
            if (json_text(v.toObject(), "column") != QLatin1String("done"))
                _add(_work_card(_body, v.toObject()));
        return;
    }
    QStringList chain;
    for (const QJsonValue& v : json_records(picked->value(u"steps"_s))) {
        const QJsonObject step = v.toObject();
        const QString from = json_text(step, "from");
        // A sender who is already at the end of the chain is not repeated. Steps A to B and B to C
        // give A, B, C; if C then hands back to A, the chain ends in a second A.
        if (chain.isEmpty() || chain.last() != from)
            chain.append(from);
        const QString to = step.value(u"to"_s).toString();
        // A null `to` reads as an empty string. A receiver joins only when the step was really
        // handed on, so a step still awaiting a decision leaves its sender last.
        if (!to.isEmpty() && handed_status(json_text(step, "status")))
            chain.append(to);
    }
    const QString col = json_text(*picked, "column");
    // With no steps the chain is empty, no box is drawn, and only the section of steps follows.
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const bool last = i == chain.size() - 1;
        if (i > 0)
            _add(_connector(QString(), true));
        if (last)
        {
            // One entry stands for the work as a whole, even if it has lanes. For a done work
            // there is no entry, and `col` alone gives the last box its done colour.
            QJsonArray here;
            if (col != QLatin1String("done"))
                here.append(entry(*picked, *picked));
            _add(_stage_box(QJsonObject{{u"owner"_s, chain.at(i)}, {u"title"_s, tr("지금")}}, here, false, true, col, false,
                            false));
        }
        else
            _add(_stage_box(QJsonObject{{u"owner"_s, chain.at(i)}, {u"title"_s, tr("끝냄")}}, {}, true, false, QString(),
                            false, false));
    }
    _steps_section(*picked);
}
