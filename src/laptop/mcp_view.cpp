#include "laptop/mcp_view.h"

#include "core/app_log.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/lang.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "laptop/boss_laptop.h"
#include "laptop/elided_label.h"
#include "laptop/mcp_phone.h"
#include "laptop/oauth_relay.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString TAG = u"mcp"_s;
const QColor POPUP_COLOR(30, 32, 44);

QString rgb(double r, double g, double b) { return UiKit::css(QColor::fromRgbF(float(r), float(g), float(b))); }

// A server's state word and its colour.
struct StateWord {
    const char* status;
    const char* word;
    double r, g, b;
};
const StateWord STATES[] = {
    {"connected", QT_TRANSLATE_NOOP("McpView", "연결됨"), 0.55, 0.9, 0.65},
    {"needs_auth", QT_TRANSLATE_NOOP("McpView", "로그인 필요"), 1, 0.8, 0.45},
    {"failed", QT_TRANSLATE_NOOP("McpView", "연결 실패"), 1, 0.55, 0.5},
};
const StateWord UNKNOWN_STATE{"", QT_TRANSLATE_NOOP("McpView", "알 수 없음"), 0.7, 0.7, 0.75};

const StateWord& state_of(const QString& status) {
    for (const StateWord& s : STATES)
        if (status == QLatin1String(s.status))
            return s;
    return UNKNOWN_STATE;
}

} // namespace

McpView::McpView(BossLaptop* host) : QObject(host), _host(host) {}

McpView::~McpView() = default;

void McpView::_make_relay() {
    if (_relay)
        return;
    _relay = new OAuthRelay(this);
    connect(_relay, &OAuthRelay::finished, this, &McpView::_on_relay);
}

