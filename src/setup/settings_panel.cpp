/*
 * Builds the settings panel with its walking speeds, screen language, work language and account
 * sections, and keeps its height matched to its content. Speeds and the screen language are
 * changed here directly through States and Lang, while a work language change, logout and account
 * deletion are only signalled to the owner. refresh() copies the values in effect into the labels
 * and button marks, and the handlers that change a value call it afterwards. open() chooses which
 * sections show, and changes in what is shown are followed by _refit_later(), which measures the
 * content again and resizes the panel.
 */
#include "setup/settings_panel.h"

#include "core/ui_kit.h"

#include "core/lang.h"
#include "core/markers.h"
#include "core/states.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// The order here is also the order of screen_langs and work_langs: refresh() and the marked_
// methods use one index for all three, so a button must be added to both lists for each entry.
const QList<QPair<QString, QString>> SettingsPanel::LANGS = {{QStringLiteral("ko"), QStringLiteral("한국어")},
                                                            {QStringLiteral("en"), QStringLiteral("English")}};

SettingsPanel::SettingsPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("settings_panel"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#settings_panel { background: rgba(20,23,31,245); border: 2px solid rgba(255,217,115,200);"
                                 " border-radius: 10px; } QLabel { color: white; }"
                                 " #settings_content { background: transparent; } ") +
                  UiKit::button_rules());
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 12, 12, 12);
    box->setSpacing(8);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(tr("설정"), this);
    QFont title_font = title->font();
    title_font.setPixelSize(18);
    title->setFont(title_font);
    head->addWidget(title, 1);
    close_button = _button(QStringLiteral("✕"), this);
    close_button->setFixedWidth(40);
    connect(close_button, &QPushButton::clicked, this, &QWidget::hide);
    head->addWidget(close_button);
    box->addLayout(head);

    _scroll = new QScrollArea(this);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("settings_content"));
    // The content is exactly as wide as the scroll area: its texts wrap there instead of running on
    // past the panel's edge.
    _content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    _scroll->setWidget(_content);
    UiKit::see_through(_scroll);
    box->addWidget(_scroll, 1);

    // 1. Walking speeds.
    col->addWidget(_heading(tr("걷는 속도"), _content));
    // Builds one row and stores its widgets in the members passed by reference. The connects below
    // need those pointers, so they have to come after both calls.
    const auto walk_row = [this, col](const QString& who, QPushButton*& minus, QLabel*& value, QPushButton*& plus) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(who, _content);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        minus = _button(QStringLiteral("−"), _content);
        minus->setFixedWidth(STEP_W);
        value = new QLabel(_content);
        value->setAlignment(Qt::AlignCenter);
        value->setMinimumWidth(44);
        plus = _button(QStringLiteral("+"), _content);
        plus->setFixedWidth(STEP_W);
        row->addWidget(minus);
        row->addWidget(value);
        row->addWidget(plus);
        col->addLayout(row);
    };
    walk_row(tr("사장"), boss_minus, _boss_factor, boss_plus);
    walk_row(tr("직원"), emp_minus, _emp_factor, emp_plus);
    connect(boss_minus, &QPushButton::clicked, this, [this] { _step_walk(true, -States::WALK_STEP); });
    connect(boss_plus, &QPushButton::clicked, this, [this] { _step_walk(true, States::WALK_STEP); });
    connect(emp_minus, &QPushButton::clicked, this, [this] { _step_walk(false, -States::WALK_STEP); });
    connect(emp_plus, &QPushButton::clicked, this, [this] { _step_walk(false, States::WALK_STEP); });
    col->addWidget(_note(tr("지금 속도를 1배로, 0.5배씩 5배까지 빠르게 할 수 있어요. 이 기기에만 저장돼요."), _content));
    walk_default = _button(tr("기본값(1배)으로"), _content);
    connect(walk_default, &QPushButton::clicked, this, [this] {
        States::boss_walk = States::WALK_DEFAULT;
        States::emp_walk = States::WALK_DEFAULT;
        States::save_walk();
        refresh();
    });
    col->addWidget(walk_default);

    // 2. The screen language.
    col->addWidget(_heading(tr("화면 언어"), _content));
    device_lang = _button(tr("기기 언어 따르기"), _content);
    // A click flips a checkable button by itself, even when it chooses what is already chosen. The
    // handlers therefore end in refresh(), which sets the marks from the stored choice.
    device_lang->setCheckable(true);
    connect(device_lang, &QPushButton::clicked, this, [this] {
        // An empty code means no language of its own: refresh() then marks this button and not one
        // of the languages.
        Lang::choose(QString());
        refresh();
    });
    col->addWidget(device_lang);
    auto* screen_row = new QHBoxLayout;
    for (const auto& [code, name] : LANGS) {
        QPushButton* b = _button(name, _content);
        b->setCheckable(true);
        // The code is copied into the lambda, since the loop variable is gone by the time the
        // button is clicked.
        connect(b, &QPushButton::clicked, this, [this, code = code] {
            Lang::choose(code);
            refresh();
        });
        screen_langs.append(b);
        screen_row->addWidget(b);
    }
    col->addLayout(screen_row);
    col->addWidget(_note(tr("앱 화면의 언어예요. 직원이 보고하는 언어는 아래 '업무 언어'에서 정해요."), _content));

    // 3. The work language.
    _work_section = new QWidget(_content);
    auto* work_col = new QVBoxLayout(_work_section);
    work_col->setContentsMargins(0, 0, 0, 0);
    work_col->setSpacing(8);
    work_col->addWidget(_heading(tr("업무 언어"), _work_section));
    auto* work_row = new QHBoxLayout;
    for (const auto& [code, name] : LANGS) {
        QPushButton* b = _button(name, _work_section);
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, [this, code = code] {
            refresh(); // the mark shows the language in effect until the shell applies the answer
            // Choosing the language already in effect asks for nothing.
            if (code != Markers::work_lang)
                emit work_lang_requested(code);
        });
        work_langs.append(b);
        work_row->addWidget(b);
    }
    work_col->addLayout(work_row);
    work_col->addWidget(_note(tr("직원이 보고하는 언어예요. 바꾸면 다음에 출근할 때부터 그 언어로 일해요."), _work_section));
    // Stays hidden until open() or allow_work_lang() says that the work language can be changed.
    _work_section->hide();
    col->addWidget(_work_section);

    // 4. The account.
    _account_section = new QWidget(_content);
    auto* acc_col = new QVBoxLayout(_account_section);
    acc_col->setContentsMargins(0, 0, 0, 0);
    acc_col->setSpacing(8);
    acc_col->addWidget(_heading(tr("계정"), _account_section));
    logout_button = _button(tr("로그아웃"), _account_section);
    connect(logout_button, &QPushButton::clicked, this, &SettingsPanel::_on_logout);
    acc_col->addWidget(logout_button);
    delete_button = _button(tr("계정 삭제"), _account_section);
    delete_button->setProperty(UiKit::LOOK, QStringLiteral("quiet")); // dimmed, still readable
    connect(delete_button, &QPushButton::clicked, this, &SettingsPanel::_toggle_delete_box);
    acc_col->addWidget(delete_button);
    _delete_box = new QWidget(_account_section);
    auto* del_col = new QVBoxLayout(_delete_box);
    del_col->setContentsMargins(0, 0, 0, 0);
    del_col->setSpacing(6);
    del_col->addWidget(_note(tr("quorvel 계정을 지워요. 회사와 층 목록, 임원·손님 기록, 이 계정으로 로그인한 모든 기기의 "
                                "연결이 사라지고 되돌릴 수 없어요.\n집 PC 의 직원·파일·대화는 그 PC 에 그대로 남아요."),
                             _delete_box));
    auto* del_row = new QHBoxLayout;
    delete_confirm = _button(tr("계정 지우기"), _delete_box);
    delete_cancel = _button(tr("취소"), _delete_box);
    del_row->addWidget(delete_confirm);
    del_row->addWidget(delete_cancel);
    del_col->addLayout(del_row);
    _delete_status = new QLabel(_delete_box);
    _delete_status->setTextFormat(Qt::PlainText);
    _delete_status->setWordWrap(true);
    del_col->addWidget(_delete_status);
    // The panel deletes nothing itself. It shows the progress text and leaves the work to the
    // receiver of the signal, which can report a failure through delete_failed(); the box stays
    // open so that this message can be read.
    connect(delete_confirm, &QPushButton::clicked, this, [this] {
        _delete_status->setText(tr("지우는 중..."));
        emit delete_requested();
    });
    connect(delete_cancel, &QPushButton::clicked, this, [this] {
        _delete_box->hide();
        _refit_later();
    });
    _delete_box->hide();
    acc_col->addWidget(_delete_box);
    col->addWidget(_account_section);
    col->addStretch(1);

    // Has to come after all sections are built, because refresh() uses the labels and buttons of
    // three of them.
    refresh();
    hide();
}

