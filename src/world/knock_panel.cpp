/*
 * Shows knocks and guests as rows of buttons and sends the host's choices to Visits. The list is
 * thrown away and built again from Visits on each rebuild(), so state that must survive a redraw
 * lives in _busy, _asking and the note. Report and block replace the list with a prompt, and
 * _asking keeps Visits' changes from drawing over it. Replies come back through callbacks that
 * check the panel still exists; answers, send-outs and blocks then finish in _complete().
 */
#include "world/knock_panel.h"

#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "core/visits.h"
#include "world/panel_frame.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QColor white(float alpha) {
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, alpha);
}

// Dark text on a fill that is mostly opaque and light, white text on the others.
QColor text_on(const QColor& fill) {
    // Both tests must pass for dark text: white at alpha 0.1 has luminance 1 but is nearly
    // transparent, so it gets white text.
    const double luminance = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
    return fill.alphaF() > 0.5 && luminance > 0.5 ? QColor::fromRgbF(0.1f, 0.08f, 0.05f) : QColor(Qt::white);
}

// Names and companies pass through here before display. Record ids are read with json_text()
// alone, since they go back to Visits and serve as keys in _busy.
QString peer(const QJsonObject& o, const char* key) {
    return PeerText::cut(json_text(o, key));
}
} // namespace

KnockPanel::KnockPanel(Visits* v, QWidget* parent) : QFrame(parent), visits(v) {
    QVBoxLayout* box = PanelFrame::build(this, QStringLiteral("knock_panel"), tr("손님"), &_close);
    connect(_close, &QPushButton::clicked, this, &QWidget::hide);

    _list = new QVBoxLayout;
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(8);
    box->addLayout(_list);

    // The note is not part of _items, so rebuilding the list leaves its text alone and a failure
    // message stays readable above the redrawn buttons' next use.
    _note = PanelFrame::label(
        tr("들어온 손님은 사무실과 사람들만 볼 수 있어요. 직원 이름이나 하는 일은 보이지 않아요. "
           "사무실 앱은 사장님이 허락한 것만 써요."),
        QStringLiteral("color: rgba(255,255,255,166); font-size: 12px;"), this);
    box->addWidget(_note);

    // Changes that arrive while the panel is hidden or a prompt asks are not drawn; open() and the
    // end of a prompt rebuild from the current data and so catch up.
    if (visits) {
        connect(visits, &Visits::changed, this, [this] {
            if (!isHidden() && !_asking)
                rebuild();
        });
    }
    hide();
}

// Both values go into one arg() call, which substitutes in a single pass, so a name that itself
// contains "%2" is shown as written. Chained calls would replace it with the company.
QString KnockPanel::who(const QJsonObject& k) {
    const QString company = peer(k, "guest_company");
    return company.isEmpty() ? tr("%1 사장님").arg(peer(k, "guest_name"))
                             : tr("%1 사장님 (%2)").arg(peer(k, "guest_name"), company);
}

QString KnockPanel::knocked(const QJsonObject& k) {
    const QString company = peer(k, "guest_company");
    return company.isEmpty() ? tr("똑똑! %1 사장님이 노크했어요").arg(peer(k, "guest_name"))
                             : tr("똑똑! %1 사장님 (%2)이 노크했어요").arg(peer(k, "guest_name"), company);
}

// Leaves _busy alone, so reopening the panel does not enable buttons whose request is still
// pending.
void KnockPanel::open() {
    show();
    _asking = false;
    rebuild();
}

void KnockPanel::_clear() {
    PanelFrame::drop(_items);
}

// Adds a label to the list and records it in _items, through which _clear() drops it and lines()
// reads it.
QLabel* KnockPanel::_text(const QString& text, const QString& style, int min_width) {
    QLabel* l = PanelFrame::label(text, style, this);
    if (min_width > 0)
        l->setMinimumWidth(min_width);
    _list->addWidget(l);
    _items.append(l);
    return l;
}

// Adding the button to a row's layout makes the row its parent, so it goes away with the row. Only
// a button placed straight into _list needs its own entry in _items.
QPushButton* KnockPanel::_full_button(QLayout* into, const QString& text, const QColor& fill,
                                      std::function<void()> action) {
    auto* b = new QPushButton(text, this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(42);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The fill shows at rest; under the pointer, pressed and disabled the panel's own look applies.
    b->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 6px; padding: 6px; }"
                       " QPushButton:enabled:!hover:!pressed { background-color: %1; color: %2; }")
            .arg(PanelFrame::css(fill), PanelFrame::css(text_on(fill))));
    // An empty action leaves the click unconnected; the send-out button uses this because its
    // handler needs the pointer returned here.
    if (action)
        connect(b, &QPushButton::clicked, this, std::move(action));
    into->addWidget(b);
    if (into == _list)
        _items.append(b);
    return b;
}

