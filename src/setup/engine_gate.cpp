/*
 * Holds back work that needs an engine until the home server's answers allow it, keeping that work
 * as one stored callback while a dialog leads through install and sign-in. ensure() asks for the
 * status and either runs the work or opens the install or login page; a finished install leads on
 * to the login check. A sign-in ends through poll() or on_login(), both of which reach
 * _signed_in(), and that hides the dialog before it runs the stored work. Answers arrive later
 * through _send(), so most callbacks compare the _round they started in with the current one
 * before touching the page.
 */
#include "setup/engine_gate.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Text colours of the status line, one per Look; _set_status() picks among them.
const QString NEUTRAL_CSS = QStringLiteral("color: rgba(255,255,255,179);");
const QString SUCCESS_CSS = QStringLiteral("color: rgb(153,230,179);");
const QString ERROR_CSS = QStringLiteral("color: rgb(255,140,128);");

// Folds a failed answer, a missing result and a result that is no object into an empty object, so
// callers can look up keys without checking first. A key looked up in that empty object is
// undefined, which equals neither true nor false.
QJsonObject result_of(const QJsonObject& res) {
    if (!res.value(QStringLiteral("ok")).toBool())
        return {};
    const QJsonValue r = res.value(QStringLiteral("result"));
    return r.isObject() ? r.toObject() : QJsonObject();
}

// Tells a real result from the empty object that result_of() also gives for a failure.
bool ok_with_result(const QJsonObject& res) {
    return res.value(QStringLiteral("ok")).toBool() && res.value(QStringLiteral("result")).isObject();
}

// Plain text is forced because some labels show text sent by the server, such as an install error
// or a device code, and Qt would otherwise render anything that looks like rich text as markup.
QLabel* plain_label(QWidget* parent, bool wrap = true) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

QPushButton* card_button(QWidget* parent, const QString& text, std::function<void()> action) {
    auto* b = new QPushButton(text, parent);
    b->setMinimumHeight(34);
    QObject::connect(b, &QPushButton::clicked, parent, [action = std::move(action)] { action(); });
    return b;
}

} // namespace

std::function<bool(const QUrl&)> EngineGate::open_url = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

EngineGate::EngineGate(QString engine, QWidget* parent) : QWidget(parent), _provider(std::move(engine)) {
    // The name is filled in before it is used: it becomes part of the object name here and the
    // prefix of each request type later.
    if (_provider.isEmpty())
        _provider = QStringLiteral("claude");
    setObjectName(QStringLiteral("engine_gate_") + _provider);
    _poll_timer.setInterval(int(POLL_SEC * 1000));
    connect(&_poll_timer, &QTimer::timeout, this, &EngineGate::poll);
    // The boss comes back from the browser: look again at once.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Without an address no sign-in is under way in the browser, so regaining the focus asks
        // nothing.
        if (state == Qt::ApplicationActive && showing() && !_sign_in_address.isEmpty())
            poll();
    });
    _build();
    // A child widget is not resized along with its parent by itself; eventFilter() watches the
    // parent's resizes to keep the layer covering it.
    if (parent)
        parent->installEventFilter(this);
    // An explicit hide keeps Qt from showing this child together with its parent, and showing()
    // relies on that hidden flag.
    hide();
}

// Any name other than "agy" and "codex" falls through to Claude, as it does in program_name() and
// in the login page's text.
QString EngineGate::short_name(const QString& engine) {
    if (engine == QLatin1String("agy"))
        return QStringLiteral("agy");
    if (engine == QLatin1String("codex"))
        return QStringLiteral("Codex");
    return QStringLiteral("Claude");
}

QString EngineGate::program_name(const QString& engine) {
    if (engine == QLatin1String("agy"))
        return QStringLiteral("Google Antigravity(agy)");
    if (engine == QLatin1String("codex"))
        return QStringLiteral("Codex");
    return QStringLiteral("Claude Code");
}

