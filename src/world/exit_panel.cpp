/*
 * Shows the ways out of the current floor and reports the boss's choice by signal, after hiding
 * itself. The widgets around the list are built once in the constructor; rebuild drops the list's
 * rows and makes them again from floors and visits, which hold the facts, so the panel itself
 * remembers little more than report mode and whether the waiting text is shown. Knocks and reports
 * go to Visits, and their answers come back in callbacks that lead to another rebuild.
 */
#include "world/exit_panel.h"

#include "core/floors.h"
#include "core/json_text.h"
#include "core/keyboard_field.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "core/visits.h"
#include "world/panel_frame.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString STATUS_KNOCK = QStringLiteral("knock");

QString gold_css() {
    return PanelFrame::css(PanelFrame::gold());
}
QString neutral_css() {
    return PanelFrame::css(QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.75f));
}
QString error_css() {
    return PanelFrame::css(QColor::fromRgbF(1.0f, 0.55f, 0.5f));
}

// Text that comes from other companies goes through PeerText::cut before it is shown. Ids and
// nodes that are handed back are read with json_text alone, so no cut changes them.
QString peer(const QJsonObject& o, const char* key) {
    return PeerText::cut(json_text(o, key));
}

QString floor_name(const QJsonObject& f) {
    const QString name = peer(f, "name");
    return name.isEmpty() ? peer(f, "node") : name;
}
} // namespace

ExitPanel::ExitPanel(Floors* f, QWidget* parent) : QFrame(parent), floors(f) {
    QVBoxLayout* box = PanelFrame::build(this, QStringLiteral("exit_panel"), tr("외출"), &_close);
    connect(_close, &QPushButton::clicked, this, &ExitPanel::close_panel);

    _visit_box = new QWidget(this);
    auto* visit = new QVBoxLayout(_visit_box);
    visit->setContentsMargins(0, 0, 0, 0);
    visit->setSpacing(6);
    visit->addWidget(PanelFrame::label(tr("다른 회사 방문"), QStringLiteral("color: %1;").arg(gold_css())));
    auto* knock_row = new QHBoxLayout;
    knock_row->setSpacing(6);
    _address = new KeyboardField(_visit_box);
    _address->setPlaceholderText(tr("회사 주소 (예: apple-banana-orange)"));
    _address->setMaxLength(ADDRESS_MAX);
    _address->setMinimumHeight(42);
    knock_row->addWidget(_address, 1);
    _knock = new QPushButton(tr("노크"), _visit_box);
    _knock->setFocusPolicy(Qt::NoFocus);
    _knock->setFixedSize(70, 42);
    knock_row->addWidget(_knock);
    visit->addLayout(knock_row);
    _message = PanelFrame::label(QString(), QString(), _visit_box);
    _message->setMinimumWidth(240);
    visit->addWidget(_message);
    _set_message(QString(), neutral_css());
    connect(_knock, &QPushButton::clicked, this, [this] { _press_knock(false); });
    connect(_address, &QLineEdit::returnPressed, this, [this] { _press_knock(true); });
    box->addWidget(_visit_box);

    auto* scroll = new QScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(120);
    auto* content = new QWidget;
    _list = new QVBoxLayout(content);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(6);
    // This stretch stays last: _row and _add_label insert at count() - 1, just before it, which
    // keeps the rows packed at the top.
    _list->addStretch(1);
    scroll->setWidget(content);
    UiKit::see_through(scroll);
    box->addWidget(scroll, 1);

    _note =
        PanelFrame::label(QString(), QStringLiteral("color: rgba(255,255,255,166); font-size: 12px;"), this);
    box->addWidget(_note);

    if (floors) {
        connect(floors, &Floors::changed, this, [this] {
            if (!isHidden())
                rebuild();
        });
    }
    hide();
}