// The handlers hold their own copies of the record, so they stay valid when Visits' lists change.
// The inside flag travels along to _block(), which decides by it whether to emit kick_requested.
void KnockPanel::_safety_row(const QJsonObject& rec, bool inside) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addStretch(1);
    const auto small = [&](const QString& text, std::function<void()> action) {
        auto* b = new QPushButton(text, row);
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(56, 32);
        b->setStyleSheet(
            QStringLiteral("QPushButton { font-size: 13px; padding: 0; color: rgba(255,255,255,179); }"
                           " QPushButton:enabled:!hover:!pressed { background: transparent; }"));
        connect(b, &QPushButton::clicked, this, std::move(action));
        h->addWidget(b);
    };
    small(tr("신고"), [this, rec, inside] { _report(rec, inside); });
    small(tr("차단"), [this, rec, inside] { _ask_block(rec, inside); });
    _list->addWidget(row);
    _items.append(row);
}

void KnockPanel::rebuild() {
    _clear();
    if (!visits)
        return;
    for (const QJsonValue& kv : std::as_const(visits->knocks)) {
        const QJsonObject k = kv.toObject();
        _text(knocked(k), QString(), 260);
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        const QString id = json_text(k, "id");
        // The buttons need an action when they are made, while the action needs both button
        // pointers. The shared, still empty function breaks that circle: it is filled in below,
        // before a click can reach it, and lives as long as the buttons' handlers.
        auto answer = std::make_shared<std::function<void(bool)>>();
        QPushButton* in =
            _full_button(h, tr("들어오게 하기"), UiKit::C_PRIMARY, [answer] { (*answer)(true); });
        QPushButton* no = _full_button(h, tr("거절"), white(0.1f), [answer] { (*answer)(false); });
        *answer = [this, id, in, no](bool accept) {
            in->setEnabled(false);
            no->setEnabled(false);
            // Entered before the request goes out, because _complete() removes the id; if the
            // reply came during the call, a later insert would leave the id busy.
            _busy.insert(id);
            // The reply can arrive after the panel is destroyed, so the callback holds a guarded
            // pointer instead of this.
            QPointer<KnockPanel> self(this);
            visits->answer(id, accept, [self, id](bool ok, const QString& message) {
                if (self)
                    self->_complete(id, ok, message);
            });
        };
        // A redraw creates new, enabled buttons, so a pending answer has to be applied to them
        // again.
        if (_busy.contains(id)) {
            in->setEnabled(false);
            no->setEnabled(false);
        }
        _list->addWidget(row);
        _items.append(row);
        _safety_row(k, false);
    }

    if (!visits->guests.isEmpty())
        _text(tr("들어와 있는 손님"), QStringLiteral("color: %1;").arg(PanelFrame::css(PanelFrame::gold())));
    for (const QJsonValue& gv : std::as_const(visits->guests)) {
        const QJsonObject g = gv.toObject();
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        // Cut keeps the whole text, which lines() reads through full().
        auto* name = new Cut<QLabel>(who(g), row);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(name, 1);
        QPushButton* out = _full_button(h, tr("내보내기"), UiKit::C_DANGER, {});
        // Replaces the expanding width set by _full_button(), leaving the spare room to the name,
        // which has stretch 1.
        out->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        const QString id = json_text(g, "id");
        out->setEnabled(!_busy.contains(id));
        connect(out, &QPushButton::clicked, this, [this, g, id, out] {
            out->setEnabled(false);
            // Marked busy before the signal, since a connected slot may run at once and cause a
            // redraw.
            _busy.insert(id);
            emit kick_requested(g);
            QPointer<KnockPanel> self(this);
            visits->end(id, [self, id](bool ok, const QString& message) {
                if (self)
                    self->_complete(id, ok, message);
            });
        });
        _list->addWidget(row);
        _items.append(row);
        _safety_row(g, true);
    }

    if (visits->knocks.isEmpty() && visits->guests.isEmpty())
        _text(tr("지금은 노크한 사람도, 들어와 있는 손님도 없어요."),
              QStringLiteral("color: rgba(255,255,255,179);"));
}