QUrl EngineGate::web_address(const QString& address) {
    // Strict parsing rejects malformed input instead of repairing it. Surrounding blanks are cut
    // first, so a padded address still passes, while a relative path, an address without a host or
    // a file: address comes back empty.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url;
}

// --- building -----------------------------------------------------------------------------------------

void EngineGate::_build() {
    // Keeps mouse events that land on the layer from travelling on to the parent widget.
    setAttribute(Qt::WA_NoMousePropagation, true);
    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("engine_gate_card"));
    _card->setAttribute(Qt::WA_StyledBackground, true);
    // The background and border are bound to the card's object name; a rule for QFrame would also
    // hit the labels, because QLabel derives from QFrame.
    _card->setStyleSheet(
        QStringLiteral("#engine_gate_card { background: rgba(20,23,31,245); border: 2px solid "
                       "rgba(255,217,115,200); border-radius: 12px; } QLabel { color: white; }"));
    auto* box = new QVBoxLayout(_card);
    // The left and right margins add up to the 40 pixels that _fit_width() takes off for the
    // description; change both together.
    box->setContentsMargins(20, 18, 20, 14);
    box->setSpacing(10);

    title = plain_label(_card);
    QFont title_font = title->font();
    title_font.setPixelSize(18);
    title_font.setBold(true);
    title->setFont(title_font);
    box->addWidget(title);

    description = plain_label(_card);
    box->addWidget(description);

    start_button = card_button(_card, QString(), [this] { press_start(); });
    start_button->setObjectName(QStringLiteral("engine_gate_start"));
    box->addWidget(start_button);

    // Holds the widgets of both sign-in styles: a code to copy into the browser, or a field for a
    // code that comes from the browser. _login_pressed() shows the one that fits the answer.
    code_box = new QWidget(_card);
    auto* code_layout = new QVBoxLayout(code_box);
    code_layout->setContentsMargins(0, 0, 0, 0);
    code_layout->setSpacing(6);
    device_code = plain_label(code_box, false);
    device_code->setAlignment(Qt::AlignCenter);
    device_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont code_font = device_code->font();
    code_font.setPixelSize(28);
    code_font.setBold(true);
    code_font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    device_code->setFont(code_font);
    code_layout->addWidget(device_code);
    copy_button = card_button(code_box, tr("코드 복사"), [this] { _copy_code(); });
    code_layout->addWidget(copy_button);
    auto* field_row = new QHBoxLayout;
    code_field = new QLineEdit(code_box);
    code_field->setPlaceholderText(tr("브라우저에 나온 코드"));
    code_field->setMaxLength(4096);
    connect(code_field, &QLineEdit::returnPressed, this, [this] { _submit_code(); });
    field_row->addWidget(code_field, 1);
    paste_button = card_button(code_box, tr("붙여넣기"), [this] { _paste_code(); });
    field_row->addWidget(paste_button);
    code_layout->addLayout(field_row);
    auto* check_row = new QHBoxLayout;
    check_button = card_button(code_box, tr("코드 확인"), [this] { _submit_code(); });
    check_row->addWidget(check_button, 1);
    reopen_button = card_button(code_box, tr("브라우저 다시 열기"), [this] { _open_address(); });
    check_row->addWidget(reopen_button, 1);
    code_layout->addLayout(check_row);
    code_box->hide();
    box->addWidget(code_box);

    status = plain_label(_card);
    status->setStyleSheet(NEUTRAL_CSS);
    box->addWidget(status);

    later_button = card_button(_card, tr("나중에 하기"), [this] { cancel(); });
    later_button->setFlat(true);
    later_button->setStyleSheet(
        QStringLiteral("QPushButton { color: rgba(255,255,255,179); background: transparent; border: none; }"
                       " QPushButton:hover { color: white; }"));
    box->addWidget(later_button);
}

void EngineGate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 153));
}

void EngineGate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _place_card();
}

// The resize is only observed and still reaches the parent. While hidden the layer keeps its old
// geometry, since _show_dialog() takes the parent's current one on opening.
bool EngineGate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && showing()) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

