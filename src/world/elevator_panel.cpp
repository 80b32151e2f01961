#include "world/elevator_panel.h"

#include "core/floors.h"
#include "core/json_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString floor_name(const QJsonObject& f) {
    const QString name = json_text(f, "name");
    return name.isEmpty() ? json_text(f, "node") : name;
}
} // namespace

ElevatorPanel::ElevatorPanel(Floors* f, QWidget* parent) : QWidget(parent), floors(f) {
    setObjectName(QStringLiteral("elevator_panel"));
    setAttribute(Qt::WA_AcceptTouchEvents);

    auto* box = new QVBoxLayout(this);
    box->addStretch(1);
    _plate = new QWidget(this);
    _plate->setObjectName(QStringLiteral("elevator_plate"));
    _plate->setAttribute(Qt::WA_StyledBackground, true);
    _plate->setAttribute(Qt::WA_NoMousePropagation); // a press on the plate outside its buttons does nothing
    _plate->setStyleSheet(QStringLiteral("#elevator_plate { background: rgb(58,62,74); border: 2px solid rgb(30,32,38);"
                                         " border-radius: 8px; }"));
    auto* plate_box = new QVBoxLayout(_plate);
    plate_box->setContentsMargins(12, 12, 12, 12);
    plate_box->setSpacing(10);
    _display = new QLabel(_plate);
    _display->setObjectName(QStringLiteral("elevator_display"));
    _display->setAlignment(Qt::AlignCenter);
    _display->setAttribute(Qt::WA_TransparentForMouseEvents);
    _display->setMinimumHeight(40);
    _display->setStyleSheet(QStringLiteral("background: rgb(18,12,10); color: rgb(255,120,60); font-size: 24px;"
                                           " font-family: monospace;"));
    plate_box->addWidget(_display);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (int n = 1; n <= BUTTONS; ++n) {
        auto* b = new QPushButton(QStringLiteral("%1F").arg(n), _plate);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(64, 44);
        connect(b, &QPushButton::clicked, this, [this, n] { _press(n); });
        // Two columns, odd floors left, floors 1-2 in the bottom row.
        grid->addWidget(b, 4 - (n - 1) / 2, (n - 1) % 2);
        _buttons.append(b);
    }
    plate_box->addLayout(grid);
    _close = new QPushButton(QStringLiteral("✕"), _plate);
    _close->setObjectName(QStringLiteral("elevator_close"));
    _close->setFocusPolicy(Qt::NoFocus);
    _close->setMinimumHeight(36);
    connect(_close, &QPushButton::clicked, this, &ElevatorPanel::close_panel);
    plate_box->addWidget(_close);
    box->addWidget(_plate, 0, Qt::AlignHCenter);

    _caption = new QLabel(this);
    _caption->setTextFormat(Qt::PlainText);
    _caption->setWordWrap(true);
    _caption->setAlignment(Qt::AlignCenter);
    _caption->setMaximumWidth(520);
    _caption->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on it closes the panel
    _caption->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    box->addSpacing(10);
    box->addWidget(_caption, 0, Qt::AlignHCenter);
    box->addStretch(1);

    if (floors) {
        const auto rebuild_shown = [this] {
            if (!isHidden())
                rebuild();
        };
        connect(floors, &Floors::changed, this, rebuild_shown);
        connect(floors, &Floors::queues_changed, this, rebuild_shown);
    }
    rebuild();
    hide();
}

void ElevatorPanel::open() {
    _travelling = false;
    _arrow.clear();
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    rebuild();
    if (floors)
        floors->refresh();
}

void ElevatorPanel::close_panel() {
    hide();
    emit closed();
}

QJsonArray ElevatorPanel::building() const {
    if (!floors)
        return {};
    const QJsonObject membership = floors->member_of(floors->current);
    if (!membership.isEmpty()) {
        const QJsonValue list = membership.value(QStringLiteral("floors"));
        return list.isArray() ? list.toArray() : QJsonArray();
    }
    return floors->list;
}

int ElevatorPanel::here_number() const {
    if (!floors || floors->current.isEmpty())
        return 0;
    const QJsonArray list = building();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (json_text(list.at(i).toObject(), "node").compare(floors->current, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

void ElevatorPanel::rebuild() {
    const QJsonArray list = building();
    const int here = here_number();
    for (int n = 1; n <= BUTTONS; ++n) {
        QPushButton* b = _buttons.at(n - 1);
        const bool exists = n <= list.size();
        const QJsonObject f = exists ? list.at(n - 1).toObject() : QJsonObject();
        const bool online = f.value(QStringLiteral("online")).toBool();
        b->setText(exists ? QStringLiteral("%1F  %2").arg(n).arg(floor_name(f)) : QStringLiteral("%1F").arg(n));
        b->setEnabled(exists && online && n != here);
        b->setProperty("lit", n == here);
        b->setStyleSheet(n == here ? QStringLiteral("background: rgb(255,200,90); color: black;") : QString());
    }
    _display_number = here;
    _show_display();
    QStringList lines;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject f = list.at(i).toObject();
        const int n = int(i) + 1;
        const QString state = n == here ? tr("지금 여기") : f.value(QStringLiteral("online")).toBool() ? tr("켜짐") : tr("PC 꺼짐");
        // Waiting things are counted on the other floors only: the current one has no watcher.
        const int waiting = (n == here || !floors) ? 0 : floors->other_count(json_text(f, "node").toLower());
        const QString count = waiting > 0 ? tr("  · 먼저 할 일 %1").arg(waiting) : QString();
        lines << QStringLiteral("%1F  %2 · %3%4").arg(n).arg(floor_name(f), state, count);
    }
    _caption->setText(lines.isEmpty() ? tr("아직 층이 없어요") : lines.join(u'\n'));
}

void ElevatorPanel::_show_display() {
    _display->setText(display_text());
}

QString ElevatorPanel::display_text() const {
    const QString number = _display_number > 0 ? QStringLiteral("%1F").arg(_display_number) : QStringLiteral("F");
    return _arrow + number;
}

QString ElevatorPanel::caption() const { return _caption->text(); }

void ElevatorPanel::_press(int n) {
    if (_travelling || n < 1)
        return;
    const QJsonArray list = building();
    const int here = here_number();
    if (n == here) {
        _caption->setText(tr("%1F · 지금 이 층이에요").arg(n));
        return;
    }
    if (n > list.size()) {
        _caption->setText(tr("%1F 는 아직 없어요.\n다른 PC 에 quorvel 를 설치하고 같은 계정으로 로그인하면 이 층이 생겨요.").arg(n));
        return;
    }
    const QJsonObject f = list.at(n - 1).toObject();
    if (!f.value(QStringLiteral("online")).toBool()) {
        _caption->setText(tr("%1F %2 의 PC 가 꺼져 있어 갈 수 없어요").arg(n).arg(json_text(f, "name")));
        return;
    }
    _travelling = true;
    _buttons.at(qMin(n, BUTTONS) - 1)->setStyleSheet(QStringLiteral("background: rgb(255,200,90); color: black;"));
    _arrow = (here == 0 || n > here) ? QStringLiteral("^") : QStringLiteral("v");
    _show_display();
    const QString node = json_text(f, "node");
    // Hiding the panel during the ride does not cancel it.
    QTimer::singleShot(TRAVEL_MS, this, [this, node] {
        hide();
        emit chosen(node);
    });
}

void ElevatorPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 140)); // the dim layer, black at 55 %
}

void ElevatorPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close_panel();
}