// Without focus on click, a button doesn't take the keyboard away from whatever had it before.
QPushButton* SettingsPanel::_button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(BUTTON_H);
    return b;
}

QLabel* SettingsPanel::_heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: rgb(255,217,115); font-weight: bold;"));
    return l;
}

QLabel* SettingsPanel::_note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: rgba(255,255,255,170); font-size: 12px;"));
    return l;
}

// Brings the panel back to its first state: an armed logout or an opened delete box from an
// earlier showing must not carry over, or a single press could log the user out.
void SettingsPanel::open(bool can_logout, bool can_work_lang) {
    _work_section->setVisible(can_work_lang);
    _logout_armed = false;
    logout_button->setText(tr("로그아웃"));
    _delete_box->hide();
    _delete_status->clear();
    _account_section->setVisible(can_logout);
    show();
    refresh();
    _refit_later();
}

void SettingsPanel::allow_work_lang(bool can) {
    // isHidden() differs from can exactly when the section already is as wanted: shown with can
    // true gives false != true. Returning then spares a new measurement when the owner calls this
    // repeatedly.
    if (_work_section->isHidden() != can)
        return;
    _work_section->setVisible(can);
    _refit_later();
}

void SettingsPanel::refresh() {
    _boss_factor->setText(States::walk_label(States::boss_walk));
    _emp_factor->setText(States::walk_label(States::emp_walk));
    const QString chosen = Lang::chosen();
    device_lang->setChecked(chosen.isEmpty());
    // When the chosen code is empty, no entry matches and the language buttons all lose their
    // marks. The two rows are compared with different values, so they can mark different
    // languages.
    for (int i = 0; i < LANGS.size(); ++i) {
        screen_langs.at(i)->setChecked(LANGS.at(i).first == chosen);
        work_langs.at(i)->setChecked(LANGS.at(i).first == Markers::work_lang);
    }
}