// The layer swallows the pointer: nothing under the dialog reacts while it shows.
void EngineGate::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void EngineGate::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void EngineGate::wheelEvent(QWheelEvent* event) {
    event->accept();
}

// Leaves 24 pixels beside the card and caps it at 380: a parent 1000 wide gives 380, one 360 wide
// gives 336, and one narrower than 24 gives 0 rather than a negative width.
int EngineGate::card_width() const {
    const int view = parentWidget() ? parentWidget()->width() : width();
    return qMax(0, qMin(380, view - 24));
}

// The description gets a fixed width so that its wrapped height can be worked out for that width.
// With a card of 336 it is 296 wide, and the reopen button takes its short label because 336 is
// below 340.
void EngineGate::_fit_width() {
    const int w = card_width();
    _card->setFixedWidth(w);
    description->setFixedWidth(qMax(0, w - 40));
    reopen_button->setText(w < 340 ? tr("다시 열기") : tr("브라우저 다시 열기"));
    _place_card();
}

// Shrinks or grows the card to its present content and centres it, so it has to run after changes
// to texts or visible parts. A card taller than the layer starts at the top edge: height 300 and
// card 400 would give -50, which becomes 0.
void EngineGate::_place_card() {
    if (!_card)
        return;
    _card->adjustSize();
    const QSize s = _card->size();
    _card->move((width() - s.width()) / 2, qMax(0, (height() - s.height()) / 2));
}

void EngineGate::_show_dialog() {
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    _fit_width();
    show();
    raise();
    // Placed once more after show(), because styles and fonts applied on first showing can change
    // the card's size.
    _place_card();
    emit opened();
}

void EngineGate::_hide_dialog() {
    // Makes the pending install, login and code answers stale. Those callbacks then return before
    // they clear _busy, which is why it is cleared here as well.
    ++_round;
    _poll_timer.stop();
    _busy = false;
    hide();
}

QString EngineGate::title_text() const {
    return title->text();
}
QString EngineGate::description_text() const {
    return description->text();
}
QString EngineGate::status_text() const {
    return status->text();
}

void EngineGate::_set_status(const QString& text, Look look) {
    _look = look;
    status->setText(text);
    status->setStyleSheet(look == Look::Success ? SUCCESS_CSS
                          : look == Look::Error ? ERROR_CSS
                                                : NEUTRAL_CSS);
    // An empty status is hidden so that it takes no room in the layout; the card's height changes
    // with it and the card is placed again.
    status->setVisible(!text.isEmpty());
    _place_card();
}