void ExitPanel::open() {
    _report_mode = false;
    // Every opening starts afresh: an address typed and refused earlier, and what was said about it, go.
    // A knock that waits keeps its address and its waiting text (the rebuild shows them).
    if (!_waiting()) {
        _address->clear();
        _waiting_shown = false;
        _set_message(QString(), neutral_css());
    }
    show();
    rebuild();
    if (floors) {
        floors->refresh();
        floors->refresh_memberships();
    }
}

// Only this way of hiding emits closed; a chosen row hides the panel and emits its own signal
// instead.
void ExitPanel::close_panel() {
    hide();
    emit closed();
}

// Call it after the rebuild that follows the end of a knock: while _waiting_shown is set, that
// rebuild empties the message line and would wipe this text.
void ExitPanel::show_visit_result(const QString& text) {
    _set_message(text, neutral_css());
}

void ExitPanel::_set_message(const QString& text, const QString& color) {
    _message->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(color));
    _message->setText(text);
}

// Asked of Visits each time rather than stored, so the button, the field and the message follow
// one source. Without visits it is false.
bool ExitPanel::_waiting() const {
    return visits && json_text(visits->mine, "status") == STATUS_KNOCK;
}

// A button goes into _items, which rebuild drops and lines reads, and into _rows, which holds
// buttons alone. The style ends in a semicolon because callers append a colour to it.
QPushButton* ExitPanel::_row(const QString& text) {
    auto* b = new Cut<QPushButton>(text, _list->parentWidget());
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(42);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 0 10px;"));
    _list->insertWidget(_list->count() - 1, b);
    _rows.append(b);
    _items.append(b);
    return b;
}

void ExitPanel::_add_label(const QString& text, const QString& style) {
    QLabel* l = PanelFrame::label(text, style, _list->parentWidget());
    _list->insertWidget(_list->count() - 1, l);
    _items.append(l);
}

void ExitPanel::_render_visit_box(bool away) {
    if (!visits || !visits->supported || away) {
        _visit_box->hide();
        return;
    }
    _visit_box->show();
    const bool waiting = _waiting();
    _address->setReadOnly(waiting);
    _knock->setText(waiting ? tr("그만두기") : tr("노크"));
    if (waiting) {
        _set_message(tr("똑똑! %1 · %2 사장님 회사에 노크했어요. 문을 열어 주기를 기다리는 중…")
                         .arg(peer(visits->mine, "company_name"), peer(visits->mine, "owner_name")),
                     gold_css());
        _waiting_shown = true;
    } else if (_waiting_shown) {
        // The line is cleared only if it held the waiting text. A refusal set by _press_knock
        // therefore survives the rebuild that follows it.
        _waiting_shown = false;
        _set_message(QString(), neutral_css());
    }
}

void ExitPanel::_press_knock(bool from_enter) {
    if (!visits)
        return;
    if (_waiting()) {
        // Enter in the field, which is read-only while the knock waits, neither stops nor repeats it.
        if (from_enter)
            return;
        visits->end(json_text(visits->mine, "id"));
        _set_message(QString(), neutral_css());
        return;
    }
    const QString address = _address->text().trimmed();
    if (address.isEmpty()) {
        _set_message(tr("방문할 회사의 주소를 적어 주세요. 주소는 그 회사 사장님의 [회사] 앱에 있어요."),
                     neutral_css());
        return;
    }
    _knock->setEnabled(false);
    // The answer may come after the panel is gone; the guarded pointer is null then and the
    // callback does nothing.
    QPointer<ExitPanel> self(this);
    visits->knock(address, [self](bool ok, const QString& message) {
        if (!self)
            return;
        self->_knock->setEnabled(true);
        if (!ok)
            self->_set_message(message, error_css());
        self->rebuild();
    });
}