void SettingsPanel::delete_failed(const QString& msg) { _delete_status->setText(msg); }

// Takes the height the whole panel may use, head and margins included. The value is kept for later
// measurements; 0 means no limit, and negative values are treated as 0.
void SettingsPanel::fit(int max_h) {
    _max_h = qMax(0, max_h);
    _refit();
}

void SettingsPanel::_step_walk(bool boss, double step) {
    // A reference, so that the assignment below changes the value in States itself.
    double& factor = boss ? States::boss_walk : States::emp_walk;
    // The sum is snapped first and limited last, so the result can't leave the range from WALK_MIN
    // to WALK_MAX. At WALK_MAX another plus leaves the factor where it is.
    factor = qBound(States::WALK_MIN, States::_snap_walk(factor + step), States::WALK_MAX);
    States::save_walk();
    refresh();
}

// Logging out takes two presses: the first arms the button and changes its text, the second sends
// the signal. Using other controls in between doesn't disarm it; the second press and open() do.
void SettingsPanel::_on_logout() {
    if (!_logout_armed) {
        _logout_armed = true;
        logout_button->setText(tr("한 번 더 누르면 로그아웃해요"));
        return;
    }
    _logout_armed = false;
    logout_button->setText(tr("로그아웃"));
    // The panel is reset and hidden before the signal goes out, so nothing here touches it after
    // the receiver has acted.
    hide();
    emit logout_requested();
}

