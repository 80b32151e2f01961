/*
 * Builds the hiring form, collects its choices and sends them as one `hire` request. open() resets
 * the form, fills the teams and the work places, then shows the dialog; the home PC's folders and
 * windows arrive later and refill the list. Two arrays, _hire_teams and _hire_sources, run
 * parallel to the rows of their combo boxes, so a row index is the link between what is shown and
 * what is sent. Confirming runs through the engine's gate, which may hide the dialog and resume
 * later. Answers come asynchronously, so their handlers check that the dialog still exists, and
 * list answers also carry a tag that drops outdated ones.
 */
#include "shell/hire_dialog.h"

#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/failure.h"
#include "core/flow_layout.h"
#include "core/home_path.h"
#include "core/json_text.h"
#include "core/markers.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/team_colors.h"
#include "core/ui_kit.h"
#include "setup/folder_picker.h"
#include "world/look_picker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The context handed over with each text that work() looks up. It is spelled like the context in
// the QT_TRANSLATE_NOOP marks below; both have to change together.
const char* const CONTEXT = "HireDialog";



// A QLabel guesses the format of its text by default. Plain text is forced here because folder
// paths and app names end up in these labels and must appear as typed, even when they look like
// markup.
QLabel* plain_label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// The font is taken by value, so the widget's family and weight carry over and only the copy gets
// the new pixel size.
QFont sized(QFont font, int px) {
    font.setPixelSize(px);
    return font;
}

// Turns one of the marked source texts into the text stored with an employee. The literals hold
// Korean, hence fromUtf8. Confirming compares the role field with the same call's result, so
// filling and comparing must both go through here.
QString work(const char* text) { return Markers::work(QString::fromUtf8(text), QString::fromLatin1(CONTEXT)); }

// The kinds of work place entries. `tmux` and `dir` add an argument of their own to the request,
// `new` adds none, and `pick` opens the folder picker instead of standing for a place.
const QString KIND_NEW = QStringLiteral("new");
const QString KIND_TMUX = QStringLiteral("tmux");
const QString KIND_DIR = QStringLiteral("dir");
const QString KIND_PICK = QStringLiteral("pick");

// A peer's text on one line of a choice list.
QString one_line(const QString& text) { return PeerText::cut(text.left(4 * PeerText::LINE).simplified()); }

// When a conversation was last written, in ms since the epoch; 0 when its record has no usable time
// (missing, no number, not after the epoch, or past any date a clock shows).
qint64 session_mtime(const QJsonObject& session) {
    constexpr double LATEST = 1e14; // about the year 5000
    const QJsonValue mtime = session.value(QStringLiteral("mtime"));
    // Digits inside a JSON string do not count as a number here and give 0.
    if (!mtime.isDouble())
        return 0;
    const double ms = mtime.toDouble();
    // The range is tested before the cast, because converting a double that does not fit into
    // qint64 is undefined. The fraction is cut off: 1700000000000.9 becomes 1700000000000, while
    // -5 and 2e14 both become 0.
    return ms > 0 && ms <= LATEST ? qint64(ms) : 0;
}

// Two entries of the work places stand for the same place.
bool same_place(const QJsonObject& a, const QJsonObject& b) {
    // An empty first record matches nothing, which makes the first fill after opening count as a
    // new place. The flags `attached` and `claude` are left out of the comparison, so a window
    // stays the same place when those change; a changed folder makes it another one.
    return !a.isEmpty() && json_text(a, "kind") == json_text(b, "kind") && json_text(a, "dir") == json_text(b, "dir") &&
           json_text(a, "tmux") == json_text(b, "tmux");
}

} // namespace

// The values follow the order label, name, role, persona, owns, deliverable. The texts are merely
// marked here and looked up on use: the label through tr() for the button, the others through
// work() for the employee. The position matters too, since open() applies entry 0 and the buttons
// are named and connected by index.
const QList<HireDialog::Preset> HireDialog::PRESETS = {
    {QT_TRANSLATE_NOOP("HireDialog", "개발자"), "dev", QT_TRANSLATE_NOOP("HireDialog", "개발자"),
     QT_TRANSLATE_NOOP("HireDialog", "꼼꼼하고 현실적인 개발자. 일정과 기술 부채를 따지고, 코드와 근거로 말한다."),
     QT_TRANSLATE_NOOP("HireDialog", "맡은 기능을 만들고 고친다 (코드, 테스트)"),
     QT_TRANSLATE_NOOP("HireDialog", "동작하는 코드와 바뀐 점 요약")},
    {QT_TRANSLATE_NOOP("HireDialog", "마케터"), "mkt", QT_TRANSLATE_NOOP("HireDialog", "마케터"),
     QT_TRANSLATE_NOOP("HireDialog", "시장 반응과 타이밍을 중시하는 마케터. 고객 관점에서 말한다."),
     QT_TRANSLATE_NOOP("HireDialog", "자료와 시장 반응을 보고 마케팅 방향을 정리한다"),
     QT_TRANSLATE_NOOP("HireDialog", "out/ 폴더의 방향안 문서 (목표, 대상, 근거, 선택지)")},
    {QT_TRANSLATE_NOOP("HireDialog", "디자이너"), "design", QT_TRANSLATE_NOOP("HireDialog", "디자이너"),
     QT_TRANSLATE_NOOP("HireDialog", "사용자 경험을 최우선으로 하는 디자이너. 근거 있는 시안을 제안한다."),
     QT_TRANSLATE_NOOP("HireDialog", "화면과 이미지 시안을 만든다"),
     QT_TRANSLATE_NOOP("HireDialog", "out/ 폴더의 시안 파일과 설명")},
    {QT_TRANSLATE_NOOP("HireDialog", "기획자"), "pm", QT_TRANSLATE_NOOP("HireDialog", "기획자"),
     QT_TRANSLATE_NOOP("HireDialog", "우선순위와 범위를 정리하는 기획자. 결정 사항을 문서로 남긴다."),
     QT_TRANSLATE_NOOP("HireDialog", "목표를 할 일과 범위로 정리한다"),
     QT_TRANSLATE_NOOP("HireDialog", "out/ 폴더의 기획 문서 (목표, 범위, 할 일)")},
};

// These ids are sent in the request and serve as keys of engine_buttons. _build_form pairs them by
// position with its own list of button texts, so a new id needs a text at the same place there.
const QStringList HireDialog::ENGINES = {QStringLiteral("claude"), QStringLiteral("agy"), QStringLiteral("codex")};

// One to 31 characters: a lowercase letter or digit first, then up to 30 letters, digits or
// hyphens. "hong-gildong" and "3d" match; "-dev", "Dev" and an empty name do not.
const QRegularExpression HireDialog::NAME_PATTERN(QStringLiteral("^[a-z0-9][a-z0-9-]{0,30}$"));

