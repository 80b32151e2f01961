#include "shell/hire_dialog.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/markers.h"
#include "core/states.h"
#include "core/team_colors.h"
#include "core/ui_kit.h"
#include "world/look_picker.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const CONTEXT = "HireDialog";


// Lays its items out left to right, wrapping into further rows as the width runs out.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent, int spacing) : QLayout(parent), _spacing(spacing) {
        setContentsMargins(0, 0, 0, 0);
    }
    ~FlowLayout() override {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem* item) override { _items.append(item); }
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int i) const override { return _items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < _items.size() ? _items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return _place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        _place(rect, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override {
        QSize s;
        for (QLayoutItem* item : _items)
            s = s.expandedTo(item->minimumSize());
        return s;
    }

private:
    int _place(const QRect& rect, bool apply) const {
        int x = rect.x();
        int y = rect.y();
        int line = 0;
        for (QLayoutItem* item : _items) {
            const QSize hint = item->sizeHint();
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += line + _spacing;
                line = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + _spacing;
            line = qMax(line, hint.height());
        }
        return y + line - rect.y();
    }

    QList<QLayoutItem*> _items;
    int _spacing;
};

QLabel* plain_label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QFont sized(QFont font, int px) {
    font.setPixelSize(px);
    return font;
}

QString work(const char* text) { return Markers::work(QString::fromUtf8(text), QString::fromLatin1(CONTEXT)); }

} // namespace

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

const QStringList HireDialog::ENGINES = {QStringLiteral("claude"), QStringLiteral("agy"), QStringLiteral("codex")};

const QRegularExpression HireDialog::NAME_PATTERN(QStringLiteral("^[a-z0-9][a-z0-9-]{0,30}$"));

HireDialog::HireDialog(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("hire_dialog"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#hire_dialog { background: rgba(20,23,31,245); border: 2px solid rgba(255,217,115,200);"
                                 " border-radius: 10px; } QLabel { color: white; } ") +
                  UiKit::button_rules() + UiKit::field_rules());
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(8);

    auto* title = new QLabel(tr("직원 채용"), this);
    title->setObjectName(QStringLiteral("hire_title"));
    title->setFont(sized(title->font(), 18));
    box->addWidget(title);

    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("hire_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(200);
    scroll->setWidget(_build_form());
    UiKit::see_through(scroll);
    UiKit::let_scroll(scroll->widget());
    UiKit::drag_scroll(scroll);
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
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(88, 40);
        buttons->addWidget(b);
    }
    box->addLayout(buttons);
    connect(cancel_button, &QPushButton::clicked, this, &QWidget::hide);
    connect(ok_button, &QPushButton::clicked, this, [this] {
        _hire_login_ok = false;
        _on_hire_confirmed();
    });
    hide();
}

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
    const QStringList engine_texts = {QStringLiteral("Claude"), QStringLiteral("Google (agy)"), QStringLiteral("Codex")};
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
    _add_titled(adv, tr("모델"), QStringLiteral("model"), QString(), hire_model);
    box->addWidget(_adv);
    box->addStretch(1);
    return form;
}

void HireDialog::_add_titled(QVBoxLayout* box, const QString& title, const QString& key, const QString& text,
                             QWidget* control) {
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(6);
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
    _team = team;
    _hire_hidden_for_login = false;
    _hire_login_ok = false;

    // 1-2. Status, button, names, engine, look, details.
    _hire_status(QString());
    ok_button->setEnabled(true);
    hire_label->clear();
    _set_hire_engine(QStringLiteral("claude"));
    hire_look->randomize_look();
    _set_hire_adv(false);

    // 3-4. The team entries: an executive's own teams, else "팀 없음" and every team of the floor.
    hire_team->clear();
    _hire_teams = QJsonArray();
    const QJsonArray floor_teams = teams ? teams() : QJsonArray();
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
    int chosen = 0;
    if (!team.isEmpty()) {
        for (int i = 0; i < _hire_teams.size(); ++i) {
            if (json_text(_hire_teams.at(i).toObject(), "name") == team)
                chosen = i;
        }
    }
    hire_team->setCurrentIndex(chosen);

    // 7-8. The developer preset, then up.
    _apply_hire_preset(0);
    scroll->verticalScrollBar()->setValue(0);
    _pop();
    return true;
}

QJsonObject HireDialog::_role_record() const {
    if (!exec_role)
        return {};
    return exec_role();
}

QString HireDialog::short_path(const QString& path) {
    for (const QString& root : {QStringLiteral("/Users/"), QStringLiteral("/home/")}) {
        if (!path.startsWith(root))
            continue;
        const qsizetype end = path.indexOf(QLatin1Char('/'), root.size());
        if (end < 0)
            return QStringLiteral("~");
        return QStringLiteral("~") + path.mid(end);
    }
    return path;
}

