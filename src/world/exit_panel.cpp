#include "world/exit_panel.h"

#include "core/ui_kit.h"

#include "core/floors.h"
#include "core/json_text.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString GOLD = QStringLiteral("rgb(255,217,115)");

QString floor_name(const QJsonObject& f) {
    const QString name = json_text(f, "name");
    return name.isEmpty() ? json_text(f, "node") : name;
}
} // namespace

ExitPanel::ExitPanel(Floors* f, QWidget* parent) : QFrame(parent), floors(f) {
    setObjectName(QStringLiteral("exit_panel"));
    setAttribute(Qt::WA_StyledBackground, true);
    setAttribute(Qt::WA_NoMousePropagation);
    setStyleSheet(QStringLiteral("#exit_panel { background: rgba(20,23,31,245); border: 2px solid rgba(255,217,115,204);"
                                 " border-radius: 10px; } QLabel { color: white; } ") +
                  UiKit::button_rules() + UiKit::scroll_bar_rules());
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 12, 12, 12);
    box->setSpacing(8);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(tr("외출"), this);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(GOLD));
    head->addWidget(title, 1);
    _close = new QPushButton(QStringLiteral("✕"), this);
    _close->setFocusPolicy(Qt::NoFocus);
    _close->setFixedSize(40, 36);
    connect(_close, &QPushButton::clicked, this, &ExitPanel::close_panel);
    head->addWidget(_close);
    box->addLayout(head);

    auto* scroll = new QScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(120);
    auto* content = new QWidget;
    _list = new QVBoxLayout(content);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(6);
    _list->addStretch(1);
    scroll->setWidget(content);
    UiKit::see_through(scroll);
    box->addWidget(scroll, 1);

    _note = new QLabel(this);
    _note->setTextFormat(Qt::PlainText);
    _note->setWordWrap(true);
    _note->setStyleSheet(QStringLiteral("color: rgba(255,255,255,166); font-size: 12px;"));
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
    show();
    rebuild();
    if (floors) {
        floors->refresh();
        floors->refresh_memberships();
    }
}

void ExitPanel::close_panel() {
    hide();
    emit closed();
}

QPushButton* ExitPanel::_row(const QString& text) {
    auto* b = new QPushButton(_list->parentWidget());
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(42);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 0 10px;"));
    b->setText(text);
    b->setToolTip(text);
    _list->insertWidget(_list->count() - 1, b);
    _rows.append(b);
    _items.append(b);
    return b;
}

void ExitPanel::_add_label(const QString& text, const QString& style) {
    auto* l = new QLabel(text, _list->parentWidget());
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    _list->insertWidget(_list->count() - 1, l);
    _items.append(l);
}

void ExitPanel::rebuild() {
    qDeleteAll(_items);
    _items.clear();
    _rows.clear();
    if (!floors) {
        _note->clear();
        return;
    }
    const QJsonObject here_membership = floors->member_of(floors->current);
    const bool away = !here_membership.isEmpty();
    const bool visit = here_membership.value(QStringLiteral("visit")).toBool();
    QJsonObject home;
    for (const QJsonValue& v : floors->list) {
        if (v.toObject().value(QStringLiteral("online")).toBool()) {
            home = v.toObject();
            break;
        }
    }

    if (away) {
        if (home.isEmpty() && floors->list.isEmpty() && visit) {
            QPushButton* b = _row(tr("방문 끝내기"));
            connect(b, &QPushButton::clicked, this, [this] {
                hide();
                emit leave_requested();
            });
        } else if (!home.isEmpty()) {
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

    for (const QJsonValue& mv : floors->memberships) {
        const QJsonObject m = mv.toObject();
        _add_label(tr("%1 · %2 사장님 회사 (임원)").arg(json_text(m, "company_name"), json_text(m, "owner_name")),
                   QStringLiteral("color: %1;").arg(GOLD));
        const QJsonValue fv = m.value(QStringLiteral("floors"));
        const QJsonArray list = fv.isArray() ? fv.toArray() : QJsonArray();
        if (list.isEmpty()) {
            _add_label(QStringLiteral("  ") + tr("맡은 층이 없습니다"), QStringLiteral("color: rgba(255,255,255,153);"));
            continue;
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonObject f = list.at(i).toObject();
            const QString node = json_text(f, "node");
            const bool current = node.compare(floors->current, Qt::CaseInsensitive) == 0;
            const bool online = f.value(QStringLiteral("online")).toBool();
            const QString state = current ? tr("지금 여기") : online ? tr("켜짐") : tr("PC 꺼짐");
            QStringList team_names;
            for (const QJsonValue& t : f.value(QStringLiteral("teams")).toArray()) {
                if (t.isString())
                    team_names << tr("%1 팀").arg(t.toString());
            }
            const QString teams = team_names.isEmpty() ? QString() : QStringLiteral("  · ") + team_names.join(QStringLiteral(", "));
            QPushButton* b = _row(QStringLiteral("  %1F  %2   (%3)%4").arg(i + 1).arg(floor_name(f), state, teams));
            b->setEnabled(!current && online);
            if (!current && !online)
                b->setStyleSheet(b->styleSheet() + QStringLiteral(" color: rgba(255,255,255,128);"));
            connect(b, &QPushButton::clicked, this, [this, node] {
                hide();
                emit chosen(node);
            });
        }
    }

    if (visit)
        _note->setText(tr("손님으로 와 있어요. 이 회사의 사무실과 사람들만 볼 수 있고, 직원 이름이나 하는 일은 보이지 않아요."));
    else if (floors->memberships.isEmpty() && !away)
        _note->setText(tr("임원으로 들어간 회사는 아직 없어요. 다른 사장님에게 초대 코드를 받으면 사장 랩탑 [회사] 앱의 "
                          "[임원으로 참여]로 들어갈 수 있어요."));
    else
        _note->setText(tr("임원으로 들어간 회사에서는 그 회사 사장님이 맡긴 팀의 직원만 보입니다."));
}

QString ExitPanel::note() const { return _note->text(); }
