// The work board's detail page of one work, and the made-up board of a debug build.
#include "apps/board/board_app.h"

#include "core/failure.h"
#include "core/flow_util.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "laptop/boss_laptop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Builds the page for the work named by `_detail` and, separately, assembles a board snapshot out
// of given stages and members. The page looks its work up in the last snapshot each time it is
// built, then adds the heading, the origin, the present holder or lanes, the note, the buttons and
// the steps. Closing a work sends a request and reloads the board once the reply is in, whether it
// succeeded or not. The made-up snapshot uses the same keys the page reads, such as `lanes`,
// `steps` and `column`, so the same drawing code can show it.
QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
} // namespace

// Between redraws only the id of the work is kept, so the content follows the newest snapshot.
// `_tab_bar` and `_tab_row` must exist by now, because the way back to the list is placed there.
void BoardApp::_render_detail() {
    // Made before the lookup, so the message for a work that is gone still has a way back beside
    // it.
    QPushButton* list = _pill_btn(_tab_bar, tr("← 목록"),
                                  [this] {
                                      _detail.clear();
                                      _render();
                                  },
                                  QColor(255, 255, 255, 26));
    list->setObjectName(u"board_detail_back"_s);
    _tab_row->addStretch(1);

    QJsonObject w;
    bool found = false;
    // The loop runs to the end, so if two records shared an id, the later one would be shown.
    for (const QJsonValue& v : _works()) {
        if (json_text(v.toObject(), "id") == _detail) {
            w = v.toObject();
            found = true;
        }
    }
    // `_detail` stays set here: if a later snapshot holds the id again, the next redraw shows the
    // work.
    if (!found) {
        _note(nullptr, tr("이 업무는 이제 목록에 없어요 (어제 이전에 끝났어요)."));
        return;
    }
    const QString col = json_text(w, "column");
    QVBoxLayout* sec = _section(col_name(col));
    sec->addWidget(_text(nullptr, PeerText::cut(json_text(w, "title"), PeerText::BLOCK), 16, QColor(Qt::white)));

    const QString first = _owner_name(json_text(w, "first"));
    // Kept as a raw value because its type carries meaning: an object names who gave the order,
    // anything else means that nobody did.
    const QJsonValue by = w.value(u"by"_s);
    const QString started = json_text(w, "startedAt");
    // The maker runs again on each tick, long after this method has returned, so it captures
    // copies of `by`, `first` and `started` instead of references to locals.
    sec->addWidget(_timed(
        nullptr,
        [this, by, first, started] {
            const QString ago = _ago(started);
            // The owner test must come first. An object with any other role falls through to the
            // executive wording, which needs the name.
            if (by.isObject() && json_text(by.toObject(), "role") == QLatin1String("owner"))
                return tr("지시: 사장님 · 처음 맡은 사람 %1 · %2 시작").arg(first, ago);
            if (by.isObject())
                return tr("지시: 임원 %1 · 처음 맡은 사람 %2 · %3 시작")
                    .arg(PeerText::cut(json_text(by.toObject(), "name")), first, ago);
            return tr("지시: 직원 보고로 시작 · 처음 맡은 사람 %1 · %2 시작").arg(first, ago);
        },
        13, C_DIM));

    const QJsonArray lanes = json_records(w.value(u"lanes"_s));
    // A work without lanes has one holder, read from the work itself. With lanes, the holders,
    // stages and columns come from the lanes, one line for each.
    if (lanes.isEmpty()) {
        QString now = tr("지금: %1").arg(_owner_name(json_text(w, "who")));
        // The stage is added only when its id leads to a title, so a work outside the pipeline
        // shows no dangling separator.
        if (const QString t = _stage_title(json_text(w, "stage")); !t.isEmpty())
            now += u" · "_s + t;
        sec->addWidget(_text(nullptr, now, 13, col_ink(col)));
    } else {
        sec->addWidget(_text(nullptr, tr("지금: 동시에 %1갈래").arg(lanes.size()), 13, rgb(0.6, 0.85, 1.0)));
        for (const QJsonValue& v : lanes) {
            const QJsonObject lane = v.toObject();
            const QString t = _stage_title(json_text(lane, "stage"));
            // Each line takes the colour of its own lane's column, so one lane waiting for the
            // boss stands out among lanes that are running.
            sec->addWidget(_text(nullptr,
                                 u"● %1%2 · %3 — %4"_s.arg(_owner_name(json_text(lane, "who")),
                                                          t.isEmpty() ? QString() : u" · "_s + t,
                                                          col_name(json_text(lane, "column")),
                                                          PeerText::cut(json_text(lane, "note"), PeerText::BLOCK)),
                                 13, col_ink(json_text(lane, "column"))));
        }
    }
    if (const QString note = json_text(w, "note"); !note.isEmpty())
        sec->addWidget(_text(nullptr, PeerText::cut(note, PeerText::BLOCK), 13, C_DIM));

    auto* row_w = new QWidget(nullptr);
    auto* row = new QHBoxLayout(row_w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Copied into the button's handler, since `w` is gone by the time of the click.
    const QString who = json_text(w, "who");
    const bool boss = col == QLatin1String("boss");
    // In the boss column only the label and the colours differ; the click opens the chat with the
    // holder in both cases.
    QPushButton* chat = _pill_btn(row_w, boss ? tr("결정 카드 보기") : tr("대화 보기"),
                                  [this, who] {
                                      if (ui)
                                          ui->open_chat(who);
                                  },
                                  boss ? rgb(1.0, 0.8, 0.3) : rgb(0.32, 0.4, 0.58),
                                  boss ? rgb(0.15, 0.12, 0.05) : QColor(Qt::white));
    chat->setObjectName(u"board_chat"_s);
    // An empty `_me` is what counts as the owner here. Without a host there is no owner, so the
    // close button is left out too.
    const bool owner = ui && ui->_me.isEmpty();
    // Closing is offered only for a work that is not done, is not marked `legacy`, and is viewed
    // by the owner.
    if (col != QLatin1String("done") && !w.value(u"legacy"_s).toBool() && owner) {
        const QString id = json_text(w, "id");
        QPushButton* close = _pill_btn(row_w, tr("끝난 걸로 표시"), [this, id] { _close_work(id); },
                                       QColor(255, 255, 255, 26));
        close->setObjectName(u"board_close"_s);
    }
    row->addStretch(1);
    sec->addWidget(row_w);

    // Comes last, so the history of steps stands below the present state and the buttons.
    _steps_section(w);
}

// The board is not changed locally; the work moves only when the reload brings a new snapshot.
void BoardApp::_close_work(const QString& id) {
    // The reply may arrive after this widget has been destroyed. The guarded pointer turns null
    // then, and the handler leaves without touching the object.
    const QPointer<BoardApp> self(this);
    _request(ui ? ui->bridge.data() : nullptr, u"work.close"_s, QJsonObject{{u"work"_s, id}},
             [self](const QJsonObject& res) {
                 if (!self)
                     return;
                 // A reply without `ok` also reads as false and takes the failure path.
                 if (!res.value(u"ok"_s).toBool()) {
                     // Shown now, and again once the reload below has answered (which clears the line).
                     const QString text = PeerText::cut(Failure::of(res, tr("처리하지 못했어요")), PeerText::BLOCK);
                     self->_say(text);
                     self->_held_notice = text;
                 }
                 // Runs after a failure as well, because the work may have changed on the server
                 // in the meantime.
                 self->refresh();
             });
}

// The fixture board: as many works as stages (at least three) spread over the columns, each with the
// steps that led to its stage, the first parallel stage's branches as the first work's lanes, and one
// member busy outside any work. Times count back from `now`.
QJsonObject BoardApp::_fake_board(const QJsonArray& stages, const QJsonArray& members, const QString& team,
                                  const QDateTime& now) {
    // Writes the form that `_unix` reads: UTC, 19 characters, then a Z. With `now` at 12:00:00
    // UTC, 90 minutes gives 10:30:00 of the same day.
    const auto ago = [&now](int minutes) -> QString {
        return now.toUTC().addSecs(-60LL * minutes).toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u'Z';
    };
    // Past the last stage this gives an empty object, which the steps below take as "no stage".
    const auto stage_at = [&stages](qsizetype k) { return k < stages.size() ? stages.at(k).toObject() : QJsonObject(); };
    // Wraps round the member list, and the empty check also keeps the modulo from dividing by
    // zero.
    const auto member_at = [&members](qsizetype k) -> QString {
        return members.isEmpty() ? QString() : members.at(k % members.size()).toString();
    };
    // Both tables have six entries, matching the `i % 6` used below; a longer or shorter table
    // needs that number changed too.
    static const char* const COLS[] = {"doing", "boss", "queued", "boss", "done", "doing"};
    static const char* const TITLES[] = {"신규 가입 화면 만들기", "주간 매출 보고서",     "결제 오류 고치기",
                                         "여름 프로모션 배너",   "고객 문의 답변 정리", "앱 아이콘 새로 그리기"};
    const QHash<QString, QString> notes{
        {u"doing"_s, u"초안을 다듬는 중이에요"_s},
        {u"boss"_s, u"시안 두 가지 중 골라 주세요"_s},
        {u"queued"_s, u"앞 일이 끝나면 바로 받아요"_s},
        {u"done"_s, u"보고까지 마쳤어요"_s},
    };
    // No stages still give three works, and five stages give five.
    const qsizetype count = qMax<qsizetype>(3, stages.size());
    QJsonArray works;
    for (qsizetype i = 0; i < count; ++i) {
        const QJsonObject stage = stages.isEmpty() ? QJsonObject() : stages.at(i % stages.size()).toObject();
        // A stage without an owner goes to a member by position. A stage owned by the boss is held
        // by the first member, so the work has an employee as its holder.
        QString holder = json_text(stage, "owner");
        if (holder.isEmpty())
            holder = member_at(i);
        else if (holder == QLatin1String("boss"))
            holder = member_at(0);
        const QString col = QLatin1String(COLS[i % 6]);
        const QString stage_id = json_text(stage, "id");
        QJsonArray steps;
        const qsizetype last = stages.isEmpty() ? 0 : i % stages.size();
        // With five stages, work 2 gets steps 0, 1 and 2, dated 90, 60 and 30 minutes back. The
        // first two are done and have a null `to`; the last is pending and goes to the holder.
        for (qsizetype k = 0; k <= last; ++k) {
            const QJsonObject sk = stage_at(k);
            const QString from = sk.isEmpty() ? holder : json_text(sk, "owner");
            steps.append(QJsonObject{
                {u"id"_s, u"c%1%2"_s.arg(i).arg(k)},
                {u"kind"_s, u"step"_s},
                {u"from"_s, from},
                {u"to"_s, k == i ? QJsonValue(holder) : QJsonValue(QJsonValue::Null)},
                {u"stage"_s, json_text(sk, "id")},
                {u"toStage"_s, stage_id},
                {u"status"_s, k < i ? u"done"_s : u"pending"_s},
                {u"done"_s, u"%1 단계를 마쳤어요"_s.arg(json_text(sk, "title"))},
                {u"at"_s, ago(int(30 * (i - k + 1)))},
            });
        }
        const bool boss = col == QLatin1String("boss");
        // The start lies 90 + 40 * i minutes back, which is before the first step at 30 * (i + 1):
        // for work 2, 170 against 90.
        works.append(QJsonObject{
            {u"id"_s, u"fake%1"_s.arg(i + 1)},
            {u"title"_s, QString::fromUtf8(TITLES[i % 6])},
            {u"by"_s, QJsonObject{{u"role"_s, u"owner"_s}, {u"name"_s, u"김사장"_s}}},
            {u"first"_s, members.isEmpty() ? holder : members.at(0).toString()},
            {u"startedAt"_s, ago(int(90 + 40 * i))},
            {u"lastAt"_s, ago(5)},
            {u"column"_s, col},
            {u"who"_s, holder},
            {u"bossKind"_s, boss ? QJsonValue(u"card"_s) : QJsonValue(QJsonValue::Null)},
            {u"card"_s, boss ? QJsonValue(u"c%1"_s.arg(i)) : QJsonValue(QJsonValue::Null)},
            {u"stage"_s, stage_id},
            {u"note"_s, notes.value(col)},
            {u"since"_s, ago(int(12 + 7 * i))},
            {u"steps"_s, steps},
        });
    }
    // The first parallel stage's branches run as the first work's lanes.
    for (const QJsonValue& v : stages) {
        const QJsonObject s = v.toObject();
        // Only the first parallel stage is used; the break at the end of the loop body stops the
        // search even if it gave no lanes.
        if (!FlowUtil::is_parallel(s))
            continue;
        static const char* const LANE_COLS[] = {"doing", "boss", "queued"};
        QJsonArray lanes;
        int k = 0;
        for (const QJsonValue& n : s.value(u"next"_s).toArray()) {
            for (const QJsonValue& t : stages) {
                const QJsonObject branch = t.toObject();
                // A branch id that matches no stage is skipped without advancing `k`, so the lane
                // columns and the numbers in the notes run on without a gap.
                if (json_text(branch, "id") != n.toString())
                    continue;
                lanes.append(QJsonObject{{u"who"_s, json_text(branch, "owner")},
                                         {u"column"_s, QLatin1String(LANE_COLS[k % 3])},
                                         {u"stage"_s, json_text(branch, "id")},
                                         {u"note"_s, u"%1번 갈래 진행 중이에요"_s.arg(k + 1)},
                                         {u"since"_s, ago(8 + 5 * k)}});
                ++k;
                break;
            }
        }
        // A fork whose branches name no stage gives no lanes, and the first work stays as it was.
        if (!lanes.isEmpty() && !works.isEmpty()) {
            // Reading from a QJsonArray gives a copy, so the changed work has to be put back with
            // `replace`.
            QJsonObject first = works.at(0).toObject();
            first.insert(u"lanes"_s, lanes);
            first.insert(u"column"_s, u"boss"_s);
            first.insert(u"bossKind"_s, u"card"_s);
            first.insert(u"stage"_s, lanes.at(0).toObject().value(u"stage"_s));
            works.replace(0, first);
        }
        break;
    }
    // `now` comes from the same base as the other times, so ages measured against it match the
    // offsets chosen above.
    return QJsonObject{
        {u"team"_s, team},
        {u"works"_s, works},
        {u"others"_s, QJsonArray{QJsonObject{{u"name"_s, members.isEmpty() ? QString() : members.last().toString()},
                                             {u"state"_s, u"working"_s},
                                             {u"detail"_s, u"자료를 모으는 중"_s}}}},
        {u"now"_s, ago(0)},
    };
}