// With no options there is no way-back button either: the text stands as a progress message, and
// _asking stays true until the reply's callback clears it or open() is called.
void KnockPanel::_prompt(const QString& text, const QList<Option>& options, const QString& back) {
    _asking = true;
    _clear();
    _text(text, QString(), 260);
    for (const Option& o : options)
        _full_button(_list, o.label, o.fill, o.action);
    if (!options.isEmpty()) {
        _full_button(_list, back.isEmpty() ? tr("취소") : back, white(0.06f), [this] {
            _asking = false;
            rebuild();
        });
    }
}

void KnockPanel::_report(const QJsonObject& rec, bool inside) {
    QList<Option> options;
    const QString id = json_text(rec, "id");
    // Each reason becomes a button with its own copy of the code. Success leads to a second prompt
    // offering to block, so _asking stays true; failure returns to the list.
    for (const auto& [text, code] : Visits::report_reasons()) {
        options.append(
            {text, white(0.12f), [this, rec, inside, id, code = code] {
                 _prompt(tr("보내는 중…"), {});
                 QPointer<KnockPanel> self(this);
                 visits->report(id, code, [self, rec, inside](bool ok, const QString& message) {
                     if (!self)
                         return;
                     if (!ok) {
                         // Without this, Visits' later changes would no longer redraw the list.
                         self->_asking = false;
                         self->_note->setText(message);
                         self->rebuild();
                         return;
                     }
                     self->_prompt(
                         tr("신고했어요. quorvel 가 확인한 뒤 조치해요.\n%1을 차단할까요? 차단하면 우리 "
                            "회사에 다시 노크할 수 없어요.")
                             .arg(who(rec)),
                         {{tr("차단하기"), UiKit::C_DANGER,
                           [self, rec, inside] {
                               if (self)
                                   self->_block(rec, inside);
                           }}},
                         tr("닫기"));
                 });
             }});
    }
    _prompt(tr("%1을 신고하는 이유를 골라 주세요.").arg(who(rec)), options);
}

void KnockPanel::_ask_block(const QJsonObject& rec, bool inside) {
    _prompt(tr("%1을 차단할까요?\n차단하면 우리 회사에 다시 노크할 수 없어요%2. 차단은 사장 랩탑 [회사] "
               "앱에서 풀 수 있어요.")
                .arg(who(rec), inside ? tr(" (지금 바로 내보내요)") : QString()),
            {{tr("차단하기"), UiKit::C_DANGER, [this, rec, inside] { _block(rec, inside); }}});
}

void KnockPanel::_block(const QJsonObject& rec, bool inside) {
    _prompt(tr("차단하는 중…"), {});
    // A knock skips the signal, as its sender is not inside yet.
    if (inside)
        emit kick_requested(rec);
    const QString id = json_text(rec, "id");
    _busy.insert(id);
    QPointer<KnockPanel> self(this);
    visits->block(id, [self, id](bool ok, const QString& message) {
        if (!self)
            return;
        // The prompt ends before _complete(), which then either hides the panel or draws the list.
        self->_asking = false;
        self->_note->setText(ok ? tr("차단했어요. 이 사람은 우리 회사에 다시 노크할 수 없어요.") : message);
        self->_complete(id, ok, message);
    });
}

// The id is released first, or the redraw would disable the buttons again. A failure keeps the
// panel open with the message, ready for another try. After a success only waiting knocks keep it
// open: with the last knock answered and two guests inside, it hides.
void KnockPanel::_complete(const QString& id, bool ok, const QString& message) {
    _busy.remove(id);
    if (!ok) {
        _note->setText(message);
        rebuild();
        return;
    }
    if (!visits || visits->knocks.isEmpty())
        hide();
    else
        rebuild();
}

QStringList KnockPanel::lines() const {
    QStringList out;
    for (QWidget* w : _items) {
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            out << b->text();
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            out << l->text();
            continue;
        }
        // Whatever is neither button nor label is a row, so its children are read in the order
        // they were added; its layout is also a child and matches neither cast. Cut is a template
        // and has no meta-object of its own, hence the dynamic_cast.
        for (QObject* c : w->children()) {
            if (auto* cut = dynamic_cast<Cut<QLabel>*>(c))
                out << cut->full();
            else if (auto* b = qobject_cast<QPushButton*>(c))
                out << b->text();
        }
    }
    return out;
}

QString KnockPanel::note() const {
    return _note->text();
}
