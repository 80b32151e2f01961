#include "shell/hire_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HireDialog::HireDialog(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("hire_dialog"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#hire_dialog { background: rgba(20,23,31,245); border: 2px solid rgba(255,217,115,200);"
                                 " border-radius: 10px; } QLabel { color: white; }"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 12, 12, 12);
    auto* head = new QHBoxLayout;
    head->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("hire_close"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setFixedSize(40, 36);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    head->addWidget(close);
    box->addLayout(head);
    box->addStretch(1);
    hide();
}

void HireDialog::open(const QString& team) {
    _team = team;
    _hire_hidden_for_login = false;
    _pop();
}

void HireDialog::_pop() {
    if (popup)
        popup(this, SIZE);
    else
        show();
}

void HireDialog::_on_gate_opened() {
    if (isHidden())
        return;
    hide();
    _hire_hidden_for_login = true;
}

void HireDialog::_on_gate_cancelled() {
    if (!_hire_hidden_for_login)
        return;
    _hire_hidden_for_login = false;
    _pop();
}