HireDialog::HireDialog(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("hire_dialog"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The background and border are bound to the object name, otherwise they would reach the
    // nested widgets as well. The QLabel colour is meant to reach them; labels that need another
    // colour set their own style sheet, which wins over this one.
    setStyleSheet(QStringLiteral("#hire_dialog { background: rgba(20,23,31,245); border: 2px solid rgba(255,217,115,200);"
                                 " border-radius: 10px; } QLabel { color: white; }"
                                 " QCheckBox { color: white; spacing: 8px; }"
                                 " QCheckBox::indicator { width: 18px; height: 18px; border: 1px solid rgba(255,255,255,110);"
                                 " border-radius: 4px; background: rgba(255,255,255,20); }"
                                 " QCheckBox::indicator:checked { background: rgb(64,128,242); border-color: rgb(150,185,255); }"
                                 " QComboBox QAbstractItemView { background: rgb(32,35,43); color: white;"
                                 " selection-background-color: rgb(51,107,217); selection-color: white; }"
                                 " QComboBox QAbstractItemView::item { min-height: 26px; padding: 0 4px; }"
                                 " QComboBox QAbstractItemView::item:selected { background: rgb(51,107,217); }"
                                 " QComboBox QAbstractItemView::item:disabled { color: rgba(255,255,255,115); } ") +
                  UiKit::button_rules() + UiKit::field_rules());
    // _update_hire_warn reads the time through this pointer without testing it, so it gets a value
    // before any control exists. A clock that is already set stays.
    if (!clock)
        clock = &Clock::system();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(8);

    auto* title = new QLabel(tr("직원 채용"), this);
    title->setObjectName(QStringLiteral("hire_title"));
    title->setFont(sized(title->font(), 18));
    box->addWidget(title);

    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("hire_scroll"));
    // The form takes the width of the scroll area. With the horizontal bar switched off, this is
    // what makes the long labels wrap instead of running out of view.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(200);
    // The scroll area takes ownership of the form. It has to be in place before the UiKit calls
    // below, which work on the area and on scroll->widget().
    scroll->setWidget(_build_form());
    UiKit::see_through(scroll);
    UiKit::let_scroll(scroll->widget());
    UiKit::drag_scroll(scroll);
    // The stretch gives spare height to the form alone. The status line and the buttons sit
    // outside the scroll area and so stay in view however long the form grows.
    box->addWidget(scroll, 1);

    hire_error = new QLabel(this);
    hire_error->setObjectName(QStringLiteral("hire_error"));
    hire_error->setTextFormat(Qt::PlainText);
    hire_error->setWordWrap(true);
    hire_error->setFont(sized(hire_error->font(), 13));
    hire_error->hide();
    box->addWidget(hire_error);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_button = new QPushButton(tr("취소"), this);
    cancel_button->setObjectName(QStringLiteral("hire_cancel"));
    ok_button = new QPushButton(tr("채용"), this);
    ok_button->setObjectName(QStringLiteral("hire_ok"));
    ok_button->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    for (QPushButton* b : {cancel_button, ok_button}) {
        // Without focus of their own, the buttons leave the keyboard focus in the text field that
        // was being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(88, 40);
        buttons->addWidget(b);
    }
    box->addLayout(buttons);
    // Cancelling just hides the dialog. A gate that finishes afterwards finds it hidden with
    // _hire_hidden_for_login unset and stops there.
    connect(cancel_button, &QPushButton::clicked, this, &QWidget::hide);
    // Each press drops an earlier pass through the gate, so an engine chosen since then is checked
    // again before anything is sent.
    connect(ok_button, &QPushButton::clicked, this, [this] {
        _hire_login_ok = false;
        _on_hire_confirmed();
    });
    // setText emits this signal too, so a preset's name passes through here as well. The folder
    // model has no row 0 until the first fill, hence the test. The workspace line and the help
    // text both quote the name and are refreshed with it.
    connect(hire_name, &QLineEdit::textChanged, this, [this] {
        // The new folder's entry names the folder after the English name as it is typed.
        if (QStandardItem* first = _folder_model->item(0))
            first->setText(_new_place_text());
        _update_hire_team_ws();
        _update_hire_warn();
    });

    hire_picker = new FolderPicker(nullptr, this);
    hire_picker->setObjectName(QStringLiteral("hire_picker"));
    // Passing true lets the folder just picked win over the entry that was chosen before; a plain
    // refill would prefer the earlier entry.
    connect(hire_picker, &FolderPicker::picked, this, [this](const QString& dir) {
        _hire_picked = dir;
        _fill_hire_folders(true);
    });
    // An explicit hide keeps the dialog from appearing along with its parent, and makes isHidden()
    // true from the start, which the gate handlers rely on.
    hide();
}

