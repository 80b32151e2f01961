/*
 * Builds the connection form in code and turns a button press, Enter in the key field or a call to
 * connect_to into an open_requested signal. All three go through _press, which checks the fields
 * and writes the status line before it emits. No connection is made here: the outcome comes back
 * through on_failed or on_connected, which just replace the status text.
 */
#include "shell/start_screen.h"

#include "core/floor_data.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

StartScreen::StartScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("start_screen"));
    auto* card = new QWidget(this);
    card->setMaximumWidth(420);
    auto* title = new QLabel(QStringLiteral("Quorvel"), card);
    QFont big = title->font();
    big.setPixelSize(32);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    _host = new QLineEdit(card);
    _host->setPlaceholderText(QStringLiteral("192.168.0.10"));
    _port = new QLineEdit(QStringLiteral("7780"), card);
    _port->setValidator(new QIntValidator(1, 65535, _port));
    _key = new QLineEdit(card);
    _key->setEchoMode(QLineEdit::Password);
    _go = new QPushButton(tr("연결"), card);
    _go->setDefault(true);
    _status = new QLabel(card);
    // The text can be a failure reason handed in from outside, so it is shown literally; a label
    // left on automatic detection would render markup in it.
    _status->setTextFormat(Qt::PlainText);
    _status->setWordWrap(true);
    _status->setAlignment(Qt::AlignCenter);

    auto* form = new QFormLayout;
    form->addRow(tr("집 PC 주소"), _host);
    form->addRow(tr("포트"), _port);
    form->addRow(tr("접속 키"), _key);

    auto* box = new QVBoxLayout(card);
    box->addWidget(title);
    box->addLayout(form);
    box->addWidget(_go);
    box->addWidget(_status);

    auto* outer = new QVBoxLayout(this);
    // The free height is split 1 to 2, so the card sits above the middle: with 300 spare pixels,
    // 100 go above it and 200 below.
    outer->addStretch(1);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(2);

    connect(_go, &QPushButton::clicked, this, &StartScreen::_press);
    connect(_key, &QLineEdit::returnPressed, this, &StartScreen::_press);
}

void StartScreen::connect_to(const QString& host, int port, const QString& key) {
    _host->setText(host);
    _port->setText(QString::number(port));
    _key->setText(key);
    _press();
}

void StartScreen::_press() {
    const QString host = _host->text().trimmed();
    bool ok = false;
    const int port = _port->text().toInt(&ok);
    // An empty port field makes toInt clear ok, so this one test covers both a blank and a
    // non-numeric port. The key is not checked and may go out empty.
    if (host.isEmpty() || !ok) {
        show_status(tr("집 PC 주소와 포트를 적어 주세요"));
        return;
    }
    FloorData::set_key(host);
    show_status(tr("연결 중…"));
    emit open_requested(host, port, _key->text());
}

void StartScreen::on_failed(const QString& reason) { show_status(reason); }
void StartScreen::on_connected() { show_status(QString()); }
void StartScreen::show_status(const QString& text) { _status->setText(text); }
QString StartScreen::status() const { return _status->text(); }
QString StartScreen::current_home() const { return _host->text().trimmed().toLower(); }