QString HireDialog::team_entry(const QJsonObject& team, const QJsonArray& teams) {
    const QString name = json_text(team, "name");
    if (team.value(QStringLiteral("app")).isObject()) {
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
    return tr("%1 팀 · %2").arg(name, short_path(project));
}

void HireDialog::_pop() {
    if (popup)
        popup(this, SIZE);
    else
        show();
}

// ---------------------------------------------------------------------------------------------------
// The form's steps

void HireDialog::_set_hire_engine(const QString& engine) {
    hire_engine = ENGINES.contains(engine) ? engine : QStringLiteral("claude");
    for (auto it = engine_buttons.cbegin(); it != engine_buttons.cend(); ++it)
        it.value()->setChecked(it.key() == hire_engine);
    _fill_hire_models();
    _update_hire_model_help();
    if (!bridge)
        return;
    QPointer<HireDialog> self(this);
    for (const QString& e : States::ACCOUNT_MODEL_ENGINES) {
        bridge->request(e + QStringLiteral(".models"), {}, [self, e](const QJsonObject& res) {
            if (!res.value(QStringLiteral("ok")).toBool())
                return;
            States::set_remote_models(e, res.value(QStringLiteral("result")).toObject().value(QStringLiteral("models")).toArray());
            if (self && self->hire_engine == e) {
                self->_fill_hire_models();
                self->_update_hire_model_help();
            }
        });
    }
}

void HireDialog::_fill_hire_models() {
    const int was = hire_model->currentIndex();
    const ModelList models = States::models_for(hire_engine);
    hire_model->clear();
    for (const ModelRow& row : models)
        hire_model->addItem(row.label);
    int index = 0;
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
    _hire_preset = index;
    for (int i = 0; i < preset_buttons.size(); ++i)
        preset_buttons.at(i)->setChecked(i == index);
    const Preset& p = PRESETS.at(index);
    hire_name->setText(_unique_name(QString::fromLatin1(p.name)));
    // The fields show the boss's own language; what goes to the server is what they show.
    hire_role->setText(tr(p.role));
    hire_persona->setPlainText(tr(p.persona));
}

void HireDialog::_set_hire_adv(bool open) {
    _adv->setVisible(open);
    hire_adv_btn->setText(open ? tr("▾ 자세히") : tr("▸ 자세히 (영문 이름, 모델, 페르소나, 작업 폴더)"));
}

bool HireDialog::details_open() const { return !_adv->isHidden(); }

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
        QPointer<HireDialog> self(this);
        auto then = [self] {
            // Closed with "취소" meanwhile: nothing is hired behind the boss's back.
            if (!self || (self->isHidden() && !self->_hire_hidden_for_login))
                return;
            if (self->_hire_hidden_for_login) {
                self->_hire_hidden_for_login = false;
                self->_pop();
            }
            self->_hire_login_ok = true;
            self->_on_hire_confirmed();
            if (self)
                self->_hire_login_ok = false;
        };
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
    if (role == tr(preset.role) || role == work(preset.role))
        args.insert(QStringLiteral("roleCard"), QJsonObject{{QStringLiteral("owns"), work(preset.owns)},
                                                            {QStringLiteral("deliverable"), work(preset.deliverable)}});
    const ModelList models = States::models_for(hire_engine);
    const int model_index = hire_model->currentIndex() >= 0 ? hire_model->currentIndex() : 0;
    const QString model = model_index < models.size() ? models.at(model_index).id : QString();
    if (!model.isEmpty())
        args.insert(QStringLiteral("model"), model);
    if (hire_engine != QLatin1String("claude"))
        args.insert(QStringLiteral("engine"), hire_engine);
    const int team_index = hire_team->currentIndex();
    const QString team = team_index >= 0 && team_index < _hire_teams.size()
                             ? json_text(_hire_teams.at(team_index).toObject(), "name")
                             : QString();
    if (!team.isEmpty())
        args.insert(QStringLiteral("team"), team);

    // 12-13. The request.
    if (!bridge) {
        _hire_status(Failure::of(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)), tr("채용하지 못했습니다")));
        return;
    }
    _hire_status(tr("채용하는 중..."), false);
    ok_button->setEnabled(false);
    const QString want = hire_engine;
    QPointer<HireDialog> self(this);
    bridge->request(QStringLiteral("hire"), args, [self, name, display, want](const QJsonObject& res) {
        if (!self)
            return;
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
        QTimer::singleShot(self->engine_check_ms, self.data(),
                           [self, name, display, want] { self->_check_hire_engine(name, display, want); });
    });
}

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