// Creates and connects the controls but leaves the combo boxes empty; open() fills them. The team
// box's handler uses hire_team_other, which is created further down. That works because an empty
// combo box emits no index change while the form is being built. The returned widget has no
// parent, so the caller must take it over.
QWidget* HireDialog::_build_form() {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("hire_form"));
    auto* box = new QVBoxLayout(form);
    box->setContentsMargins(0, 0, 6, 0);
    box->setSpacing(6);

    // The engine.
    auto* engines = new QWidget(form);
    auto* engine_row = new QHBoxLayout(engines);
    engine_row->setContentsMargins(0, 0, 0, 0);
    // Matched with ENGINES by position and read with at(i), so this list must not be shorter.
    const QStringList engine_texts = {QStringLiteral("Claude"), QStringLiteral("Google (agy)"), QStringLiteral("Codex")};
    // A button group is exclusive by default: checking one button releases the one checked before.
    auto* engine_group = new QButtonGroup(this);
    for (int i = 0; i < ENGINES.size(); ++i) {
        auto* b = new QPushButton(engine_texts.at(i), engines);
        b->setObjectName(QStringLiteral("hire_engine_") + ENGINES.at(i));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(34);
        engine_group->addButton(b);
        engine_row->addWidget(b);
        engine_buttons.insert(ENGINES.at(i), b);
        const QString engine = ENGINES.at(i);
        // setChecked does not emit clicked, so _set_hire_engine can mark the button without being
        // called a second time.
        connect(b, &QPushButton::clicked, this, [this, engine] { _set_hire_engine(engine); });
    }
    _add_titled(box, QStringLiteral("AI"), QStringLiteral("engine"),
                tr("직원의 머리가 될 AI예요.\nClaude: 기본이에요. 모든 기능을 쓸 수 있어요.\nGoogle (agy): Google의 Gemini로 일해요 (시험판). "
                   "사장님 Google 계정으로 로그인해요. 처음 출근할 때 대화 데이터를 Google에 보내는 설정은 꺼 둬요.\nCodex: OpenAI의 "
                   "ChatGPT로 일해요 (시험판). 사장님 ChatGPT 계정으로 로그인해요.\nGoogle·Codex는 집 PC에 없으면 채용할 때 앱에서 설치할 "
                   "수 있어요 (로그인도 앱에서 해요). 퇴근했다 다시 출근하면 하던 대화를 이어 가요. 도구 달기, 객관식 질문 카드, 열어 둔 "
                   "작업 창에서 일하기는 아직 Claude 직원만 돼요."),
                engines);

    // The presets, flowing in rows.
    auto* presets = new QWidget(form);
    auto* flow = new FlowLayout(presets, 6);
    auto* preset_group = new QButtonGroup(this);
    for (int i = 0; i < PRESETS.size(); ++i) {
        auto* b = new QPushButton(tr(PRESETS.at(i).label), presets);
        b->setObjectName(QStringLiteral("hire_preset_%1").arg(i));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(38);
        b->setMinimumWidth(80);
        preset_group->addButton(b);
        flow->addWidget(b);
        preset_buttons.append(b);
        connect(b, &QPushButton::clicked, this, [this, i] { _apply_hire_preset(i); });
    }
    box->addWidget(presets);

    // The display name.
    hire_label = new QLineEdit(form);
    hire_label->setObjectName(QStringLiteral("hire_label"));
    hire_label->setPlaceholderText(tr("이름 (예: 홍길동)"));
    hire_label->setFixedHeight(42);
    box->addWidget(hire_label);

    // The look.
    hire_look = new LookPicker(form);
    hire_look->setObjectName(QStringLiteral("hire_look"));
    box->addWidget(hire_look);

    // The team.
    hire_team = UiKit::combo(nullptr);
    hire_team->setObjectName(QStringLiteral("hire_team"));
    hire_team->setFixedHeight(40);
    _add_titled(box, tr("팀"), QStringLiteral("team"),
                tr("팀을 고르면 그 팀 프로젝트 안에서 자기 작업 공간을 받아 일해요.\n팀은 사장 랩탑의 팀 앱에서 만들어요."), hire_team);
    hire_team_ws = plain_label(QString(), form);
    hire_team_ws->setObjectName(QStringLiteral("hire_team_ws"));
    hire_team_ws->setFont(sized(hire_team_ws->font(), 13));
    hire_team_ws->setStyleSheet(QStringLiteral("QLabel { color: rgb(179,217,255); }"));
    hire_team_ws->hide();
    box->addWidget(hire_team_ws);
    // open() blocks this signal while it rebuilds the team list and then fills the folders once
    // itself.
    connect(hire_team, &QComboBox::currentIndexChanged, this, [this] {
        // A new team starts from its own workspace.
        const QSignalBlocker quiet(hire_team_other);
        // Unchecked with its signal blocked, because toggled would rebuild the folder list a first
        // time just before the call below does it.
        hire_team_other->setChecked(false);
        _fill_hire_folders();
    });

    // The details.
    hire_adv_btn = new QPushButton(form);
    hire_adv_btn->setObjectName(QStringLiteral("hire_adv_btn"));
    hire_adv_btn->setFlat(true);
    hire_adv_btn->setFocusPolicy(Qt::NoFocus);
    hire_adv_btn->setFont(sized(hire_adv_btn->font(), 13));
    hire_adv_btn->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: white; border: none; padding: 4px 0; }"));
    connect(hire_adv_btn, &QPushButton::clicked, this, [this] { _set_hire_adv(!details_open()); });
    box->addWidget(hire_adv_btn);

    _adv = new QWidget(form);
    _adv->setObjectName(QStringLiteral("hire_adv"));
    auto* adv = new QVBoxLayout(_adv);
    adv->setContentsMargins(0, 0, 0, 0);
    adv->setSpacing(6);
    hire_name = new QLineEdit(_adv);
    hire_name->setObjectName(QStringLiteral("hire_name"));
    hire_name->setPlaceholderText(QStringLiteral("hong-gildong"));
    hire_name->setFixedHeight(40);
    _add_titled(adv, tr("영문 이름"), QStringLiteral("name"),
                tr("작업 폴더 이름 같은 곳에 쓰여요. 나중에 바꿀 수 없어요.\n영문 소문자, 숫자, - 만 쓸 수 있어요 (예: hong-gildong)."),
                hire_name);
    hire_role = new QLineEdit(_adv);
    hire_role->setObjectName(QStringLiteral("hire_role"));
    hire_role->setPlaceholderText(tr("개발자"));
    hire_role->setFixedHeight(40);
    _add_titled(adv, tr("직무"), QString(), QString(), hire_role);
    hire_persona = new QPlainTextEdit(_adv);
    hire_persona->setObjectName(QStringLiteral("hire_persona"));
    hire_persona->setFixedHeight(90);
    hire_persona->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _add_titled(adv, tr("페르소나"), QStringLiteral("persona"),
                tr("이 직원의 역할, 말투, 성향입니다. 직무를 고르면 기본 글이 채워지고, 고쳐 쓸 수 있습니다."), hire_persona);
    hire_model = UiKit::combo(nullptr);
    hire_model->setObjectName(QStringLiteral("hire_model"));
    hire_model->setFixedHeight(40);
    // The key comes with an empty text: this registers a help label whose content depends on the
    // engine and is written by _update_hire_model_help.
    _add_titled(adv, tr("모델"), QStringLiteral("model"), QString(), hire_model);

    // The work place.
    hire_team_other = new QCheckBox(tr("다른 폴더에서 일하기"), _adv);
    hire_team_other->setObjectName(QStringLiteral("hire_team_other"));
    hire_team_other->setToolTip(tr("팀원이지만 기존 폴더나 열어 둔 작업 창에서 일해요 (드문 경우)"));
    hire_team_other->setMinimumHeight(32);
    // Reacts to changes made in code as well as to the mouse, so code that unchecks the box and
    // does not want a refill has to block its signals.
    connect(hire_team_other, &QCheckBox::toggled, this, [this] { _fill_hire_folders(); });
    adv->addWidget(hire_team_other);
    // Folder and conversation share one container, so that a team's automatic workspace can hide
    // both rows with a single call.
    _place_rows = new QWidget(_adv);
    _place_rows->setObjectName(QStringLiteral("hire_place_rows"));
    auto* rows = new QVBoxLayout(_place_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    hire_folder = UiKit::combo(nullptr);
    hire_folder->setParent(_place_rows);
    hire_folder->setObjectName(QStringLiteral("hire_folder"));
    hire_folder->setFixedHeight(40);
    // A separate item model lets single entries be disabled. Its rows must match _hire_sources one
    // to one; rows are therefore added through the helper in _fill_hire_folders.
    _folder_model = new QStandardItemModel(hire_folder);
    hire_folder->setModel(_folder_model);
    // A styled delegate, so that the list's style rules dim an entry that cannot be chosen.
    hire_folder->setItemDelegate(new QStyledItemDelegate(hire_folder));
    _add_titled(rows, tr("작업 폴더"), QStringLiteral("folder"), QString(), hire_folder);
    // _add_titled has just registered this label under the key, so the lookup has to come after
    // it. _update_hire_warn writes its text.
    hire_folder_help = info(QStringLiteral("folder"));
    hire_folder_help->setObjectName(QStringLiteral("hire_folder_help"));
    // `activated` reports the user's choice, also when the same entry is chosen again, and stays
    // silent when code sets the index. The refill can therefore move the index and decide for
    // itself whether the conversations start over.
    connect(hire_folder, &QComboBox::activated, this, &HireDialog::_on_hire_folder_selected);
    hire_session = UiKit::combo(nullptr);
    hire_session->setParent(_place_rows);
    hire_session->setObjectName(QStringLiteral("hire_session"));
    hire_session->setFixedHeight(40);
    _add_titled(rows, tr("이어받을 대화"), QStringLiteral("session"),
                tr("기존 폴더나 열어 둔 작업 창을 고르면, 그 폴더에서 하던 Claude 대화를 이어받을 수 있어요.\n새 폴더에서는 항상 새 "
                   "대화로 시작해요."),
                hire_session);
    connect(hire_session, &QComboBox::currentIndexChanged, this, [this] { _update_hire_warn(); });
    adv->addWidget(_place_rows);
    box->addWidget(_adv);

    // Placed outside the foldable details, so a warning about the chosen place stays visible while
    // they are closed.
    hire_warn = plain_label(QString(), form);
    hire_warn->setObjectName(QStringLiteral("hire_warn"));
    hire_warn->setFont(sized(hire_warn->font(), 12));
    hire_warn->setStyleSheet(QStringLiteral("QLabel { color: rgb(255,204,128); }"));
    hire_warn->hide();
    box->addWidget(hire_warn);
    box->addStretch(1);
    return form;
}

// Adds a title row and below it the control. With a key, the row also gets a small button that
// opens and closes a help label, stored in _infos for later changes; without one, it is just the
// title.
void HireDialog::_add_titled(QVBoxLayout* box, const QString& title, const QString& key, const QString& text,
                             QWidget* control) {
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(6);
    // A control that has no parent yet leaves the title and the help without one too. The layout
    // calls at the end hand all of them to the widget the box belongs to.
    auto* label = plain_label(title, control->parentWidget());
    label->setWordWrap(false);
    head->addWidget(label);
    if (!key.isEmpty()) {
        auto* i_button = new QPushButton(QStringLiteral("i"), control->parentWidget());
        i_button->setObjectName(QStringLiteral("hire_info_") + key);
        i_button->setFixedSize(24, 24);
        i_button->setFocusPolicy(Qt::NoFocus);
        i_button->setToolTip(tr("설명"));
        i_button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,40); color: white; border: none;"
                                               " border-radius: 12px; font-weight: bold; }"));
        head->addWidget(i_button);
        auto* info_text = plain_label(text, control->parentWidget());
        info_text->setObjectName(QStringLiteral("hire_info_text_") + key);
        info_text->setFont(sized(info_text->font(), 12));
        info_text->setStyleSheet(QStringLiteral("QLabel { color: rgb(217,230,255); background: rgba(255,255,255,13);"
                                                " border-radius: 4px; padding: 6px; }"));
        info_text->hide();
        _infos.insert(key, info_text);
        // The label is also the receiver, so the connection ends with it. isHidden() reports the
        // label's own state, independent of whether its parents are on screen.
        connect(i_button, &QPushButton::clicked, info_text, [info_text] { info_text->setVisible(info_text->isHidden()); });
        head->addStretch(1);
        box->addLayout(head);
        box->addWidget(info_text);
    } else {
        head->addStretch(1);
        box->addLayout(head);
    }
    box->addWidget(control);
}