void McpView::_show_popup(const QString& name) {
    _make_relay();
    if (!_popup) {
        _popup = new QDialog(_host);
        _popup->setObjectName(u"mcp_popup"_s);
        _popup->setPalette(UiKit::dark_palette());
        _popup->setAutoFillBackground(true);
        _popup->setStyleSheet(u"QDialog { background: %1; } %2 %3"_s.arg(UiKit::css(POPUP_COLOR), UiKit::button_rules(),
                                                                        UiKit::scroll_bar_rules()));
        auto* outer = new QVBoxLayout(_popup);
        // Named inside the window too: not every window manager draws a title.
        auto* title = new ElidedLabel(_popup, 16, Qt::white);
        title->setObjectName(u"mcp_title"_s);
        outer->addWidget(title);
        auto* scroll = UiKit::see_through(new QScrollArea(_popup));
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget(scroll);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* rows = new QWidget(content);
        _popup_box = new QVBoxLayout(rows);
        _popup_box->setContentsMargins(0, 0, 0, 0);
        _popup_box->setSpacing(10);
        column->addWidget(rows);
        column->addStretch(1);
        scroll->setWidget(content);
        content->setAutoFillBackground(false); // setWidget turned it on
        UiKit::drag_scroll(scroll);
        outer->addWidget(scroll, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* ok = UiKit::button(buttons, tr("닫기"), [this] { _popup->accept(); });
        ok->setObjectName(u"mcp_close"_s);
        outer->addLayout(buttons);
        // Both the close button and closing the window end the view.
        connect(_popup, &QDialog::finished, this, &McpView::_close);
    }
    _box = _popup_box;
    const QScreen* screen = _host->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size(std::min(400, area.width() - 24), std::min(420, int(0.8 * area.height())));
    _popup->setMaximumSize(size);
    _popup->resize(size);
    const QString title = tr("%1의 외부 연결").arg(PeerText::cut(_host->_dn(name)));
    _popup->setWindowTitle(title);
    if (auto* label = _popup->findChild<QLabel*>(u"mcp_title"_s))
        static_cast<ElidedLabel*>(label)->set_full(title);
    if (!_popup->isVisible()) {
        const QWidget* over = _host->window();
        const QRect frame = over && over->isVisible() ? over->geometry() : area;
        _popup->move(frame.center() - QPoint(size.width() / 2, size.height() / 2));
        _popup->show();
    }
}

void McpView::_close() {
    if (_box != _popup_box)
        return; // the view moved to a page's section, which keeps it
    _stop_login();
    _target.clear();
    // The hidden popup's lines are no longer on screen: nothing late writes into them.
    _status = nullptr;
    _reopen = nullptr;
}

void McpView::leave() {
    ++_floor;
    ++_drawing;
    _stop_login();
    _target.clear();
    _status = nullptr;
    _reopen = nullptr;
    if (_box)
        UiKit::drop_children(_box);
    _box = nullptr;
    if (_popup)
        _popup->hide();
}

void McpView::_stop_login() {
    if (_relay)
        _relay->stop();
    if (_window)
        McpPhone::shared().stop_oauth();
    _window = false;
    _address.clear();
    _port = 0;
}

void McpView::_clear() {
    _status = nullptr;
    _reopen = nullptr;
    if (_box)
        UiKit::drop_children(_box);
}

QLabel* McpView::_add_label(const QString& text, int px, const QString& color) {
    if (!_box)
        return nullptr;
    auto* l = new QLabel(text, _box->parentWidget());
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setMinimumWidth(120);
    l->setStyleSheet(u"font-size: %1px; color: %2; background: transparent;"_s.arg(px).arg(color));
    _box->addWidget(l);
    return l;
}

void McpView::open(const QString& name, QVBoxLayout* inline_box) {
    _target = name;
    if (inline_box) {
        _make_relay();
        _box = inline_box;
    } else {
        _show_popup(name);
    }
    _clear();
    _add_label(tr("연결 상태를 확인하는 중... (몇 초 걸립니다)"), 13, UiKit::css(UiKit::C_DIM));
    const quint64 drawing = ++_drawing;
    const QPointer<McpView> self(this);
    auto done = [self, name, drawing](const QJsonObject& res) {
        if (self && self->_target == name && self->_drawing == drawing)
            self->_list(name, res);
    };
    if (!_host->bridge)
        return done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
    _host->bridge->request(u"employee.mcp.list"_s, {{u"name"_s, name}}, done);
}

void McpView::_list(const QString& name, const QJsonObject& res) {
    if (!_box)
        return; // the page that held the view is gone
    _clear();
    const QString dim = UiKit::css(UiKit::C_DIM);
    const QJsonArray servers = json_records(res.value(u"result"_s).toObject().value(u"servers"_s));
    if (!res.value(u"ok"_s).toBool()) {
        _add_label(PeerText::cut(Failure::of(res, tr("목록을 받지 못했습니다")), PeerText::BLOCK), 13, dim);
    } else if (servers.isEmpty()) {
        _add_label(tr("이 직원에게 붙은 외부 연결이 없어요.\n업무 창에서 \"노션을 연결해줘\"처럼 지시하면 생겨요."), 13, dim);
    }
    QWidget* parent = _box ? _box->parentWidget() : nullptr;
    for (const QJsonValue& v : servers) {
        const QJsonObject s = v.toObject();
        const QString server = json_text(s, "name");
        const QString status = json_text(s, "status");
        const QString type = json_text(s, "type");
        auto* row = new QWidget(parent);
        row->setObjectName(u"mcp_row"_s);
        row->setMinimumHeight(34); // rows with and without a chip stand evenly
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* label = new QLabel(PeerText::cut(server), row);
        label->setObjectName(u"mcp_name"_s);
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // clipped to the spare width
        label->setStyleSheet(u"font-size: 14px; color: white; background: transparent;"_s);
        line->addWidget(label, 1);
        const StateWord& word = state_of(status);
        auto* state = new QLabel(tr(word.word), row);
        state->setObjectName(u"mcp_state"_s);
        state->setStyleSheet(u"font-size: 13px; color: %1; background: transparent;"_s.arg(rgb(word.r, word.g, word.b)));
        line->addWidget(state);
        if ((type == u"http"_s || type == u"sse"_s) && status != u"connected"_s) {
            auto chip = std::make_shared<QPointer<QPushButton>>();
            *chip = UiKit::chip(line, tr("로그인"), [this, name, server, chip, box = _box, floor = _floor] {
                if (floor != _floor)
                    return; // drawn for the floor left since
                if (*chip)
                    (*chip)->setEnabled(false);
                _login(name, server, box);
            });
            (*chip)->setObjectName(u"mcp_login"_s);
        }
        _box->addWidget(row);
    }
    _add_recheck(name);
}

void McpView::_add_recheck(const QString& name) {
    if (_box)
        UiKit::chip(_box.data(), tr("상태 다시 보기"), [this, name, floor = _floor] {
            if (floor == _floor)
                open(name);
        })->setObjectName(u"mcp_recheck"_s);
}

void McpView::_login(const QString& name, const QString& server, QVBoxLayout* box) {
    if (!box)
        return; // the page that held the row is gone
    // The row's box holds the view again, even when another box was shown since.
    _target = name;
    _box = box;
    // A new login replaces the one under way.
    _stop_login();
    _clear();
    _status = _add_label(tr("로그인 주소를 만드는 중..."), 14, u"white"_s);
    const quint64 drawing = ++_drawing;
    const QPointer<McpView> self(this);
    auto done = [self, name, server, drawing](const QJsonObject& res) {
        if (self && self->_target == name && self->_status && self->_drawing == drawing)
            self->_started(name, server, res);
    };
    if (!_host->bridge)
        return done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
    _host->bridge->request(u"employee.mcp.login"_s, {{u"name"_s, name}, {u"server"_s, server}}, done);
}

void McpView::_started(const QString& name, const QString& server, const QJsonObject& res) {
    const QString what = tr("로그인을 시작하지 못했습니다");
    if (!res.value(u"ok"_s).toBool()) {
        _status->setText(PeerText::cut(Failure::of(res, what), PeerText::BLOCK));
        return;
    }
    const QJsonObject result = res.value(u"result"_s).toObject();
    const QString address = json_text(result, "url").trimmed();
    if (!WebLink::is_web(address)) {
        _status->setText(what + u": "_s + tr("로그인 주소가 웹 주소가 아닙니다"));
        return;
    }
    _address = address;
    _port = result.value(u"port"_s).toInt();
    McpPhone& phone = McpPhone::shared();
    _window = phone.android();
    if (_window && !_window_hooked) {
        _window_hooked = true;
        connect(&phone, &McpPhone::oauth_callback, this, &McpView::_on_window);
    }
    bool relayed = _window;
    if (!_window) {
        _relay->bridge = _host->bridge;
        relayed = _relay->start(name, _port, QUrl(address, QUrl::TolerantMode));
    }

    _clear();
    _add_label(tr("%1 로그인").arg(PeerText::cut(server)), 17, u"white"_s)->setObjectName(u"mcp_login_title"_s);
    const QString later = tr("2. 로그인 직후 서비스의 메인 화면으로 가면 아래 [다시 열기]를 누르세요.\n"
                             "3. 요금제 권유가 나오면 무료 체험 대신 [건너뛰기]류 버튼을 누르세요.");
    const QString first = _window || phone.ios()
                              ? tr("1. 앱 위에 뜬 로그인 창에서 로그인하고 허용([계속])을 누르세요. 끝나면 quorvel 로 저절로 돌아옵니다.")
                              : tr("1. 브라우저에서 로그인하고 허용([계속])을 누르세요. 끝나면 quorvel 로 저절로 돌아옵니다.");
    _add_label(first + u'\n' + later, 13, u"white"_s)->setObjectName(u"mcp_steps"_s);
    _reopen = UiKit::button(_box.data(), tr("로그인 창 다시 열기"), [this, floor = _floor] {
        if (floor == _floor)
            _open_sign_in();
    }, 40);
    _reopen->setObjectName(u"mcp_reopen"_s);
    _status = _add_label(relayed ? tr("허용을 기다리는 중...") : tr("허용을 기다리는 중... (이 PC의 브라우저가 바로 닿습니다)"),
                         13, UiKit::css(UiKit::C_DIM));
    _status->setObjectName(u"mcp_status"_s);
    _open_sign_in();
}

void McpView::_open_sign_in() {
    if (_address.isEmpty())
        return;
    if (_window)
        McpPhone::shared().open_oauth(_address, _port);
    else
        _open_url(_address);
}

void McpView::_open_url(const QString& address) {
    // The debug print goes to standard output only, never the app log (the address carries the login's state).
    McpPhone& phone = McpPhone::shared();
    if (phone.ios() && !WebLink::prints())
        phone.open_web(address);
    else
        WebLink::open(address, "[mcp] url");
}

void McpView::_on_window(const QString& target) {
    if (target.startsWith(u"ERROR:"_s)) {
        const QString reason = target.mid(6);
        if (!_status)
            return;
        AppLog::warn(TAG, u"로그인 창 실패"_s, {{u"emp"_s, _target}, {u"err"_s, PeerText::cut(reason)}});
        _status->setText(Lang::has_hangul(reason) ? tr("로그인 창을 열지 못했습니다: %1").arg(PeerText::cut(reason, PeerText::BLOCK))
                                            : tr("로그인 창을 열지 못했습니다. 다시 시도해 주세요."));
        return;
    }
    if (target.isEmpty() || !_login_running())
        return; // nothing caught, or no login to hand it to
    if (_status) {
        _status->setText(tr("로그인을 직원에게 넘기는 중..."));
        _status->setStyleSheet(u"font-size: 13px; color: rgba(255, 255, 255, 204); background: transparent;"_s);
    }
    const QPointer<McpView> self(this);
    auto done = [self](const QJsonObject& res) {
        if (!self)
            return;
        const QJsonObject result = res.value(u"result"_s).toObject();
        const bool ok = res.value(u"ok"_s).toBool() && result.value(u"status"_s).toDouble() < 400;
        if (ok || !self->_status)
            return; // the `mcp.login` event ends the login
        const QString reason = res.value(u"ok"_s).toBool() ? json_text(result, "body") : Failure::reason(res);
        self->_status->setText(tr("로그인을 넘기지 못했습니다") + u": "_s + PeerText::cut(reason, PeerText::BLOCK));
        self->_status->setStyleSheet(u"font-size: 13px; color: %1; background: transparent;"_s.arg(rgb(1.0, 0.75, 0.45)));
    };
    if (!_host->bridge)
        return done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
    _host->bridge->request(u"oauth.callback"_s, {{u"name"_s, _target}, {u"port"_s, _port}, {u"path"_s, target}}, done);
}

void McpView::_on_relay(bool ok, const QString& message) {
    if (ok) {
        if (McpPhone::shared().ios())
            McpPhone::shared().close_web();
        return;
    }
    if (_status)
        _status->setText(message);
}

void McpView::on_login(const QJsonObject& ev) {
    if (_relay)
        _relay->stop();
    if (json_text(ev, "name") != _target || _target.isEmpty() || !_status)
        return;
    _address.clear();
    // Nothing is left to open again; the connections can be shown again instead.
    if (_reopen) {
        _reopen->hide();
        _reopen = nullptr;
        _add_recheck(_target);
    }
    if (ev.value(u"ok"_s).toBool()) {
        if (McpPhone::shared().ios())
            McpPhone::shared().close_web();
        _status->setText(tr("%1 로그인을 마쳤습니다. 이제 직원이 쓸 수 있습니다.").arg(PeerText::cut(json_text(ev, "server"))));
        _status->setStyleSheet(u"font-size: 13px; color: %1; background: transparent;"_s.arg(rgb(0.6, 1, 0.7)));
    } else {
        _status->setText(tr("로그인이 끝나지 않았습니다 (시간 초과 또는 실패). 다시 시도해 주세요."));
        _status->setStyleSheet(u"font-size: 13px; color: %1; background: transparent;"_s.arg(rgb(1, 0.6, 0.55)));
    }
}