// Sends "<engine>.<op>", for example "codex.status". With no bridge the callback runs before this
// method returns, so callers must have set their state, such as _busy, before calling.
void EngineGate::_send(const QString& op, const QJsonObject& args,
                       std::function<void(const QJsonObject&)> cb) {
    const QString type = _provider + u'.' + op;
    if (!bridge) {
        if (cb)
            cb(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    // Without a callback the request is sent and its answer ignored; "cancel" is sent this way.
    if (!cb) {
        bridge->request(type, args);
        return;
    }
    // The callbacks use the gate's members, and an answer can come after the gate is destroyed;
    // the guarded pointer drops it then.
    QPointer<EngineGate> self(this);
    bridge->request(type, args, [self, cb = std::move(cb)](const QJsonObject& res) {
        if (self)
            cb(res);
    });
}

void EngineGate::_run_pending() {
    // The work is taken out of the member before it runs, because it may call ensure() again and
    // store new work, which must not be cleared afterwards.
    std::function<void()> work = std::move(_pending);
    _pending = nullptr;
    if (work)
        work();
}

// --- ensure --------------------------------------------------------------------------------------------

void EngineGate::ensure(std::function<void()> on_done) {
    ++_ensure_count;
    // A sign-in confirmed at 10000 ms lets work through without a question up to 129999 ms; from
    // 130000 on the server is asked again.
    if (_now() < _trusted_until) {
        if (on_done)
            on_done();
        return;
    }
    // The lambda is mutable because it moves the work on to whichever page it opens.
    _send(QStringLiteral("status"), {}, [this, on_done = std::move(on_done)](const QJsonObject& res) mutable {
        const QJsonObject r = result_of(res);
        // A missing `installed` counts as installed: older servers do not tell.
        if (r.value(QStringLiteral("installed")) == QJsonValue(false)) {
            open_install_page(std::move(on_done), r.value(QStringLiteral("installing")).toBool());
            return;
        }
        const QJsonValue logged_in = r.value(QStringLiteral("loggedIn"));
        // Only an explicit false opens the login page. A failed request or a missing key is
        // neither true nor false, so the work runs, but no trust is recorded and the next call
        // asks again.
        if (logged_in == QJsonValue(false)) {
            open_login_page(std::move(on_done));
            return;
        }
        if (logged_in == QJsonValue(true))
            _trusted_until = _now() + FRESH_MS;
        if (on_done)
            on_done();
    });
}

// --- install page ------------------------------------------------------------------------------------------

void EngineGate::open_install_page(std::function<void()> on_done, bool installing) {
    // Starts a new round before the state is reset, so an answer still on its way for the previous
    // page cannot alter this one.
    ++_round;
    _poll_timer.stop();
    _pending = std::move(on_done);
    _sign_in_address.clear();
    _code.clear();
    _busy = false;
    _install_mode = true;
    code_box->hide();
    start_button->show();
    start_button->setText(tr("지금 설치하기"));
    // When the server is already installing, the button stays disabled and the page waits for
    // on_install() to move it on.
    start_button->setEnabled(!installing);
    title->setText(tr("%1 설치가 필요해요").arg(short_name(_provider)));
    description->setText(
        tr("집 PC에 %1가 설치되어 있지 않아요. 지금 설치할까요?\n[지금 설치하기]를 누르면 집 PC가 공식 설치 "
           "프로그램으로 설치해요 (1~2분). 설치가 끝나면 바로 로그인으로 넘어가요.\n설치하면 집 PC "
           "터미널에서도 %2 명령을 쓸 수 있게 설정돼요.")
            .arg(program_name(_provider), _provider));
    _set_status(installing ? tr("설치하는 중이에요...") : QString());
    _show_dialog();
}

void EngineGate::press_start() {
    if (!showing())
        return;
    if (_install_mode)
        _install_pressed();
    else
        _login_pressed();
}

void EngineGate::_install_pressed() {
    // The enabled state is tested too because press_start() can be called from code, where a
    // disabled button does not stop it. That covers a page opened while an install is already
    // running.
    if (_busy || !start_button->isEnabled())
        return;
    _busy = true;
    start_button->setEnabled(false);
    _set_status(tr("설치하는 중이에요. 1~2분 걸릴 수 있어요..."));
    const quint64 round = _round;
    _send(QStringLiteral("install"), {}, [this, round](const QJsonObject& res) {
        if (round != _round)
            return; // the dialog closed or another page opened meanwhile
        _busy = false;
        if (!showing() || !_install_mode)
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            start_button->setEnabled(true);
            _set_status(Failure::of(res, tr("설치를 시작하지 못했어요")), Look::Error);
            return;
        }
        // An engine that is already there needs no wait, so the sign-in check follows directly.
        if (result_of(res).value(QStringLiteral("already")).toBool())
            _check_after_install();
        // Otherwise the page waits for the install event.
    });
}

void EngineGate::on_install(const QJsonObject& ev) {
    // Once a success has been handled _install_mode is false, so a repeated install event is
    // ignored here.
    if (!showing() || !_install_mode)
        return;
    const QJsonValue ok = ev.value(QStringLiteral("ok"));
    if (!ok.isBool())
        return; // says neither success nor failure
    if (ok.toBool()) {
        _check_after_install();
        return;
    }
    _busy = false;
    // A failure gives the button back with a retry label, and the work stays stored for the next
    // try.
    start_button->setEnabled(true);
    start_button->setText(tr("다시 설치하기"));
    const QJsonValue error = ev.value(QStringLiteral("error"));
    QString text =
        error.isString() && !error.toString().isEmpty() ? error.toString() : tr("설치하지 못했어요");
    // The server's manual command, when it sends one, goes on a line of its own below the error.
    const QString manual = json_text(ev, "manual");
    if (!manual.isEmpty())
        text += u'\n' + tr("집 PC에서 직접 설치하려면 터미널에서: %1").arg(manual);
    _set_status(text, Look::Error);
}

void EngineGate::_check_after_install() {
    // Leaving install mode first keeps a further install event from starting a second check.
    _install_mode = false;
    _busy = false;
    _set_status(tr("설치했어요. 로그인되어 있는지 확인하는 중..."));
    const quint64 round = _round;
    // "fresh" is sent with the checks made after an install or during a sign-in, but not with the
    // ordinary check in ensure().
    _send(QStringLiteral("status"), {{QStringLiteral("fresh"), true}}, [this, round](const QJsonObject& res) {
        if (round != _round || !showing())
            return;
        if (ok_with_result(res) && result_of(res).value(QStringLiteral("loggedIn")) == QJsonValue(false)) {
            // The stored work is handed over to the login page, which stores it again. The success
            // text is set after that call, because opening the page empties the status line.
            open_login_page(std::move(_pending));
            _set_status(tr("%1를 설치했어요. 이제 로그인해 주세요.").arg(program_name(_provider)),
                        Look::Success);
            return;
        }
        // If the server cannot tell, the work still runs, but the trust is set to 0 so the next
        // ensure() asks anew.
        _trusted_until =
            result_of(res).value(QStringLiteral("loggedIn")) == QJsonValue(true) ? _now() + FRESH_MS : 0;
        _hide_dialog();
        _run_pending();
    });
}

// --- login page
// ---------------------------------------------------------------------------------------------

void EngineGate::open_login_page(std::function<void()> on_done) {
    // Also serves as the way back after a failed sign-in, so everything a former attempt left
    // behind is reset: timer, address, codes, typed text and the start button.
    ++_round;
    _poll_timer.stop();
    _pending = std::move(on_done);
    _install_mode = false;
    _sign_in_address.clear();
    _code.clear();
    _busy = false;
    code_field->clear();
    code_box->hide();
    start_button->show();
    start_button->setEnabled(true);
    start_button->setText(tr("%1 로그인 시작").arg(short_name(_provider)));
    title->setText(tr("%1 로그인이 필요해요").arg(short_name(_provider)));
    if (_provider == QLatin1String("codex")) {
        description->setText(tr(
            "이 직원은 집 PC의 Codex로 일해요. 아직 ChatGPT(OpenAI) 계정이 로그인되어 있지 않아요.\n[로그인 "
            "시작]을 누르면 브라우저와 코드가 나옵니다. 브라우저에 코드를 넣으면 하던 일로 돌아와요."));
    } else if (_provider == QLatin1String("agy")) {
        description->setText(tr("이 직원은 집 PC의 Google Antigravity로 일해요. 아직 Google 계정이 "
                                "로그인되어 있지 않아요.\n[로그인 "
                                "시작]을 누르면 브라우저가 열립니다. 로그인하면 하던 일로 돌아와요."));
    } else {
        description->setText(
            tr("직원은 집 PC의 Claude로 일해요. 아직 이 PC에 Claude 계정이 로그인되어 있지 않아요.\n[로그인 "
               "시작]을 누르면 브라우저가 열립니다. 로그인(처음 한 번만)하면 하던 일로 돌아와요."));
    }
    _set_status(QString());
    _show_dialog();
}

void EngineGate::_login_pressed() {
    if (_busy)
        return;
    // Set before sending: it blocks a second press and lets cancel() call off a sign-in whose
    // address has not arrived yet.
    _busy = true;
    start_button->setEnabled(false);
    _set_status(tr("로그인 주소를 만드는 중..."));
    const quint64 round = _round;
    _send(QStringLiteral("login"), {}, [this, round](const QJsonObject& res) {
        if (round != _round)
            return;
        _busy = false;
        if (!showing())
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            start_button->setEnabled(true);
            _set_status(Failure::reason(res, tr("로그인을 시작하지 못했습니다")), Look::Error);
            return;
        }
        const QJsonObject r = result_of(res);
        const QString url = json_text(r, "url").trimmed();
        if (!url.isEmpty() && web_address(url).isEmpty()) {
            // Only web addresses are opened or shown; the sign-in the server started is called off.
            _send(QStringLiteral("cancel"), {}, nullptr);
            start_button->setEnabled(true);
            _set_status(tr("집 PC가 보낸 로그인 주소가 웹 주소(http, https)가 아니어서 열지 않았어요"),
                        Look::Error);
            return;
        }
        // The address must be stored before the two calls below: poll() stops its timer when there
        // is none, and _open_address() reads it from the member.
        _sign_in_address = url;
        _code = json_text(r, "code").trimmed();
        _poll_timer.start();
        _open_address();
        start_button->hide();
        code_box->show();
        title->setText(tr("브라우저에서 로그인하세요"));
        // The presence of a code selects the layout, not the engine's name. With a code the boss
        // copies it into the browser; without one the field, paste and check buttons appear for a
        // code the browser shows.
        const bool device = !_code.isEmpty();
        device_code->setText(_code);
        device_code->setVisible(device);
        copy_button->setVisible(device);
        code_field->setVisible(!device);
        paste_button->setVisible(!device);
        check_button->setVisible(!device);
        reopen_button->show();
        if (device) {
            description->setText(tr("브라우저에서 ChatGPT 계정으로 로그인한 뒤, 아래 코드를 입력하세요. "
                                    "(15분 안에)\n다른 기기의 "
                                    "브라우저여도 됩니다: %1")
                                     .arg(_sign_in_address));
            _set_status(tr("브라우저에서 코드를 넣기를 기다리는 중..."));
        } else {
            if (_provider == QLatin1String("agy")) {
                description->setText(tr("브라우저에서 Google 계정으로 로그인하세요.\n로그인이 끝나면 화면에 "
                                        "인증 코드가 나옵니다. "
                                        "복사해서 아래에 붙여 넣으세요."));
            } else {
                description->setText(tr(
                    "브라우저에서 Claude에 로그인하세요.\n· 이 기기의 브라우저에서 로그인하면 코드를 "
                    "입력해야 할 수 "
                    "있어요: 화면에 나온 코드를 복사해 아래에 붙여 넣으세요.\n· 집 PC에서 직접 로그인했다면 "
                    "자동으로 넘어갑니다."));
            }
            _set_status(tr("로그인이 끝나기를 기다리는 중..."));
            // The focus is set from the event loop, after this answer has been handled, and not at
            // all if the field is gone by then.
            QTimer::singleShot(0, code_field, [field = code_field] { field->setFocus(); });
        }
        _place_card();
    });
}