// ---------------------------------------------------------------------------------------------------
// Opening

bool HireDialog::open(const QString& team) {
    // Returns true once the dialog is up. It returns false, with the dialog hidden and a toast
    // where one is set, when an executive has no hiring permission or leads no team.
    _team = team;
    _hire_hidden_for_login = false;
    _hire_login_ok = false;

    // 1-2. Status, button, names, engine, look, details.
    _hire_status(QString());
    ok_button->setEnabled(true);
    hire_label->clear();
    // This also asks for the account engines' model lists again, so each opening can pick up newer
    // ones.
    _set_hire_engine(QStringLiteral("claude"));
    hire_look->randomize_look();
    _set_hire_adv(false);

    // 3. No lists, no teams, no picked folder yet.
    _hire_projects = QJsonArray();
    // With the last opening's records and sources gone, the first fill finds no earlier entry to
    // keep. It then chooses afresh and restarts the conversation list.
    _hire_tmux = QJsonArray();
    _hire_sources = QJsonArray(); // nothing of the last opening stays chosen
    _hire_picked.clear();
    hire_picker->hide();
    // The two blockers hold until the method returns. Clearing, filling and preselecting the team
    // box would otherwise each run the folder fill against half-built lists.
    const QSignalBlocker quiet_team(hire_team);
    const QSignalBlocker quiet_other(hire_team_other);
    hire_team->clear();
    hire_team_other->setChecked(false);

    // 4. The team entries: an executive's own teams, else "팀 없음" and every team of the floor.
    _hire_teams = QJsonArray();
    const QJsonArray floor_teams = teams ? teams() : QJsonArray();
    // A filled record means that an executive is hiring; an empty one means the owner. That
    // decides the team list, the permission check and whether places on the home PC are offered at
    // all.
    const QJsonObject role = _role_record();
    if (!role.isEmpty()) {
        if (!role.value(QStringLiteral("perms")).toArray().contains(QStringLiteral("hire"))) {
            if (toast)
                toast(tr("사장님이 '채용·해고'를 허락해야 해요"));
            hide();
            return false;
        }
        for (const QJsonValue& v : role.value(QStringLiteral("teams")).toArray()) {
            const QString name = v.toString();
            if (name.isEmpty())
                continue;
            // Stands in for a team that the floor's list does not contain, so it can still be
            // chosen by name. If the floor does know it, the full record replaces this one; of
            // several with the same name the last is taken.
            QJsonObject rec{{QStringLiteral("name"), name}, {QStringLiteral("project"), QString()}};
            for (const QJsonValue& t : floor_teams) {
                if (json_text(t.toObject(), "name") == name)
                    rec = t.toObject();
            }
            _hire_teams.append(rec);
        }
        if (_hire_teams.isEmpty()) {
            if (toast)
                toast(tr("맡은 팀이 없어 채용할 수 없습니다"));
            hide();
            return false;
        }
    } else {
        // The empty object is the record behind the "no team" row. It keeps _hire_teams and the
        // combo box at the same indexes, and it is what _chosen_team returns for that row.
        _hire_teams.append(QJsonObject());
        for (const QJsonValue& t : floor_teams) {
            if (t.isObject() && !json_text(t.toObject(), "name").isEmpty())
                _hire_teams.append(t.toObject());
        }
    }

    // 5-6. Entry texts, then the preselection (the last entry of that name).
    for (const QJsonValue& v : std::as_const(_hire_teams)) {
        const QJsonObject t = v.toObject();
        hire_team->addItem(t.isEmpty() ? tr("팀 없음") : team_entry(t, floor_teams));
    }
    // Row 0 also remains the choice when the requested team is not in the list: "no team" for the
    // owner, the first own team for an executive.
    int chosen = 0;
    if (!team.isEmpty()) {
        for (int i = 0; i < _hire_teams.size(); ++i) {
            if (json_text(_hire_teams.at(i).toObject(), "name") == team)
                chosen = i;
        }
    }
    hire_team->setCurrentIndex(chosen);

    // 7-8. The work place, the developer preset, then up.
    _fill_hire_folders();
    // Runs after the fill, because setting the name updates the text of row 0, which has to exist
    // by then.
    _apply_hire_preset(0);
    scroll->verticalScrollBar()->setValue(0);
    _pop();
    // 9. The home PC's folders and windows, for the owner.
    if (role.isEmpty())
        _request_places();
    return true;
}

// Asks for project folders and terminal windows side by side. Each answer refills the list on its
// own, so they may come in either order, and a failed one simply leaves its part empty.
void HireDialog::_request_places() {
    if (!bridge)
        return;
    // Both requests share this tag. A later opening raises the counter, and whatever still arrives
    // with the old number is ignored.
    const quint64 tag = ++_places_tag;
    QPointer<HireDialog> self(this);
    // Makes the handler for one answer; the member pointer says which array it fills and `key`
    // where the records sit in the result.
    const auto take = [self, tag](QJsonArray HireDialog::*list, const char* key) {
        return [self, tag, list, key](const QJsonObject& res) {
            // An answer for an earlier opening is dropped with it.
            if (!self || self->_places_tag != tag || !res.value(QStringLiteral("ok")).toBool())
                return;
            const QJsonArray records =
                json_records(res.value(QStringLiteral("result")).toObject().value(QLatin1String(key)));
            // The loop after this keeps the first MAX_LISTED records, which limits the combo box
            // however long the answer is.
            self->*list = records;
            while ((self->*list).size() > MAX_LISTED)
                (self->*list).removeLast();
            // The refill looks for the entry chosen so far, so an answer arriving late does not
            // undo a choice already made.
            self->_fill_hire_folders();
        };
    };
    bridge->request(QStringLiteral("projects.list"), {}, take(&HireDialog::_hire_projects, "projects"));
    bridge->request(QStringLiteral("tmux.sessions"), {}, take(&HireDialog::_hire_tmux, "sessions"));
}

// Asks the host anew on each call, so a change of role takes effect at the next refresh. Without a
// callback the result is empty, which the dialog reads as the owner.
QJsonObject HireDialog::_role_record() const {
    if (!exec_role)
        return {};
    return exec_role();
}

// The text of a team's row. A team with an app gets the label TeamColors makes; another shows its
// name, plus the shortened project path if it has one. Team "web" without a project reads "web 팀".
QString HireDialog::team_entry(const QJsonObject& team, const QJsonArray& teams) {
    const QString name = json_text(team, "name");
    if (team.value(QStringLiteral("app")).isObject()) {
        // A copy of the list is extended when the team is missing from it, so that the label is
        // made from a list that includes this team.
        QJsonArray with = teams;
        bool listed = false;
        for (const QJsonValue& v : teams)
            listed = listed || json_text(v.toObject(), "name") == name;
        if (!listed)
            with.append(team);
        return TeamColors::label(name, with);
    }
    const QString project = json_text(team, "project");
    if (project.isEmpty())
        return tr("%1 팀").arg(name);
    return tr("%1 팀 · %2").arg(name, short_home_path(project));
}

// The host's popup function decides where the dialog goes; without one the dialog just becomes
// visible. Opening and both ways back from a gate use this same path.
void HireDialog::_pop() {
    if (popup)
        popup(this, SIZE);
    else
        show();
}

// ---------------------------------------------------------------------------------------------------
// The form's steps