void ExitPanel::_build_report_list() {
    const QJsonObject v = visits->current();
    _note->setText(tr("%1 · %2 사장님 회사를 신고하는 이유를 골라 주세요. 불편하면 언제든 [우리 회사로 "
                      "돌아가기]로 나갈 수 있어요.")
                       .arg(peer(v, "company_name"), peer(v, "owner_name")));
    // Taken now and captured by each reason, so a report names the visit that was on screen when
    // the list was built.
    const QString id = json_text(v, "id");
    for (const auto& [text, code] : Visits::report_reasons()) {
        QPushButton* b = _row(text);
        connect(b, &QPushButton::clicked, this, [this, id, code = code] {
            // _rows is read at the click, so the cancel row, added after this connect, is switched
            // off too.
            for (QPushButton* r : std::as_const(_rows))
                r->setEnabled(false);
            QPointer<ExitPanel> self(this);
            visits->report(id, code, [self](bool ok, const QString& message) {
                if (!self)
                    return;
                self->_report_mode = false;
                self->rebuild();
                // rebuild writes its own note at the end, so the outcome must be set after it.
                // Report mode is left on failure too.
                self->_note->setText(ok ? tr("신고했어요. quorvel 가 확인한 뒤 조치해요.") : message);
            });
        });
    }
    QPushButton* cancel = _row(tr("취소"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        _report_mode = false;
        rebuild();
    });
}