void EngineGate::_open_address() {
    if (_sign_in_address.isEmpty())
        return;
#ifdef QUORVEL_DEBUG_BUILD
    // The debug hooks' login staging opens no browser.
    if (!qEnvironmentVariableIsEmpty("OFFICE_CLAUDE_LOGIN"))
        return;
#endif
    // The address is checked again right before opening, so the opener gets nothing that fails
    // web_address(). An empty open_url is skipped, as calling an empty std::function throws.
    const QUrl url = web_address(_sign_in_address);
    if (url.isEmpty() || !open_url)
        return;
    open_url(url);
}

void EngineGate::_copy_code() {
    if (_code.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(_code);
    _set_status(tr("복사했습니다. 브라우저의 코드 칸에 붙여 넣으세요."), Look::Success);
}

void EngineGate::_paste_code() {
    // A clipboard holding only blanks counts as empty, and the field then keeps what it had.
    // Pasting does not send the code; that takes the check button or the return key.
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty()) {
        _set_status(tr("복사해 둔 글이 없습니다. 브라우저에서 코드를 먼저 복사하세요."), Look::Error);
        return;
    }
    code_field->setText(text);
    _set_status(tr("붙여 넣었습니다. [코드 확인]을 누르세요."), Look::Success);
}

void EngineGate::_submit_code() {
    // isHidden() reports a widget's own flag, not that of its parent, so both are tested: during a
    // device-code sign-in the box shows while the field inside it is hidden.
    if (!showing() || _install_mode || code_box->isHidden() || code_field->isHidden())
        return;
    const QString text = code_field->text().trimmed();
    if (text.isEmpty()) {
        _set_status(tr("코드를 붙여 넣어 주세요."), Look::Error);
        return;
    }
    _set_status(tr("코드를 확인하는 중..."));
    const quint64 round = _round;
    _send(QStringLiteral("code"), {{QStringLiteral("code"), text}}, [this, round](const QJsonObject& res) {
        if (round != _round || !showing())
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            _set_status(Failure::reason(res, tr("코드를 보내지 못했습니다")), Look::Error);
            return;
        }
        // An accepted request does not mean the code was right. The page stays open for another
        // try, and the sign-in is finished by poll() or on_login().
        _set_status(tr("로그인이 끝나기를 기다리는 중... (코드가 틀렸다면 잠시 뒤 다시 입력해 주세요)"));
    });
}