void HireDialog::_set_hire_engine(const QString& engine) {
    // An unknown id falls back to "claude", so the later lookups can count on an entry of ENGINES.
    hire_engine = ENGINES.contains(engine) ? engine : QStringLiteral("claude");
    // In an exclusive group, unchecking the checked button has no effect; checking the new one
    // releases it. The order of this loop therefore does not matter.
    for (auto it = engine_buttons.cbegin(); it != engine_buttons.cend(); ++it)
        it.value()->setChecked(it.key() == hire_engine);
    _fill_hire_models();
    _update_hire_model_help();
    if (hire_session) {
        // Another engine cannot resume a conversation, so the choice returns to row 0, a new one.
        // Before the box has any rows there is no row 0, and -1 means no selection.
        if (hire_engine != QLatin1String("claude"))
            hire_session->setCurrentIndex(hire_session->count() > 0 ? 0 : -1);
        _update_hire_session_enabled();
        _update_hire_warn();
    }
    if (!bridge)
        return;
    QPointer<HireDialog> self(this);
    // The lists are requested for all these engines, not just the chosen one, so they may already
    // be known when the user switches.
    for (const QString& e : States::ACCOUNT_MODEL_ENGINES) {
        bridge->request(e + QStringLiteral(".models"), {}, [self, e](const QJsonObject& res) {
            if (!res.value(QStringLiteral("ok")).toBool())
                return;
            // States keeps the list outside the dialog, so it is stored before `self` is tested
            // and is of use even if the dialog is gone.
            States::set_remote_models(e, res.value(QStringLiteral("result")).toObject().value(QStringLiteral("models")).toArray());
            // Only the models of the engine now chosen are on show. An answer for another one must
            // not rebuild the box.
            if (self && self->hire_engine == e) {
                self->_fill_hire_models();
                self->_update_hire_model_help();
            }
        });
    }
}

void HireDialog::_fill_hire_models() {
    // Read before clear(), which loses the index.
    const int was = hire_model->currentIndex();
    const ModelList models = States::models_for(hire_engine);
    hire_model->clear();
    for (const ModelRow& row : models)
        hire_model->addItem(row.label);
    int index = 0;
    // For these engines the list may be refilled when an answer arrives, so the row number is
    // carried over within the new bounds: row 3 of a list that now has 2 models becomes row 1, and
    // no selection (-1) becomes row 0. Other engines start at row 0.
    if (States::ACCOUNT_MODEL_ENGINES.contains(hire_engine))
        index = qBound(0, was, int(models.size()) - 1);
    hire_model->setCurrentIndex(models.isEmpty() ? -1 : index);
}

void HireDialog::_update_hire_model_help() {
    if (QLabel* l = info(QStringLiteral("model")))
        l->setText(States::model_help(hire_engine) + QLatin1Char('\n')
                   + tr("채용한 뒤에도 직원 앱의 [모델]에서 바꿀 수 있습니다. 일하는 중에 바꾸면 일이 끝난 뒤 대화를 이어받아 새 "
                        "모델로 다시 시작합니다."));
}

void HireDialog::_apply_hire_preset(int index) {
    if (index < 0 || index >= PRESETS.size())
        return;
    // Kept for the confirmation, which takes the role card from this preset.
    _hire_preset = index;
    for (int i = 0; i < preset_buttons.size(); ++i)
        preset_buttons.at(i)->setChecked(i == index);
    const Preset& p = PRESETS.at(index);
    // Name, role and persona are overwritten, including anything typed there; the display name
    // stays. The name gets a number if it is taken.
    hire_name->setText(_unique_name(QString::fromLatin1(p.name)));
    // The role and the persona are the employee's own texts: the home PC's work language.
    hire_role->setText(work(p.role));
    hire_persona->setPlainText(work(p.persona));
    // Called here as well because textChanged stays silent when the preset gives the name that is
    // already in the field.
    _update_hire_team_ws();
    _update_hire_warn();
}

// Changes visibility and the button's text, nothing else. Closed fields keep their values, and
// these are checked and sent just the same.
void HireDialog::_set_hire_adv(bool open) {
    _adv->setVisible(open);
    hire_adv_btn->setText(open ? tr("▾ 자세히") : tr("▸ 자세히 (영문 이름, 모델, 페르소나, 작업 폴더)"));
}

// Looks at the section's own flag. isVisible() would also say no while the dialog itself is
// hidden, for example while open() prepares it.
bool HireDialog::details_open() const { return !_adv->isHidden(); }