// Has two early ends: without floors the list stays empty, and report mode shows the reasons and a
// cancel row alone. Otherwise the rows come in a fixed order: way home or end of visit, report,
// guests, then the floors of each membership, and the note last.
void ExitPanel::rebuild() {
    PanelFrame::drop(_items);
    _rows.clear();
    if (!floors) {
        _visit_box->hide();
        _note->clear();
        return;
    }
    const QJsonObject here_membership = floors->member_of(floors->current);
    const bool away = !here_membership.isEmpty();
    const bool visit = here_membership.value(QStringLiteral("visit")).toBool();
    const bool visiting = away && visit && visits;
    QJsonObject home;
    for (const QJsonValue& v : std::as_const(floors->list)) {
        // The way home leads to the first own floor that is online: with the first floor off and
        // the next two on, it is the second.
        if (v.toObject().value(QStringLiteral("online")).toBool()) {
            home = v.toObject();
            break;
        }
    }

    _render_visit_box(away);

    if (_report_mode && visiting) {
        _build_report_list();
        return;
    }
    // Report mode ends with the visit; left set, it would open the next visit on the list of
    // reasons.
    _report_mode = false;

    if (away) {
        // An executive sees the way home, disabled if no own floor is online. A visitor whose own
        // floors are all off sees that disabled row and the one that ends the visit; a visitor
        // without floors gets just the latter.
        if (!floors->list.isEmpty() || !visit) {
            if (!home.isEmpty()) {
                QPushButton* b = _row(tr("우리 회사로 돌아가기"));
                const QString node = json_text(home, "node");
                connect(b, &QPushButton::clicked, this, [this, node] {
                    hide();
                    emit chosen(node);
                });
            } else {
                _row(tr("우리 회사로 돌아가기 (켜진 층이 없어요)"))->setEnabled(false);
            }
        }
        // A visitor who cannot go back to a floor of his own can always end the visit.
        if (visit && home.isEmpty()) {
            QPushButton* b = _row(tr("방문 끝내기"));
            connect(b, &QPushButton::clicked, this, [this] {
                hide();
                emit leave_requested();
            });
        }
    }

    if (visiting && visits->supported) {
        QPushButton* b = _row(tr("이 회사 신고하기"));
        b->setStyleSheet(b->styleSheet() + QStringLiteral(" color: rgba(255,255,255,191);"));
        connect(b, &QPushButton::clicked, this, [this] {
            _report_mode = true;
            rebuild();
        });
    }

    if (!away && visits && visits->supported && (!visits->knocks.isEmpty() || !visits->guests.isEmpty())) {
        const qsizetype guests = visits->guests.size();
        const qsizetype knocks = visits->knocks.size();
        QPushButton* b = _row(knocks == 0 ? tr("손님 %1명 · 보기").arg(guests)
                                          : tr("손님 %1명 · 노크 %2 · 보기").arg(guests).arg(knocks));
        connect(b, &QPushButton::clicked, this, [this] {
            hide();
            emit guests_requested();
        });
    }

    for (const QJsonValue& mv : std::as_const(floors->memberships)) {
        const QJsonObject m = mv.toObject();
        _add_label(tr("%1 · %2 사장님 회사 (임원)").arg(peer(m, "company_name"), peer(m, "owner_name")),
                   QStringLiteral("color: %1;").arg(gold_css()));
        // A missing or malformed floors value counts as an empty list and gives the line about no
        // floors.
        const QJsonValue fv = m.value(QStringLiteral("floors"));
        const QJsonArray list = fv.isArray() ? fv.toArray() : QJsonArray();
        if (list.isEmpty()) {
            _add_label(QStringLiteral("  ") + tr("맡은 층이 없습니다"),
                       QStringLiteral("color: rgba(255,255,255,153);"));
            continue;
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonObject f = list.at(i).toObject();
            const QString node = json_text(f, "node");
            // Letter case is ignored, so a node spelled differently in the two places still counts
            // as the current floor.
            const bool current = node.compare(floors->current, Qt::CaseInsensitive) == 0;
            const bool online = f.value(QStringLiteral("online")).toBool();
            const QString state = current ? tr("지금 여기") : online ? tr("켜짐") : tr("PC 꺼짐");
            QStringList team_names;
            for (const QJsonValue& t : f.value(QStringLiteral("teams")).toArray()) {
                if (t.isString())
                    team_names << tr("%1 팀").arg(PeerText::cut(t.toString()));
            }
            const QString teams = team_names.isEmpty()
                                      ? QString()
                                      : QStringLiteral("  · ") + team_names.join(QStringLiteral(", "));
            // The number is the place in this list plus one. Name, state and teams are filled in
            // by one arg call, so a %4 inside a floor's name is not replaced by the teams.
            QPushButton* b =
                _row(QStringLiteral("  %1F  %2   (%3)%4").arg(i + 1).arg(floor_name(f), state, teams));
            // The current floor and floors that are off stay listed but cannot be chosen; an off
            // floor also gets a paler colour.
            b->setEnabled(!current && online);
            if (!current && !online)
                b->setStyleSheet(b->styleSheet() + QStringLiteral(" color: rgba(255,255,255,128);"));
            connect(b, &QPushButton::clicked, this, [this, node] {
                hide();
                emit chosen(node);
            });
        }
    }

    // The order matters: a visitor gets the guest text even without memberships, and the text
    // about invitations needs both no membership and being at home.
    if (visit)
        _note->setText(tr("손님으로 와 있어요. 이 회사의 사무실과 사람들만 볼 수 있고, 직원 이름이나 하는 "
                          "일은 보이지 않아요."));
    else if (floors->memberships.isEmpty() && !away)
        _note->setText(
            tr("임원으로 들어간 회사는 아직 없어요. 다른 사장님에게 초대 코드를 받으면 사장 랩탑 [회사] 앱의 "
               "[임원으로 참여]로 들어갈 수 있어요."));
    else
        _note->setText(tr("임원으로 들어간 회사에서는 그 회사 사장님이 맡긴 팀의 직원만 보입니다."));
}

QStringList ExitPanel::lines() const {
    QStringList out;
    for (QWidget* w : _items) {
        // Cut is a class template, which cannot have a meta-object of its own for qobject_cast,
        // hence dynamic_cast. full gives the whole text even where the button shows less.
        if (auto* b = dynamic_cast<Cut<QPushButton>*>(w))
            out << b->full();
        else if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
    }
    return out;
}

QString ExitPanel::note() const {
    return _note->text();
}