// Serves both directions. The old status text is cleared each time, and the box is scrolled into
// view just when it opens, as it sits at the lower end of the content.
void SettingsPanel::_toggle_delete_box() {
    const bool show_box = _delete_box->isHidden();
    _delete_status->clear();
    _delete_box->setVisible(show_box);
    _refit_later(show_box ? _delete_box : nullptr);
}

void SettingsPanel::_refit() {
    // Wrapped texts make the content taller the narrower it is: measured at the width it will get.
    const QMargins m = layout()->contentsMargins();
    // The outer margins are 12 on each side, so a panel 324 wide leaves 300 for the content.
    // Before the panel has a width, the content's own wish is used.
    const int content_w = width() > 0 ? width() - m.left() - m.right() : _content->sizeHint().width();
    const int content_h = _content->hasHeightForWidth() ? _content->heightForWidth(content_w) : _content->sizeHint().height();
    // Content that fits keeps its own height; taller content is cut to what the limit leaves below
    // the head and then scrolls. The scroll part isn't pressed below MIN_SCROLL_H for a small
    // limit, so the panel can then be taller than _max_h.
    const int h = _max_h <= 0 ? content_h : qMin(content_h, qMax(MIN_SCROLL_H, _max_h - HEAD_AND_MARGINS));
    // Equal minimum and maximum fix the height, so the size hint read below follows from it.
    _scroll->setMinimumHeight(h);
    _scroll->setMaximumHeight(h);
    // The panel shrinks to its content's height; its width is its owner's.
    resize(width() > 0 ? width() : sizeHint().width(), sizeHint().height());
}

// Waits for the event loop, so that the layout can take in widgets just shown or hidden before it
// is measured. Scrolling to reveal waits one more turn, because the scroll range follows from the
// new size. The timers end with the panel, and the QPointer covers a target deleted in the
// meantime.
void SettingsPanel::_refit_later(QWidget* reveal) {
    QPointer<QWidget> target(reveal);
    QTimer::singleShot(0, this, [this, target] {
        _refit();
        if (!target)
            return;
        QTimer::singleShot(0, this, [this, target] {
            if (target)
                _scroll->ensureWidgetVisible(target);
        });
    });
}

// These three report the section's own setting and not whether it is on screen, so they give the
// same answer while the panel is hidden.
bool SettingsPanel::work_lang_shown() const { return !_work_section->isHidden(); }
bool SettingsPanel::account_shown() const { return !_account_section->isHidden(); }
bool SettingsPanel::delete_box_shown() const { return !_delete_box->isHidden(); }
QString SettingsPanel::boss_factor_text() const { return _boss_factor->text(); }
QString SettingsPanel::emp_factor_text() const { return _emp_factor->text(); }
QString SettingsPanel::delete_status() const { return _delete_status->text(); }
int SettingsPanel::scroll_min_height() const { return _scroll->minimumHeight(); }

// Reads the marks on the buttons and not Lang, so it shows what the last refresh() set. The device
// button is asked first, and a null string comes back when no button is marked.
QString SettingsPanel::marked_screen_lang() const {
    if (device_lang->isChecked())
        return QStringLiteral("");
    for (int i = 0; i < LANGS.size(); ++i) {
        if (screen_langs.at(i)->isChecked())
            return LANGS.at(i).first;
    }
    return {};
}

// Gives a null string when the work language in effect is not among LANGS, as refresh() then marks
// none of the buttons.
QString SettingsPanel::marked_work_lang() const {
    for (int i = 0; i < LANGS.size(); ++i) {
        if (work_langs.at(i)->isChecked())
            return LANGS.at(i).first;
    }
    return {};
}