// --- the end of a sign-in
// --------------------------------------------------------------------------------------

void EngineGate::poll() {
    // The timer ends itself here when the sign-in it was started for is no longer on screen.
    if (!showing() || _install_mode || _sign_in_address.isEmpty()) {
        _poll_timer.stop();
        return;
    }
    // Both the timer and the return of the focus call this; while one question is unanswered,
    // further calls are dropped rather than queued.
    if (_poll_busy)
        return;
    _poll_busy = true;
    _send(QStringLiteral("status"), {{QStringLiteral("fresh"), true}}, [this](const QJsonObject& res) {
        _poll_busy = false;
        // The page is tested again because it may have changed while the question was out. Any
        // answer but a clear true leaves things as they are, and the next tick asks again.
        if (ok_with_result(res) && result_of(res).value(QStringLiteral("loggedIn")) == QJsonValue(true) &&
            showing() && !_install_mode)
            _signed_in();
    });
}

void EngineGate::on_login(const QJsonObject& ev) {
    if (!showing() || _install_mode)
        return;
    const QJsonValue ok = ev.value(QStringLiteral("ok"));
    if (!ok.isBool())
        return; // says neither success nor failure
    if (ok.toBool()) {
        _signed_in();
        return;
    }
    // The page starts over with the same work still stored; the message comes after the call
    // because opening the page clears the status.
    open_login_page(std::move(_pending));
    _set_status(tr("시간이 지나 로그인이 끝나지 않았습니다. 다시 시작해 주세요."), Look::Error);
}

// The order matters: the trust is set before the work runs, so work that calls ensure() again
// passes at once, and the dialog is hidden first, so a dialog opened by that work is not closed
// again.
void EngineGate::_signed_in() {
    _poll_timer.stop();
    _sign_in_address.clear();
    _code.clear();
    _trusted_until = _now() + FRESH_MS;
    _hide_dialog();
    _run_pending();
}

void EngineGate::cancel() {
    _poll_timer.stop();
    // Worked out before the address is cleared. It covers a login request still unanswered as well
    // as one whose address has arrived; a running install is not called off, and a login page
    // where nothing was started sends nothing.
    const bool signing_in = !_install_mode && (!_sign_in_address.isEmpty() || _busy);
    if (showing() && signing_in)
        _send(QStringLiteral("cancel"), {}, nullptr);
    // The work is dropped before cancelled() is emitted, so listeners already find has_pending()
    // false and the dialog hidden.
    _pending = nullptr;
    _sign_in_address.clear();
    _code.clear();
    _hide_dialog();
    emit cancelled();
}