// Returns the base if no record has it, else the base with the first free number from 2 on: with
// "dev" and "dev2" taken, "dev" gives "dev3". Records of fired employees count as taken too. The
// loop ends because the set of taken names is finite.
QString HireDialog::unique_name(const QString& base, const QJsonArray& records) {
    QSet<QString> taken;
    for (const QJsonValue& v : records)
        taken.insert(json_text(v.toObject(), "name"));
    if (!taken.contains(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QString HireDialog::_unique_name(const QString& base) const {
    return unique_name(base, employees ? employees() : QJsonArray());
}

// Shows a line above the buttons, red for an error and pale white for progress. An empty text
// hides the line and gives its height back to the form.
void HireDialog::_hire_status(const QString& text, bool error) {
    _status_error = error;
    hire_error->setText(text);
    hire_error->setStyleSheet(error ? QStringLiteral("QLabel { color: rgb(255,115,115); }")
                                    : QStringLiteral("QLabel { color: rgba(255,255,255,179); }"));
    hire_error->setVisible(!text.isEmpty());
}

QString HireDialog::status_text() const { return hire_error->text(); }

// ---------------------------------------------------------------------------------------------------
// Confirming

void HireDialog::_on_hire_confirmed() {
    if (!ok_button->isEnabled())
        return; // a hire is on its way
    // 1. The engine's gate first; its continuation brings the dialog back and confirms again.
    if (!_hire_login_ok) {
        // The gate may keep the continuation for as long as a login takes; the pointer turns null
        // if the dialog is destroyed in the meantime.
        QPointer<HireDialog> self(this);
        auto then = [self] {
            // Closed with "취소" meanwhile: nothing is hired behind the boss's back.
            if (!self || (self->isHidden() && !self->_hire_hidden_for_login))
                return;
            // Set by _on_gate_opened when the login took the dialog's place. It is cleared before
            // the dialog returns, so that a late cancel does not bring it up a second time.
            if (self->_hire_hidden_for_login) {
                self->_hire_hidden_for_login = false;
                self->_pop();
            }
            // Lets the second run of this method pass the gate block. It falls back to false
            // afterwards, and `self` is tested again because the call runs host code that may have
            // destroyed the dialog.
            self->_hire_login_ok = true;
            self->_on_hire_confirmed();
            if (self)
                self->_hire_login_ok = false;
        };
        // Without a gate the continuation runs at once, so confirming takes the same path either
        // way.
        if (gate)
            gate(hire_engine, then);
        else
            then();
        return;
    }

    // 2-4. The names.
    const QString name = hire_name->text().trimmed();
    const QString display = hire_label->text().trimmed();
    if (display.isEmpty()) {
        _hire_status(tr("이름을 적어 주세요"));
        hire_label->setFocus();
        return;
    }
    // The name field sits in the foldable details, so these are opened first; otherwise the
    // message would point to a field that cannot be seen.
    if (!NAME_PATTERN.match(name).hasMatch()) {
        _set_hire_adv(true);
        _hire_status(tr("영문 이름은 영문 소문자, 숫자, - 만 쓸 수 있습니다 (예: hong-gildong)"));
        return;
    }

    // 5-10. The arguments.
    QString role = hire_role->text().trimmed();
    if (role.isEmpty())
        role = work(QT_TRANSLATE_NOOP("HireDialog", "직원"));
    QJsonObject args{{QStringLiteral("name"), name},
                     {QStringLiteral("displayName"), display},
                     {QStringLiteral("role"), role},
                     {QStringLiteral("persona"), hire_persona->toPlainText().trimmed()},
                     {QStringLiteral("look"), hire_look->look()}};
    const Preset& preset = PRESETS.at(qBound(0, _hire_preset, int(PRESETS.size()) - 1));
    // The role card describes the preset's job, so it goes along only while the role still reads
    // exactly as the preset set it. With "개발자" edited to something else, no card is sent; an
    // edited persona makes no difference.
    if (role == work(preset.role))
        args.insert(QStringLiteral("roleCard"), QJsonObject{{QStringLiteral("owns"), work(preset.owns)},
                                                            {QStringLiteral("deliverable"), work(preset.deliverable)}});
    const ModelList models = States::models_for(hire_engine);
    // No selection counts as row 0. A row beyond the list, or a model without an id, leaves the
    // argument out.
    const int model_index = hire_model->currentIndex() >= 0 ? hire_model->currentIndex() : 0;
    const QString model = model_index < models.size() ? models.at(model_index).id : QString();
    if (!model.isEmpty())
        args.insert(QStringLiteral("model"), model);
    // A missing engine stands for "claude"; _check_hire_engine reads the employee's record by the
    // same rule.
    if (hire_engine != QLatin1String("claude"))
        args.insert(QStringLiteral("engine"), hire_engine);
    const int team_index = hire_team->currentIndex();
    const QString team = team_index >= 0 && team_index < _hire_teams.size()
                             ? json_text(_hire_teams.at(team_index).toObject(), "name")
                             : QString();
    if (!team.isEmpty())
        args.insert(QStringLiteral("team"), team);

    // 11. The work place.
    const QJsonObject source = _chosen_source();
    const QString kind = json_text(source, "kind");
    const bool claude = hire_engine == QLatin1String("claude");
    // The engine can be changed after a window was chosen, so the combination is tested here, when
    // both are final. The details open because that is where the folder is chosen.
    if (kind == KIND_TMUX && !claude) {
        _set_hire_adv(true);
        _hire_status(tr("%1 직원은 열어 둔 작업 창에서 일할 수 없어요. 작업 폴더를 새 폴더나 기존 폴더로 골라 주세요")
                         .arg(States::engine_label(hire_engine)));
        return;
    }
    // A new folder or a team's workspace adds neither argument; name and team are then all the
    // request says about the place.
    if (kind == KIND_TMUX)
        args.insert(QStringLiteral("tmux"), json_text(source, "tmux"));
    else if (kind == KIND_DIR)
        args.insert(QStringLiteral("dir"), json_text(source, "dir"));
    // A conversation is sent only along with an existing folder or window and only for Claude. Row
    // 0, the new conversation, yields an empty id and sends nothing.
    const QString resume = json_text(_chosen_session(), "id");
    if ((kind == KIND_TMUX || kind == KIND_DIR) && claude && !resume.isEmpty())
        args.insert(QStringLiteral("resume"), resume);

    // 12-13. The request.
    if (!bridge) {
        _hire_status(Failure::of(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)), tr("채용하지 못했습니다")));
        return;
    }
    _hire_status(tr("채용하는 중..."), false);
    // The disabled button is the lock that the first test of this method looks at; it stays closed
    // until the answer arrives.
    ok_button->setEnabled(false);
    // Name, display name and engine are captured as sent, since the form can still be edited while
    // the answer is pending.
    const QString want = hire_engine;
    QPointer<HireDialog> self(this);
    bridge->request(QStringLiteral("hire"), args, [self, name, display, want](const QJsonObject& res) {
        if (!self)
            return;
        // Released on success and failure alike. After a failure the dialog stays open with its
        // values, so the user can correct them and try again.
        self->ok_button->setEnabled(true);
        if (!res.value(QStringLiteral("ok")).toBool()) {
            self->_hire_status(Failure::of(res, tr("채용하지 못했습니다")));
            return;
        }
        self->_hire_status(QString());
        self->hide();
        if (self->toast)
            self->toast(tr("%1 채용 완료. 출근 중...").arg(display));
        if (self->select)
            self->select(name);
        // The comparison waits engine_check_ms before reading the employee records. The dialog is
        // the timer's context object, so the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(self->engine_check_ms, self.data(),
                           [self, name, display, want] { self->_check_hire_engine(name, display, want); });
    });
}

// Compares the engine asked for with the one in the new employee's record. A record without an
// engine counts as "claude": asking for "codex" and finding none shows the toast. If there is no
// record of that name yet, nothing is reported.
void HireDialog::_check_hire_engine(const QString& name, const QString& display, const QString& want) {
    const QJsonArray records = employees ? employees() : QJsonArray();
    for (const QJsonValue& v : records) {
        const QJsonObject e = v.toObject();
        if (json_text(e, "name") != name)
            continue;
        QString got = json_text(e, "engine");
        if (got.isEmpty())
            got = QStringLiteral("claude");
        if (got != want && toast)
            toast(tr("%1 은(는) 고른 %2 대신 %3(으)로 채용됐어요. 집 PC의 quorvel가 옛 버전이라 그래요 (업데이트한 뒤 다시 채용해 주세요)")
                      .arg(display, States::engine_label(want), States::engine_label(got)));
        return;
    }
}

// ---------------------------------------------------------------------------------------------------
// Engine gates

void HireDialog::_on_gate_opened() {
    // A dialog that is already closed must not be marked, or the end of the login would bring it
    // back.
    if (isHidden())
        return;
    hide();
    // Records that the login hid the dialog, not the user. The continuation and _on_gate_cancelled
    // both depend on this difference.
    _hire_hidden_for_login = true;
}

// Brings the dialog back with its fields as they were, provided the login had hidden it.
void HireDialog::_on_gate_cancelled() {
    if (!_hire_hidden_for_login)
        return;
    _hire_hidden_for_login = false;
    _pop();
}

// ---------------------------------------------------------------------------------------------------
// The work place

QJsonObject HireDialog::_chosen_team() const {
    // The combo box's row is the index into _hire_teams. An empty object means either no selection
    // or the "no team" row, and callers treat both alike.
    const int i = hire_team->currentIndex();
    return i >= 0 && i < _hire_teams.size() ? _hire_teams.at(i).toObject() : QJsonObject();
}

// True for a named team unless the user asked to work in another folder. The folder rows are then
// hidden, and _chosen_source ignores what they hold.
bool HireDialog::_automatic_workspace() const {
    return !json_text(_chosen_team(), "name").isEmpty() && !hire_team_other->isChecked();
}

QString HireDialog::_new_place_text() const {
    return json_text(_chosen_team(), "name").isEmpty() ? tr("새 폴더 (~/work/%1)").arg(_name_or_hint())
                                                       : tr("팀 프로젝트의 내 작업 공간");
}

// A placeholder replaces an empty name, so the paths shown in the form do not end in a bare slash.
QString HireDialog::_name_or_hint() const {
    const QString id = hire_name->text().trimmed();
    return id.isEmpty() ? tr("<영문 이름>") : id;
}

void HireDialog::_update_hire_team_ws() {
    const QJsonObject team = _chosen_team();
    const QString name = json_text(team, "name");
    const bool app = team.value(QStringLiteral("app")).isObject();
    // 1. An office app's team works only in the app's workspace.
    if (app && hire_team_other->isChecked()) {
        // The signal has to be blocked: toggled calls _fill_hire_folders, which calls this method
        // again in the middle of its update.
        const QSignalBlocker quiet(hire_team_other);
        hire_team_other->setChecked(false);
    }
    // 2-3. The automatic workspace hides the work place rows; the checkbox offers the way out.
    const bool automatic = _automatic_workspace();
    hire_team_ws->setVisible(automatic);
    _place_rows->setVisible(!automatic);
    // The way out to another folder is for the owner. It is not offered to an executive, without a
    // team, or for a team that works on an app.
    hire_team_other->setVisible(!name.isEmpty() && _role_record().isEmpty() && !app);
    // 4. The line.
    if (name.isEmpty()) {
        hire_team_ws->clear();
        return;
    }
    // Team "web" and name "dev" give ~/work/teams/web/dev. The line follows the name as it is
    // typed.
    const QString where = tr("작업 공간: ~/work/teams/%1/%2").arg(name, _name_or_hint());
    if (app)
        hire_team_ws->setText(where + QLatin1Char('\n') +
                              tr("'%1' 앱 저장소 안의 자기 작업 공간에서 일해요. 무엇을 시키든 이 앱을 만들고 고치는 일이 돼요.")
                                  .arg(json_text(team.value(QStringLiteral("app")).toObject(), "name")));
    else
        hire_team_ws->setText(where + QLatin1Char('\n') +
                              tr("%1 팀 프로젝트 안의 자기 작업 공간에서 일해요. 다른 팀원과 파일이 섞이지 않아요.").arg(name));
}

// Rebuilds the list of work places from the records at hand and finds the earlier choice again. It
// runs after each change of team or checkbox, after a pick and after each answer, so it must cope
// with lists that are still empty.
void HireDialog::_fill_hire_folders(bool take_picked) {
    // 1. The workspace line (and which rows show); the entry chosen so far.
    _update_hire_team_ws();
    // The earlier choice is remembered as a record, since its row can change when windows or
    // folders are added above it.
    const int was_index = hire_folder->currentIndex();
    const QJsonObject was =
        was_index >= 0 && was_index < _hire_sources.size() ? _hire_sources.at(was_index).toObject() : QJsonObject();
    _hire_sources = QJsonArray();
    _folder_model->clear();
    // Appends to the model and to _hire_sources together. Adding to one alone would shift each
    // later row against its record.
    const auto add = [this](const QString& text, const QJsonObject& source, bool enabled = true) {
        auto* item = new QStandardItem(text);
        if (!enabled)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        _folder_model->appendRow(item);
        _hire_sources.append(source);
    };
    // 2. The new folder, or the team's workspace.
    add(_new_place_text(), QJsonObject{{QStringLiteral("kind"), KIND_NEW}});
    // 3. The terminal windows.
    for (const QJsonValue& v : std::as_const(_hire_tmux)) {
        const QJsonObject t = v.toObject();
        const QString name = json_text(t, "name");
        if (name.isEmpty())
            continue;
        const QString dir = json_text(t, "cwd");
        const bool claude = t.value(QStringLiteral("claude")).toBool();
        // The path is shortened for display only; the record below keeps the full folder and
        // window name for the request.
        const QString shown = one_line(short_home_path(dir));
        add(claude ? tr("열어 둔 작업 창 · %1  (%2, Claude 켜져 있음)").arg(one_line(name), shown)
                   : tr("열어 둔 작업 창 · %1  (%2)").arg(one_line(name), shown),
            QJsonObject{{QStringLiteral("kind"), KIND_TMUX},
                        {QStringLiteral("tmux"), name},
                        {QStringLiteral("dir"), dir},
                        {QStringLiteral("attached"), t.value(QStringLiteral("attached")).toBool()},
                        {QStringLiteral("claude"), claude}});
    }
    // 4. The project folders; one a working employee uses cannot be chosen.
    const QJsonArray staff = employees ? employees() : QJsonArray();
    // Names the employee working in a folder, or returns nothing. Fired and offline ones do not
    // occupy it. Paths are compared as plain strings, and of several employees the last one found
    // is named.
    const auto user_of = [&staff](const QString& dir) {
        QString who;
        for (const QJsonValue& v : staff) {
            const QJsonObject e = v.toObject();
            if (e.value(QStringLiteral("fired")).toBool() || json_text(e, "state") == QLatin1String("offline") ||
                json_text(e, "dir") != dir)
                continue;
            who = json_text(e, "displayName");
            if (who.isEmpty())
                who = json_text(e, "name");
        }
        return who;
    };
    // A folder entry: `free_text` with the shortened path, unless a working employee uses the folder.
    const auto add_dir = [&](const QString& dir, const QString& free_text) {
        const QString shown = one_line(short_home_path(dir));
        const QString who = user_of(dir);
        const QJsonObject source{{QStringLiteral("kind"), KIND_DIR}, {QStringLiteral("dir"), dir}};
        if (who.isEmpty())
            add(free_text.arg(shown), source);
        else
            add(tr("폴더 · %1  (%2 사용 중)").arg(shown, one_line(who)), source, false);
    };
    int picked = -1;
    for (const QJsonValue& v : std::as_const(_hire_projects)) {
        const QJsonObject p = v.toObject();
        const QString dir = json_text(p, "dir");
        if (dir.isEmpty())
            continue;
        const int count = p.value(QStringLiteral("sessions")).toInt();
        // tr() fills in the count right away and leaves %1 for add_dir: with 3 conversations the
        // text becomes "폴더 · %1  (대화 3)".
        add_dir(dir, tr("폴더 · %1  (대화 %n)", nullptr, count));
        // Folders without a path were skipped above, so an unset _hire_picked matches nothing. The
        // index is that of the entry just added.
        if (dir == _hire_picked)
            picked = int(_hire_sources.size()) - 1;
    }
    // 5. The folder picked with the picker, listed or added.
    if (!_hire_picked.isEmpty() && picked < 0) {
        // A picked folder that the home PC did not list gets its own row. Since _hire_picked
        // persists, this row returns with each refill until the next opening.
        add_dir(_hire_picked, tr("폴더 · %1  (직접 고름)"));
        picked = int(_hire_sources.size()) - 1;
    }
    if (picked >= 0 && !(_folder_model->item(picked)->flags() & Qt::ItemIsEnabled))
        picked = -1; // a working employee's folder is not chosen for the boss
    // 6. The picker.
    if (_role_record().isEmpty())
        add(tr("다른 폴더 고르기…"), QJsonObject{{QStringLiteral("kind"), KIND_PICK}});
    // 7. The choice: the entry chosen before while it is still there to choose (unless a folder was
    // just picked), else the picked folder, else the first entry; the team's own workspace takes the
    // first entry.
    int kept = -1;
    if (!take_picked && json_text(was, "kind") != KIND_NEW) {
        for (int i = 1; i < _hire_sources.size() && kept < 0; ++i) {
            if (same_place(was, _hire_sources.at(i).toObject()) && (_folder_model->item(i)->flags() & Qt::ItemIsEnabled))
                kept = i;
        }
    }
    int index = 0;
    // For example, an earlier entry found at row 3 gives 3; none found but a picked folder at row
    // 5 gives 5; neither gives row 0.
    if (!_automatic_workspace())
        index = kept >= 0 ? kept : qMax(picked, 0);
    {
        const QSignalBlocker quiet(hire_folder);
        hire_folder->setCurrentIndex(index);
    }
    // 8. Only another place starts over with its conversations.
    if (same_place(was, _hire_sources.at(index).toObject())) {
        // The place is the same but its row may have moved, so the row is stored again. The
        // conversation list and the choice in it stay untouched.
        _hire_folder_last = index;
        _update_hire_session_enabled();
        _update_hire_warn();
    } else {
        // Treated like a choice by the user: the conversations are cleared and those of the new
        // place requested.
        _on_hire_folder_selected(index);
    }
}

// Hands over the current bridge at each use, because the picker was created without one. Browsing
// starts at the folder picked last, which is empty the first time.
void HireDialog::_open_picker() {
    hire_picker->bridge = bridge;
    if (popup)
        popup(hire_picker, FolderPicker::SIZE);
    else {
        hire_picker->resize(FolderPicker::SIZE);
        hire_picker->show();
    }
    hire_picker->raise();
    hire_picker->open_dir(_hire_picked);
}

// Makes a row the current work place. It serves the user's choice and also the refill, when that
// ends on another place.
void HireDialog::_on_hire_folder_selected(int index) {
    if (index < 0 || index >= _hire_sources.size())
        return;
    const QJsonObject source = _hire_sources.at(index).toObject();
    // 1. The picker entry opens the picker; the choice stays as it was until a folder is picked.
    if (json_text(source, "kind") == KIND_PICK) {
        {
            const QSignalBlocker quiet(hire_folder);
            // The box has already moved to the picker's entry. It goes back to the last real
            // choice, so _chosen_source keeps naming a place even if the picker is closed without
            // a pick.
            hire_folder->setCurrentIndex(qBound(0, _hire_folder_last, int(_hire_sources.size()) - 1));
        }
        _open_picker();
        return;
    }
    // 2. A new choice starts with a new conversation.
    _hire_folder_last = index;
    _hire_sessions = QJsonArray();
    // Raised even when no request follows. An answer still on its way for the previous place is
    // then recognised as old.
    const quint64 tag = ++_sessions_tag;
    {
        const QSignalBlocker quiet(hire_session);
        hire_session->clear();
        hire_session->addItem(tr("새 대화로 시작"));
        hire_session->setCurrentIndex(0);
    }
    _update_hire_session_enabled();
    _update_hire_warn();
    // 3. The earlier conversations of its folder.
    const QString dir = json_text(source, "dir");
    // Row 0 is the new folder or the team's workspace, which has no earlier conversations to ask
    // for.
    if (index <= 0 || dir.isEmpty() || !bridge)
        return;
    // For a window in which Claude is running, the first conversation of the answer is preselected
    // instead of a new one.
    const bool take_first = json_text(source, "kind") == KIND_TMUX && source.value(QStringLiteral("claude")).toBool();
    QPointer<HireDialog> self(this);
    bridge->request(QStringLiteral("sessions.list"), {{QStringLiteral("dir"), dir}},
                    [self, tag, source, take_first](const QJsonObject& res) {
        // Another place was chosen meanwhile: not its folder's conversations. (A rebuilt list may have
        // moved the same place to another entry.)
        if (!self || self->_sessions_tag != tag || !same_place(source, self->_chosen_source()) ||
            !res.value(QStringLiteral("ok")).toBool())
            return;
        const QSignalBlocker quiet(self->hire_session);
        for (const QJsonValue& v : json_records(res.value(QStringLiteral("result")).toObject().value(QStringLiteral("sessions")))) {
            const QJsonObject session = v.toObject();
            // Skipped before either list grows, so that conversation i stays at row i + 1 of the
            // box.
            if (json_text(session, "id").isEmpty())
                continue;
            if (self->_hire_sessions.size() >= MAX_LISTED)
                break;
            self->_hire_sessions.append(session);
            self->hire_session->addItem(session_entry(session));
        }
        // Row 1 is the first conversation; row 0 remains the new one.
        if (take_first && !self->_hire_sessions.isEmpty())
            self->hire_session->setCurrentIndex(1);
        self->_update_hire_warn();
    });
}

// Date and time in the local zone, then the first text, such as "03-05 14:20 · ...". Without a
// usable time the text stands alone.
QString HireDialog::session_entry(const QJsonObject& session) {
    QString first = one_line(json_text(session, "first"));
    if (first.isEmpty())
        first = tr("(내용 없음)");
    const qint64 mtime = session_mtime(session);
    if (mtime == 0)
        return first;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(mtime).toLocalTime();
    return at.toString(QStringLiteral("MM-dd HH:mm")) + QStringLiteral(" · ") + first;
}

// The place that counts, whatever the combo box shows. For a team's automatic workspace and for an
// executive it is a new folder, so the request and the warnings need no test of their own.
QJsonObject HireDialog::_chosen_source() const {
    const int i = hire_folder->currentIndex();
    if (i < 0 || i >= _hire_sources.size() || _automatic_workspace() || !_role_record().isEmpty())
        return QJsonObject{{QStringLiteral("kind"), KIND_NEW}};
    return _hire_sources.at(i).toObject();
}

// Row 0 is the new conversation, so row 1 leads to record 0. Row 0 and no selection both give an
// empty object.
QJsonObject HireDialog::_chosen_session() const {
    const int k = hire_session->currentIndex();
    return k >= 1 && k - 1 < _hire_sessions.size() ? _hire_sessions.at(k - 1).toObject() : QJsonObject();
}

// Rewrites two texts from the current choices: neutral explanations go to the folder's help label,
// consequences the user should weigh go to the warning line. Handlers that change the name, team,
// engine, place or conversation end up here.
void HireDialog::_update_hire_warn() {
    if (!hire_warn)
        return;
    const QJsonObject source = _chosen_source();
    const QString kind = json_text(source, "kind");
    const bool fresh = kind == KIND_NEW;
    const QJsonObject team = _chosen_team();
    const QString team_name = json_text(team, "name");
    const QString id = _name_or_hint();
    QStringList infos;
    QStringList warns;
    if (!team_name.isEmpty() && fresh) {
        infos << tr("%1 팀 프로젝트(%2) 안의 자기 작업 공간에서 일해요.\n폴더: ~/work/teams/%1/%3\n다른 팀원과 파일이 섞이지 않고, "
                    "팀원들 결과를 합치는 건 사장님이 시킬 때만 해요.")
                     .arg(team_name, short_home_path(json_text(team, "project")), id);
    } else if (!team_name.isEmpty()) {
        infos << tr("%1 팀 소속으로만 등록해요. 작업 폴더는 고른 곳 그대로예요.").arg(team_name);
    } else if (fresh) {
        infos << tr("새 폴더 ~/work/%1 를 만들어 거기서 일해요.").arg(id);
    }
    if (kind == KIND_TMUX) {
        if (source.value(QStringLiteral("claude")).toBool())
            warns << tr("이 창에서 켜져 있는 Claude를 끄고 직원으로 다시 켜요. 하던 일은 멈춰요.");
        else
            infos << tr("이 창에서 Claude를 직원으로 켜요.");
        if (source.value(QStringLiteral("attached")).toBool())
            warns << tr("지금 화면에 열려 있는 창이에요. 이 창에서 대화 중이라면 그 대화가 끊겨요.");
        infos << tr("해고하면 창은 그대로 두고 놓아주기만 해요. 폴더에 따로 설정을 남기지 않아요.");
    }
    if (kind == KIND_DIR) {
        infos << tr("기존 프로젝트 폴더에서 일해요. 폴더에 따로 설정을 남기지 않아요.");
        if (short_home_path(json_text(source, "dir")) == QLatin1String("~"))
            warns << tr("홈 폴더 전체에서 일해요. 직원이 홈 폴더 어디에나 파일을 쓸 수 있어요. 일할 폴더를 따로 고르는 걸 권해요.");
        const QJsonObject session = _chosen_session();
        if (!session.isEmpty()) {
            warns << tr("이 대화를 다른 창에서 열어 두었다면 먼저 닫아 주세요. 같은 대화를 두 곳에서 쓰면 기록이 꼬여요.");
            if (const qint64 mtime = session_mtime(session); mtime > 0) {
                // The time comes from the home PC, whose clock may run ahead of this one; a
                // negative difference becomes 0. An age of 12345 ms, if below RECENT_MS, is shown
                // as 12 seconds.
                const qint64 ago = qMax<qint64>(0, clock->now().toMSecsSinceEpoch() - mtime);
                if (ago < RECENT_MS)
                    warns << tr("방금(%1초 전)까지 쓰이던 대화입니다. 지금 열려 있을 가능성이 높습니다.").arg(ago / 1000);
            }
        }
    }
    hire_folder_help->setText(infos.join(QLatin1Char('\n')));
    const QString warning = warns.join(QLatin1Char('\n'));
    // Compared before setText replaces the old text. Without this test, each letter typed into the
    // name field would scroll the form to its end while a warning is showing.
    const bool news = warning != hire_warn->text();
    hire_warn->setText(warning);
    hire_warn->setVisible(!warns.isEmpty());
    // A new warning in view once the form has its new height.
    if (news && !warns.isEmpty() && isVisible()) {
        QPointer<QScrollArea> area(scroll);
        QTimer::singleShot(0, this, [area] {
            if (area)
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        });
    }
}

void HireDialog::_update_hire_session_enabled() {
    // Only Claude continues a conversation, and only in a folder or window of the home PC.
    hire_session->setEnabled(hire_engine == QLatin1String("claude") && hire_folder->currentIndex() > 0);
}

QString HireDialog::warning_text() const { return hire_warn->text(); }
