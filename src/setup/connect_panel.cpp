/*
 * Takes the boss from login to an open office floor through a card of stacked pages over a street
 * scene. _advance() is the hub: it reads the link's status and the choice made so far, then shows
 * login, home or enter, while _poll_step() calls it again once the link comes up. _open() only
 * emits open_requested(); the outcome comes back through on_connected() or on_failed(), which
 * retries before it offers buttons. _busy blocks a second start during an opening, and the serial
 * counters make timers of earlier attempts do nothing. Settings, the credential store and the
 * hand-over to a rebuilt panel feed the same fields, and _layout_card() fits the card around the
 * street, the safe insets and the on-screen keyboard.
 */
#include "setup/connect_panel.h"
#include "setup/sky_palette.h"
#include "setup/street_scene.h"

#include "core/ui_kit.h"

#include "core/json_text.h"
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/floor_data.h"
#include "core/floors.h"
#include "core/lang.h"
#include "core/visits.h"
#include "setup/credential_store.h"
#include "setup/home_install.h"
#include "setup/ios_link.h"
#include "core/web_link.h"
#include "setup/link_backend.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QWindow>
#include <cmath>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The street behind the cards (one per screen, made with it).
CommuteScene* street_of(const QWidget* panel) {
    // Found by object name among direct children, so the name set in the constructor must stay the
    // same. The result can be null, and callers test it.
    return panel->findChild<CommuteScene*>(QStringLiteral("commute_scene"), Qt::FindDirectChildrenOnly);
}

// Moves the boss to the station of the page on show, with its bubble.
void place_street(CommuteScene* street, const QString& page, const QString& status) {
    if (!street)
        return;
    // The gate follows the link's status on every page, so it is set before the page picks the
    // station.
    street->gate_open = status == QLatin1String("up");
    if (page == QLatin1String("login")) {
        street->go(1);
        street->bubble(status == QLatin1String("login")   ? QStringLiteral("?")
                       : status == QLatin1String("error") ? QStringLiteral("!")
                                                          : QStringLiteral("dots"));
    } else if (page == QLatin1String("home")) {
        street->go(2);
        street->bubble(QString());
    } else if (page == QLatin1String("enter")) {
        street->go(3);
        street->bubble(QStringLiteral("dots"));
    } else {
        // Pages without a station of their own (start, pc, direct) leave the boss at station 0
        // with no bubble.
        street->go(0);
        street->bubble(QString());
    }
}

}  // namespace

namespace {
const QString SECTION = QStringLiteral("bridge");
const QString WARN_COLOR = QStringLiteral("#ff8a8a");
const QString DIM_COLOR = QStringLiteral("#9aa4b2");


QString short_node(const QString& node) { return LinkBackend::display_name(node); }

QPushButton* main_button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setFixedHeight(50);
    // Without focus, pressing a button leaves the keyboard focus in the text field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Secondary buttons are main buttons in a quieter colour.
QPushButton* secondary_button(const QString& text, QWidget* parent) {
    auto* b = main_button(text, parent);
    // The card's style sheet selects on this property. It is set before the button is first shown;
    // a change after that would need the style to be applied again.
    b->setProperty("secondary", true);
    return b;
}

QPushButton* link_button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // The flat property is what the card's style sheet matches to draw the button as a text link.
    b->setFlat(true);
    b->setFixedHeight(34);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLineEdit* field(const QString& placeholder, QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setPlaceholderText(placeholder);
    f->setFixedHeight(46);
    return f;
}

// Turns the build flag into a value, so that ordinary conditions can use it and both branches are
// compiled in each build.
bool is_debug() {
#ifdef QUORVEL_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Creation

ConnectPanel::ConnectPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("connect_panel"));
    // Swapping empties the shared carry before anything else runs, so what an earlier panel left
    // is taken over once and a later panel does not find it again.
    std::optional<Carry> taken;
    taken.swap(carry);

    if (store_factory) {
        _store = store_factory();
    } else {
        // The store arrives through a callback. Until then _with_store() queues its work, and the
        // callback runs that work in the order it was queued.
        CredentialStore::open_default(this, [this](std::unique_ptr<CredentialStore> store) {
            _store = std::move(store);
            // The list is emptied before its functions run. _store is already set by then, so a
            // function that calls _with_store() again runs at once and does not change the list
            // being walked.
            const auto waiting = std::exchange(_store_waiting, {});
            for (const auto& fn : waiting)
                fn();
        });
    }
    // A link handed over by the previous panel comes first, because it may hold a running
    // connection. Next comes the factory, and choose() without a link is the last resort.
    if (taken && taken->link) {
        _link = LinkBackend::choose(std::move(taken->link));
        if (auto* ios = qobject_cast<IosLink*>(_link.get()))
            ios->reattached();
    }
    else if (link_factory)
        _link = link_factory();
    else
        _link = LinkBackend::choose();
    // Backends differ in the operations they have, so optional ones are asked for by name through
    // _link_has() before the call.
    if (_link && _link_has("setLang"))
        _link->setLang(Lang::current());
    Lang::on_changed(this, [this] {
        if (_link && _link_has("setLang"))
            _link->setLang(Lang::current());
    });

    // The screen's text is monospace.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/D2Coding.ttf"));
    // addApplicationFont() returns -1 on failure. The fallbacks are a D2Coding installed on the
    // system, then the system's fixed-width font.
    QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty() && QFontDatabase::families().contains(QStringLiteral("D2Coding")))
        families << QStringLiteral("D2Coding");
    QFont font = families.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(families.first());
    font.setPixelSize(15);
    setFont(font);

    // Created before the logo and the scroll area: later siblings are stacked above earlier ones,
    // so the street stays behind them.
    auto* street = new CommuteScene(this);
    street->setObjectName(QStringLiteral("commute_scene"));

    _logo = new QLabel(QStringLiteral("quorvel"), this);
    QFont logo_font = font;
    logo_font.setPixelSize(40);
    logo_font.setBold(true);
    _logo->setFont(logo_font);
    _logo->setAlignment(Qt::AlignCenter);
    // Light with a dark shadow, so it reads over every sky from dawn to night.
    _logo->setStyleSheet(QStringLiteral("color: #f4f1e8;"));
    auto* shade = new QGraphicsDropShadowEffect(_logo);
    shade->setOffset(2, 2);
    shade->setBlurRadius(0);
    shade->setColor(QColor(20, 18, 30, 200));
    _logo->setGraphicsEffect(shade);

    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    _card = new QWidget;
    _card->setObjectName(QStringLiteral("connect_card"));
    // The rules start from the card's object name, so they style the labels, buttons and fields
    // inside the card and leave the logo alone.
    _card->setStyleSheet(QStringLiteral(
        "#connect_card { background: rgba(20,24,32,225); border-radius: 10px; }"
        " #connect_card QLabel { color: #e8ecf2; }"
        " #connect_card QPushButton { background: #2f6fd0; color: white; border: none; border-radius: 8px; }"
        " #connect_card QPushButton[secondary=\"true\"] { background: #4a5566; }"
        " #connect_card QPushButton:disabled { background: #4a5566; color: #9aa4b2; }"
        " #connect_card QPushButton[flat=\"true\"] { background: transparent; color: #9ecbff; text-align: left; }"
        " #connect_card QLineEdit { background: #f4f6fa; color: #10141c; border-radius: 6px; padding: 0 8px; }"));
    _scroll->setWidget(_card);
    UiKit::see_through(_scroll);
    auto* box = new QVBoxLayout(_card);
    box->setContentsMargins(18, 16, 18, 16);
    _title = new QLabel(_card);
    QFont title_font = font;
    title_font.setPixelSize(22);
    title_font.setBold(true);
    _title->setFont(title_font);
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    _desc = new QLabel(_card);
    _desc->setTextFormat(Qt::PlainText);
    _desc->setWordWrap(true);
    _pages = new QStackedWidget(_card);
    _status = new QLabel(_card);
    _status->setTextFormat(Qt::PlainText);
    _status->setWordWrap(true);
    _status->hide();
    _back = link_button(tr("< 처음으로"), _card);
    connect(_back, &QPushButton::clicked, this, &ConnectPanel::_back_link);
    box->addWidget(_title);
    box->addWidget(_desc);
    box->addWidget(_pages);
    box->addWidget(_status);
    box->addWidget(_back, 0, Qt::AlignLeft);
    box->addStretch(1);

    // start
    _start_page = new QWidget(_pages);
    auto* start = new QVBoxLayout(_start_page);
    _start_button = main_button(QString(), _start_page);
    connect(_start_button, &QPushButton::clicked, this, [this] { press_connect(true); });
    _to_direct = link_button(tr("주소로 직접 접속 (개발용)"), _start_page);
    _to_direct->setVisible(is_debug());
    connect(_to_direct, &QPushButton::clicked, this, [this] { _switch_mode(QStringLiteral("direct")); });
    start->addWidget(_start_button);
    start->addWidget(_to_direct, 0, Qt::AlignLeft);
    _pages->addWidget(_start_page);

    // login
    _login_page = new QWidget(_pages);
    auto* login = new QVBoxLayout(_login_page);
    _login_button = main_button(QString(), _login_page);
    // After an error there is no login to open, so the same button runs the whole sequence again
    // through _advance(), which restarts the link.
    connect(_login_button, &QPushButton::clicked, this, [this] {
        if (_link_status() == QLatin1String("error"))
            _advance();
        else
            _open_login();
    });
    login->addWidget(_login_button);
    _pages->addWidget(_login_page);

    // home
    _home_page = new QWidget(_pages);
    auto* home = new QVBoxLayout(_home_page);
    _home_note = new QLabel(_home_page);
    _home_note->setTextFormat(Qt::PlainText);
    _home_note->setWordWrap(true);
    _home_note->setStyleSheet(QStringLiteral("color: %1").arg(DIM_COLOR));
    home->addWidget(_home_note);
    _home_list = new QVBoxLayout;
    home->addLayout(_home_list);
    auto* visit = secondary_button(tr("다른 회사 방문 (노크)"), _home_page);
    connect(visit, &QPushButton::clicked, this, &ConnectPanel::visit_requested);
    auto* join = secondary_button(tr("초대 코드로 임원 참여"), _home_page);
    connect(join, &QPushButton::clicked, this, &ConnectPanel::exec_join_requested);
    auto* row = new QHBoxLayout;
    auto* reload = link_button(tr("다시 불러오기"), _home_page);
    connect(reload, &QPushButton::clicked, this, &ConnectPanel::_refresh_home);
    auto* out = link_button(tr("로그아웃"), _home_page);
    connect(out, &QPushButton::clicked, this, [this] { logout(); });
    row->addWidget(reload);
    row->addWidget(out);
    row->addStretch(1);
    home->addWidget(visit);
    home->addWidget(join);
    home->addLayout(row);
    _pages->addWidget(_home_page);

    // enter
    _enter_page = new QWidget(_pages);
    auto* enter = new QVBoxLayout(_enter_page);
    _retry_button = main_button(tr("다시 시도"), _enter_page);
    connect(_retry_button, &QPushButton::clicked, this, &ConnectPanel::_advance);
    _other_button = secondary_button(tr("다른 곳 고르기"), _enter_page);
    // With _chosen cleared, _advance() stops at the home page. Otherwise it would open the same
    // place again.
    connect(_other_button, &QPushButton::clicked, this, [this] {
        _chosen = false;
        _advance();
    });
    _end_visit_button = secondary_button(tr("방문 끝내기"), _enter_page);
    // The visit is looked up at the click, by the place being opened. If it has ended meanwhile
    // the object is empty, and the button just leads back home.
    connect(_end_visit_button, &QPushButton::clicked, this, [this] {
        const QJsonObject visit = _visit_of_target();
        if (visits && !visit.isEmpty())
            visits->end(json_text(visit, "id"));
        _chosen = false;
        _advance();
    });
    enter->addWidget(_retry_button);
    enter->addWidget(_other_button);
    enter->addWidget(_end_visit_button);
    _pages->addWidget(_enter_page);

    // direct
    _direct_page = new QWidget(_pages);
    auto* direct = new QVBoxLayout(_direct_page);
    _host_field = field(QStringLiteral("100.x.y.z"), _direct_page);
    _port_field = field(QStringLiteral("7780"), _direct_page);
    _key_field = field(QString(), _direct_page);
    _key_field->setEchoMode(QLineEdit::Password);
    // textEdited comes from the user's typing and not from setText(), so filling the field from
    // the settings or the store does not count as typed.
    connect(_key_field, &QLineEdit::textEdited, this, [this] { _key_typed = true; });
    connect(_key_field, &QLineEdit::returnPressed, this, [this] { press_connect(true); });
    _go_button = main_button(tr("출근하기"), _direct_page);
    connect(_go_button, &QPushButton::clicked, this, [this] { press_connect(true); });
    _to_link = link_button(tr("간편 연결로 돌아가기"), _direct_page);
    connect(_to_link, &QPushButton::clicked, this, [this] { _switch_mode(QStringLiteral("link")); });
    const auto labelled = [&](const QString& text, QWidget* w) {
        auto* l = new QLabel(text, _direct_page);
        l->setTextFormat(Qt::PlainText);
        direct->addWidget(l);
        direct->addWidget(w);
    };
    labelled(tr("집 PC 주소"), _host_field);
    labelled(tr("포트"), _port_field);
    labelled(tr("접속 키 (~/.office-bridge/token)"), _key_field);
    direct->addWidget(_go_button);
    direct->addWidget(_to_link, 0, Qt::AlignLeft);
    _pages->addWidget(_direct_page);

    // pc
    _pc_page = new QWidget(_pages);
    auto* pc = new QVBoxLayout(_pc_page);
    _pc_button = main_button(tr("설치하기"), _pc_page);
    connect(_pc_button, &QPushButton::clicked, this, &ConnectPanel::_on_pc_pressed);
    _pc_login = secondary_button(tr("로그인 창 다시 열기"), _pc_page);
    connect(_pc_login, &QPushButton::clicked, this, [this] {
        if (_install && !_install->login_url().isEmpty())
            WebLink::open(_install->login_url());
    });
    _pc_back = link_button(tr("돌아가기"), _pc_page);
    // Leaving the page also cancels an installation under way.
    connect(_pc_back, &QPushButton::clicked, this, [this] {
        if (_install)
            _install->cancel();
        _show_page(QStringLiteral("home"));
    });
    pc->addWidget(_pc_button);
    pc->addWidget(_pc_login);
    pc->addWidget(_pc_back);
    _pages->addWidget(_pc_page);

    _poll.setInterval(POLL_MS);
    connect(&_poll, &QTimer::timeout, this, &ConnectPanel::_poll_step);
    // This timer runs for the panel's whole life; _tick_dots() does nothing while the panel is
    // hidden.
    _dots.setInterval(100);
    connect(&_dots, &QTimer::timeout, this, &ConnectPanel::_tick_dots);
    _dots.start();

    _slide_timer.setInterval(16);
    connect(&_slide_timer, &QTimer::timeout, this, &ConnectPanel::_slide_step);
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this, [this] {
            // The clock is set when movement starts, so the first step measures the time since
            // this moment and not since some earlier slide, which would make the card jump.
            _slide_last_ms = QDateTime::currentMSecsSinceEpoch();
            _slide_timer.start();
        });
    }

    // Needs the link and the input fields to exist: the link decides the default mode, and the
    // values are written straight into the fields. The carried or fake values below then replace
    // what was loaded.
    _load_settings();
    if (taken) {
        _mode = taken->mode;
        _link_host = taken->link_host;
        _net = taken->net;
        _host_field->setText(taken->host_text);
        _port_field->setText(taken->port_text);
        _key_field->setText(taken->key_text);
        _key = taken->key;
        _save_allowed = taken->save_allowed;
        _login_opened = taken->login_opened;
        _used_url = taken->used_url;
        // Only the resume flag goes back into the carry. The other members have been taken over,
        // and resume() clears the carry when it reads the flag.
        if (taken->resume)
            carry = Carry{.resume = true}; // read once by resume()
    } else if (_is_fake()) {
        // A fake link ignores the mode, place and login state of the settings file. It starts on
        // the home page, or on the start page when OFFICE_FAKE_LINK_FIRST is set.
        _mode = QStringLiteral("link");
        _link_host.clear();
        _net = qEnvironmentVariableIsEmpty("OFFICE_FAKE_LINK_FIRST") ? QStringLiteral("hs") : QString();
        if (!qEnvironmentVariableIsEmpty("OFFICE_FAKE_LINK_PRESS"))
            QTimer::singleShot(500, this, [this] { press_connect(false); });
    }
    // Direct mode has its own page. In link mode "hs" in _net means that a login has succeeded
    // before, so the home page comes first and not the start page.
    _show_page(_mode == QLatin1String("direct") ? QStringLiteral("direct")
               : _net == QLatin1String("hs")    ? QStringLiteral("home")
                                                : QStringLiteral("start"));
#ifdef QUORVEL_DEBUG_BUILD
    // Debug builds: the installer page at once, or (with "done") as after a finished install.
    if (!qEnvironmentVariableIsEmpty("OFFICE_FAKE_PC")) {
        QTimer::singleShot(500, this, [this] {
            _show_page(QStringLiteral("pc"));
            if (qEnvironmentVariable("OFFICE_FAKE_PC") == QLatin1String("done"))
                _on_install_finished(true, QString());
        });
    }
#endif
}

// Other kinds of link are left as they are. After keep_for_rebuild() the link belongs to the
// carry, so nothing here may stop it.
ConnectPanel::~ConnectPanel() {
    // Leaving for good (not kept for a rebuild) stops a link program of ours.
    if (!_kept && _link && (_link->kind() == LinkBackend::Kind::Desktop || _link->kind() == LinkBackend::Kind::Ios))
        _link->stop();
}

// Used to keep runs with a fake link away from the saved settings and the stored key.
bool ConnectPanel::_is_fake() const { return _link && _link->kind() == LinkBackend::Kind::Fake; }

// Runs fn at once when the store is open and otherwise queues it. A caller must not rely on the
// work being done on return, and should capture values that may change before then.
void ConnectPanel::_with_store(std::function<void()> fn) {
    if (_store)
        fn();
    else
        _store_waiting.append(std::move(fn));
}

// The stored key replaces what the settings gave, unless the boss has typed one meanwhile. A key that an
// older version left in settings.cfg moves into the store and out of the file.
void ConnectPanel::_take_stored_key(const QString& legacy) {
    _with_store([this, legacy] {
        const QString entry = CredentialStore::BRIDGE_TOKEN_KEY;
        _store->read(entry, this, [this, legacy, entry](const QJsonObject& answer) {
            // An entry in the store wins over a key in the file. The typed flag is tested when the
            // answer comes, because the boss may have started typing while the read was under way.
            if (answer.value(QStringLiteral("ok")).toBool()) {
                if (!_key_typed) {
                    _key = answer.value(QStringLiteral("value")).toString();
                    _key_field->setText(_key);
                }
                return;
            }
            // Nothing in the store and nothing in the file: _key stays as it is.
            if (legacy.isEmpty())
                return;
            if (!_store->persistent()) {
                _set_status(tr("이 기기에는 보안 저장소가 없어 접속 키를 이번 실행 동안만 기억해요."), false);
                return;
            }
            // The file's copy is removed after the store reports success, so a failed write leaves
            // the key where the next start can find it.
            _store->write(entry, legacy, this, [](const QJsonObject& written) {
                if (written.value(QStringLiteral("ok")).toBool())
                    ConfigFile::remove_key(AppPaths::settings_file(), SECTION, QStringLiteral("token"));
            });
        });
    });
}

bool ConnectPanel::_link_has(const char* op) const { return _link && _link->has(QString::fromLatin1(op)); }

// A missing link reads as "idle". Callers can compare the text without a null test, and a status
// of "up" proves that _link exists.
QString ConnectPanel::_link_status() const { return _link ? _link->status() : QStringLiteral("idle"); }

// ---------------------------------------------------------------------------------------------------
// Settings

void ConnectPanel::_load_settings() {
    const QString path = AppPaths::settings_file();
    const bool loads = QFile::exists(path);
    if (loads) {
        const QVariantMap s = ConfigFile::section(path, SECTION);
        _host_field->setText(s.value(QStringLiteral("host")).toString().trimmed());
        _port_field->setText(s.value(QStringLiteral("port"), DEFAULT_PORT).toString());
        _link_host = s.value(QStringLiteral("link_host")).toString();
        _mode = s.value(QStringLiteral("mode"), _link ? QStringLiteral("link") : QStringLiteral("direct")).toString();
        // A value other than "hs" becomes empty, so the rest of the class has just two states to
        // tell apart.
        _net = s.value(QStringLiteral("net")).toString() == QLatin1String("hs") ? QStringLiteral("hs") : QString();
        // An older version kept the key in the clear in this file: it is used until the store answers.
        const QString legacy = s.value(QStringLiteral("token")).toString();
        // An empty value leaves _key alone. back_to_start() loads the settings again, and a key
        // already read from the store must survive that.
        if (!legacy.isEmpty())
            _key = legacy;
        _take_stored_key(legacy);
    } else {
        _mode = _link ? QStringLiteral("link") : QStringLiteral("direct");
        _take_stored_key(QString());
    }
    // The build and the link overrule the file: without a link only direct mode can work, and a
    // release build with a link always uses link mode. A saved "direct" therefore counts only in
    // debug builds or when there is no link.
    if (!_link)
        _mode = QStringLiteral("direct");
    else if (!is_debug())
        _mode = QStringLiteral("link");
    // Catches an unknown mode in the file, which can get this far in a debug build with a link.
    if (_mode != QLatin1String("link") && _mode != QLatin1String("direct"))
        _mode = _link ? QStringLiteral("link") : QStringLiteral("direct");
    _key_field->setText(_key);
    if (_host_field->text().isEmpty())
        _host_field->setText(QStringLiteral("127.0.0.1"));
    const QString port = _port_field->text().trimmed();
    // toInt() gives 0 for text that is no number, so "abc", "0" and "-5" all end up as the default
    // port.
    if (port.isEmpty() || port == QLatin1String("0") || port.toInt() <= 0)
        _port_field->setText(QString::number(DEFAULT_PORT));
}

void ConnectPanel::_save_settings() {
    // _save_allowed is false while the boss goes to a visited floor. That keeps a visit from
    // replacing the saved home.
    if (_is_fake() || !_save_allowed)
        return;
    const QString path = AppPaths::settings_file();
    QVariantMap values;
    values.insert(QStringLiteral("host"), _host_field->text().trimmed());
    values.insert(QStringLiteral("port"), _port_field->text().trimmed().toInt());
    values.insert(QStringLiteral("link_host"), _link_host);
    values.insert(QStringLiteral("mode"), _mode);
    values.insert(QStringLiteral("net"), _net);
    ConfigFile::write_many(path, SECTION, values);
    // The key goes to the credential store, so a copy an older version left in the file is dropped
    // at each save.
    ConfigFile::remove_key(path, SECTION, QStringLiteral("token"));
    // Copied now, because the store may open later and _key may have changed by then.
    const QString key = _key;
    _with_store([this, key] {
        // An empty key deletes the stored entry, so that no old key comes back at the next start.
        if (key.isEmpty())
            _store->remove(CredentialStore::BRIDGE_TOKEN_KEY, this);
        else
            _store->write(CredentialStore::BRIDGE_TOKEN_KEY, key, this);
    });
}

// ---------------------------------------------------------------------------------------------------
// Pages

void ConnectPanel::_set_texts(const QString& title, const QString& description, bool animate) {
    _title->setText(title);
    // The text is kept without dots, since _tick_dots() builds each frame from it. Appending to
    // the label's own text would make the dots pile up.
    _desc_base = description;
    _desc_animated = animate;
    _desc->setText(description);
}

void ConnectPanel::_tick_dots() {
    if (!isVisible())
        return;
    _shown_seconds += _dots.interval() / 1000.0;
    // One more dot every 0.4 s, then none again after three. At 1.0 s int(2.5) % 4 gives two dots,
    // at 1.7 s int(4.25) % 4 gives none. The clock goes on between pages, so an animation can
    // begin at any of the four frames.
    if (_desc_animated)
        _desc->setText(_desc_base + QString(int(2.5 * _shown_seconds) % 4, u'.'));
}

void ConnectPanel::_set_status(const QString& text, bool warning) {
    _status->setText(text);
    _status->setStyleSheet(QStringLiteral("color: %1").arg(warning ? WARN_COLOR : DIM_COLOR));
    _status->setVisible(!text.isEmpty());
    // The status line counts towards the card's height, so showing, hiding or rewording it means
    // placing the card again.
    _layout_card();
    // A failure is read where the card shows it: scrolled into view once the card has its new size.
    if (warning && !text.isEmpty()) {
        QTimer::singleShot(0, this, [this] { _scroll->ensureWidgetVisible(_status); });
    }
}

// isHidden() tells whether the label itself was hidden. isVisible() would also be false while the
// whole panel is not on show, and the text would be lost to callers.
QString ConnectPanel::status_text() const { return _status->isHidden() ? QString() : _status->text(); }
QString ConnectPanel::title_text() const { return _title->text(); }
QString ConnectPanel::description_text() const { return _desc_base; }

void ConnectPanel::_show_page(const QString& page) {
    // Set first, because the helpers called below check _page and do nothing for another page.
    _page = page;
    // The card is as tall as the page shown, not as the tallest page.
    const auto fit = qScopeGuard([this] {
        // Runs on leaving the function, when the branch has set its texts and current page.
        // Ignored size policies keep the other pages from adding to the stack's size hint, so the
        // sizes adjusted afterwards are those of the current page.
        for (int i = 0; i < _pages->count(); ++i) {
            QWidget* w = _pages->widget(i);
            const bool current = w == _pages->currentWidget();
            w->setSizePolicy(current ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                             current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        }
        _pages->adjustSize();
        _card->adjustSize();
        _layout_card();
    });
    // Stops the dots of the previous page. A page that wants them turns them on through
    // _set_texts().
    _desc_animated = false;
    _back->setVisible(page == QLatin1String("login") || page == QLatin1String("enter"));
    place_street(street_of(this), page, _link_status());
    if (page == QLatin1String("start")) {
        _pages->setCurrentWidget(_start_page);
        // Reaching the start page with "hs" means that an earlier login has to be renewed, so the
        // wording differs from that of a first start.
        if (_net == QLatin1String("hs")) {
            _set_texts(tr("다시 로그인해 주세요"), tr("구글이나 애플 계정으로 다시 로그인하면 이어서 쓸 수 있어요."));
            _start_button->setText(tr("로그인하기"));
        } else {
            _set_texts(tr("첫 출근 준비"),
                       tr("구글이나 애플 계정으로 로그인하면 시작해요.\n내 회사로 출근하거나, 다른 회사에 손님·임원으로 갈 수 있어요."));
            _start_button->setText(tr("로그인하고 시작하기"));
        }
    } else if (page == QLatin1String("login")) {
        _pages->setCurrentWidget(_login_page);
        _refresh_login_page();
    } else if (page == QLatin1String("home")) {
        _pages->setCurrentWidget(_home_page);
        _build_home_page();
        const QString status = _link_status();
        // With the link up the lists are fetched now. Otherwise the poll waits for it, and
        // _poll_step() calls _advance(), which shows this page again and fetches them then.
        if (status == QLatin1String("up")) {
            _refresh_home();
        } else {
            // Only an idle or failed link is started. In any other status it is already on its
            // way, and the poll just watches it.
            if (_link && (status == QLatin1String("idle") || status == QLatin1String("error")))
                _link->start(LinkBackend::LOCAL_PORT);
            _poll.start();
        }
    } else if (page == QLatin1String("enter")) {
        _pages->setCurrentWidget(_enter_page);
        _set_texts(tr("출근하는 중"), tr("사무실 문을 여는 중"), true);
        // The page begins as plain waiting. on_failed() shows these buttons when the retries are
        // used up, and it must do so after calling _show_page().
        _retry_button->hide();
        _other_button->hide();
        _end_visit_button->hide();
    } else if (page == QLatin1String("pc")) {
        _pages->setCurrentWidget(_pc_page);
        _show_pc_page();
    } else if (page == QLatin1String("direct")) {
        _pages->setCurrentWidget(_direct_page);
        _set_texts(tr("주소로 직접 접속"), tr("개발용: 집 PC의 주소와 접속 키로 바로 접속해요."));
        _go_button->setEnabled(true);
        // Without a link there is no link mode to go back to.
        _to_link->setVisible(_link != nullptr);
    }
}

void ConnectPanel::_refresh_login_page() {
    if (_page != QLatin1String("login"))
        return;
    const QString status = _link_status();
    // The status can change while the page stays on show, so the street is updated here as well as
    // in _show_page().
    place_street(street_of(this), _page, status);
    _login_button->show();
    if (status == QLatin1String("login")) {
        QString desc = tr("구글 또는 애플 계정으로 로그인합니다. 기기마다 처음 한 번만 하면 돼요.\n로그인 창에서 [연결]을 누르면 자동으로 여기로 돌아옵니다.");
        // The hint about a closed or failed login window appears once a window has been opened;
        // before that it would only confuse.
        if (_login_opened)
            desc += QStringLiteral("\n\n") +
                    tr("로그인 창을 닫았거나 '문제가 발생했습니다'가 나오면 아래 버튼을 눌러 주세요. 새 로그인 창을 열어요.");
        _set_texts(tr("quorvel 로그인"), desc);
        _login_button->setText(_login_opened ? tr("새 로그인 창 열기") : tr("로그인 창 열기"));
    } else if (status == QLatin1String("error") && _link_has("busy") && _link->busy()) {
        // A link that fails because the app already runs gets its own advice, so this test has to
        // come before the general error below.
        _set_texts(tr("quorvel가 이미 켜져 있어요"),
                   tr("이 PC에서 quorvel 앱이 이미 켜져 있어요. 먼저 켠 앱을 써 주세요.\n이 창은 닫아도 돼요. 먼저 켠 앱을 끈 뒤라면 [다시 시도]를 눌러 주세요."));
        _login_button->setText(tr("다시 시도"));
    } else if (status == QLatin1String("error")) {
        _set_texts(tr("길이 막혔어요"), tr("quorvel에 연결하지 못했습니다.\n%1").arg(_link ? _link->lastError() : QString()));
        _login_button->setText(tr("다시 시도"));
    } else {
        // Whatever is neither login nor error counts as connecting. There is nothing to press, so
        // the button goes away.
        _set_texts(tr("출근길 여는 중"), tr("quorvel에 연결하고 있어요"), true);
        _login_button->hide();
    }
}

// Own floors come first, numbered from 1 by their position in the list, then the floors of other
// companies. The order matters, as home_target() falls back to the first one online.
QList<ConnectPanel::Place> ConnectPanel::home_places(const QJsonArray& own, const QJsonArray& member_floors) {
    QList<Place> places;
    for (qsizetype i = 0; i < own.size(); ++i) {
        const QJsonObject f = own.at(i).toObject();
        // A floor without a name shows its node's display name, so the second of the own floors is
        // still labelled as floor 2 with something readable after it.
        const QString name = json_text(f, "name").isEmpty() ? short_node(json_text(f, "node")) : json_text(f, "name");
        places.append({json_text(f, "node"), f.value(QStringLiteral("port")).toInt(DEFAULT_PORT),
                       f.value(QStringLiteral("online")).toBool(), tr("%1층 %2").arg(i + 1).arg(name)});
    }
    for (const QJsonValue& v : member_floors) {
        const QJsonObject f = v.toObject();
        const QJsonObject m = f.value(QStringLiteral("member")).toObject();
        // Visited floors are left out: _add_visit_block() shows them with their own buttons, and
        // they must not be picked as the place to go to work.
        if (m.value(QStringLiteral("visit")).toBool())
            continue;
        places.append({json_text(f, "node"), f.value(QStringLiteral("port")).toInt(DEFAULT_PORT),
                       f.value(QStringLiteral("online")).toBool(),
                       tr("%1 · %2").arg(json_text(m, "company_name"), json_text(f, "name"))});
    }
    return places;
}

// Picks the place the main button opens and the line under it. last is the index of the place used
// before, or -1 if it is not in the list; target is the place to open, or -1 if none is online.
ConnectPanel::HomeTarget ConnectPanel::home_target(const QList<Place>& places, const QString& chosen_node) {
    HomeTarget out;
    for (int i = 0; i < int(places.size()); ++i) {
        if (!chosen_node.isEmpty() && places.at(i).node.compare(chosen_node, Qt::CaseInsensitive) == 0)
            out.last = i;
    }
    // The earlier place is kept whenever it is online, even if others stand before it in the list.
    if (out.last >= 0 && places.at(out.last).online)
        out.target = out.last;
    // Otherwise the first one online is taken. With A offline, B online and A chosen before, last
    // is 0 and target is 1, and the line names both.
    for (int i = 0; out.target < 0 && i < int(places.size()); ++i) {
        if (places.at(i).online)
            out.target = i;
    }
    // A target of -1 must be handled before the lines below use it as an index. An earlier place
    // that is no longer in the list gets the plain line, since last is -1 then.
    if (out.target < 0)
        out.line = tr("집 PC가 모두 꺼져 있어요. 집 PC를 켜면 출근할 수 있어요.");
    else if (out.last >= 0 && out.last != out.target)
        out.line = tr("지난번에 있던 %1의 집 PC가 꺼져 있어 %2(으)로 출근해요").arg(places.at(out.last).label, places.at(out.target).label);
    else
        out.line = tr("%1(으)로 출근해요").arg(places.at(out.target).label);
    return out;
}

QString ConnectPanel::visit_line(const QJsonObject& visit, const QDateTime& now) {
    const QString company = json_text(visit, "company_name");
    const QString owner = json_text(visit, "owner_name");
    const QString expires = json_text(visit, "expires_at");
    const QDateTime until = QDateTime::fromString(expires, Qt::ISODateWithMs);
    // A missing or unreadable time counts as 0 minutes and shows no time at all. With 7530 seconds
    // left this gives 125 minutes, shown as 2 hours 5 minutes; under a minute or already past also
    // leaves the time out.
    const qint64 minutes = (expires.isEmpty() || !until.isValid()) ? 0 : now.secsTo(until) / 60;
    if (minutes >= 60)
        return tr("%1 · %2 사장님 회사 · %3시간 %4분 남음").arg(company, owner).arg(minutes / 60).arg(minutes % 60);
    if (minutes >= 1)
        return tr("%1 · %2 사장님 회사 · %3분 남음").arg(company, owner).arg(minutes);
    return tr("%1 · %2 사장님 회사").arg(company, owner);
}

// Fetches floors and visits again. Both objects may be absent, so each is tested on its own.
void ConnectPanel::_refresh_home() {
    if (floors)
        floors->refresh();
    if (visits) {
        visits->set_active(true);
        visits->poll();
    }
}

QJsonObject ConnectPanel::_visit_of_target() const {
    if (!visits)
        return {};
    const QJsonObject v = visits->current();
    const QString node = json_text(v.value(QStringLiteral("floor")).toObject(), "node");
    // Gives the visit only if its floor is the place being opened, ignoring case. The test for an
    // empty node matters because _link_host can be empty too, and two empty names would otherwise
    // match.
    return (!node.isEmpty() && node.compare(_link_host, Qt::CaseInsensitive) == 0) ? v : QJsonObject();
}

void ConnectPanel::_build_home_page() {
    // takeAt() only detaches an item from the layout; its widget and the item itself have to be
    // deleted here. Without that the old buttons would stay on the page under the new ones.
    while (QLayoutItem* item = _home_list->takeAt(0)) {
        // The visit block adds a row of two buttons as a nested layout, whose widgets must be
        // deleted one by one before the row goes.
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* inner = row->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        // For a nested row widget() is null, and deleting null does nothing. The row is itself the
        // item, so the next line frees it.
        delete item->widget();
        delete item;
    }
    const QString boss = floors ? floors->boss_name : QString();
    _set_texts(SkyPalette::greeting(), boss.isEmpty() ? tr("오늘도 출근해 볼까요?") : tr("%1 사장님, 오늘도 출근해 볼까요?").arg(boss));
    _title->setVisible(!_title->text().isEmpty());
    _home_note->clear();
    // The page is built in stages, and each stage that is not ready leaves a note and returns.
    // floors_changed() builds it again when there is more to show.
    if (_link_status() != QLatin1String("up") || !floors || !floors->enabled()) {
        _home_note->setText(tr("quorvel에 연결하고 있어요..."));
        return;
    }
    if (!floors->is_loaded()) {
        _home_note->setText(tr("갈 수 있는 곳을 불러오고 있어요..."));
        return;
    }
    const QList<Place> places = home_places(floors->list, floors->member_floors());
    const bool setup_offered = HomeInstall::supported() && !HomeInstall::installed();
    // An empty list is trusted only here, after is_loaded(); earlier it could just mean that no
    // answer had come yet.
    if (places.isEmpty()) {
        auto* none = new QLabel(tr("아직 내 회사가 없어요. 집 PC에 quorvel를 설치하고 이 계정으로 로그인하면 여기에 생겨요."), _home_page);
        none->setTextFormat(Qt::PlainText);
        none->setWordWrap(true);
        none->setStyleSheet(QStringLiteral("color: %1").arg(DIM_COLOR));
        _home_list->addWidget(none);
        // The two offers exclude each other: the installation inside this app goes first, and the
        // separate Windows setup is offered when that one is not available.
        if (setup_offered) {
            auto* make = main_button(tr("이 Mac을 집 PC로 쓰기"), _home_page);
            connect(make, &QPushButton::clicked, this, [this] { _show_page(QStringLiteral("pc")); });
            _home_list->addWidget(make);
        } else if (!HomeInstall::windows_setup().isEmpty()) {
            auto* make = main_button(tr("이 PC를 집 PC로 쓰기"), _home_page);
            connect(make, &QPushButton::clicked, this, [this] {
                if (HomeInstall::run_windows_setup())
                    _home_note->setText(tr("설정 창에서 이어서 해 주세요. 끝나면 [다시 불러오기]를 눌러 주세요."));
            });
            _home_list->addWidget(make);
        }
    } else {
        const HomeTarget choice = home_target(places, _link_host);
        auto* go = main_button(tr("출근하기"), _home_page);
        // With everything offline the button stays visible but disabled, and the line under it
        // tells why.
        go->setEnabled(choice.target >= 0);
        if (choice.target >= 0) {
            const Place target = places.at(choice.target);
            // The place is captured by value, so the click opens the one that was on show even if
            // the list has changed since. Saving is allowed, which makes it the place remembered
            // for next time.
            connect(go, &QPushButton::clicked, this, [this, target] { _choose_place(target.node, target.port, true); });
        }
        auto* line = new QLabel(choice.line, _home_page);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignCenter);
        line->setStyleSheet(QStringLiteral("color: %1").arg(DIM_COLOR));
        _home_list->addWidget(go);
        _home_list->addWidget(line);
        if (setup_offered) {
            auto* also = link_button(tr("이 Mac도 집 PC로 쓰기"), _home_page);
            connect(also, &QPushButton::clicked, this, [this] { _show_page(QStringLiteral("pc")); });
            _home_list->addWidget(also);
        }
    }
    _add_visit_block();
}

void ConnectPanel::_show_pc_page() {
    _set_texts(tr("이 Mac을 집 PC로"),
               tr("이 Mac에서 AI 직원들이 일하게 돼요. Mac이 켜져 있는 동안 폰이나 다른 PC에서 일을 맡길 수 있어요.\n"
                  "설치 파일(약 60MB)을 받고, 없으면 Claude Code도 같이 설치해요."));
    // Entering the page puts it back to the state before an installation, whatever an earlier one
    // left behind.
    _set_status(QString(), false);
    _pc_button->setText(tr("설치하기"));
    _pc_button->setEnabled(true);
    _pc_login->hide();
    _pc_back->show();
    _pc_installed = false;
}

void ConnectPanel::_on_pc_pressed() {
    // The one button has two jobs: after a successful installation it leads home and fetches the
    // lists, so that the new place can appear.
    if (_pc_installed) {
        _show_page(QStringLiteral("home"));
        _refresh_home();
        return;
    }
    // Made on the first press and kept for later ones. Connecting again at each press would handle
    // every signal several times.
    if (!_install) {
        _install = new HomeInstall(this);
        connect(_install, &HomeInstall::progress, this, [this](const QString& text) {
            // Progress can arrive after the boss has left the page, and must not write into the
            // status line of another page.
            if (_page == QLatin1String("pc"))
                _set_status(text, false);
        });
        connect(_install, &HomeInstall::need_login, this, [this](const QString&) {
            if (_page != QLatin1String("pc"))
                return;
            _set_status(tr("브라우저에서 이 앱과 같은 구글·애플 계정으로 로그인하고 [연결]을 눌러 주세요."), false);
            _pc_login->show();
        });
        connect(_install, &HomeInstall::finished, this, &ConnectPanel::_on_install_finished);
    }
    // Stays disabled until _on_install_finished(), so that a second press cannot start the
    // installer while it runs.
    _pc_button->setEnabled(false);
    _pc_button->setText(tr("설치하는 중"));
    _install->start();
}

void ConnectPanel::_on_install_finished(bool ok, const QString& message) {
    _pc_login->hide();
    _pc_button->setEnabled(true);
    if (ok) {
        _pc_button->setText(tr("출근하기"));
        // From now on the button goes to work instead of installing. _show_pc_page() takes this
        // back.
        _pc_installed = true;
        if (CommuteScene* street = street_of(this))
            street->bubble(QString());
        _set_texts(tr("이 Mac이 집 PC가 됐어요"),
                   tr("폰이나 다른 PC에서도 같은 계정으로 로그인하면 이 Mac에 출근할 수 있어요.\n"
                      "Mac이 잠자기에 들면 직원도 멈춰요. 직원이 일하는 동안은 켜 두세요."));
        _set_status(QString(), false);
        _pc_back->hide();
        return;
    }
    _pc_button->setText(tr("다시 시도"));
    // A failure names the place of the log. Without an installer object there is no log path, so
    // the data folder stands in for it.
    _set_status(message + QLatin1Char('\n') + tr("기록: %1").arg(_install ? _install->log_path() : HomeInstall::data_dir()), true);
}

void ConnectPanel::_add_visit_block() {
    if (!visits)
        return;
    const auto heading = [this](const QString& text) {
        auto* h = new QLabel(text, _home_page);
        h->setTextFormat(Qt::PlainText);
        h->setStyleSheet(QStringLiteral("color: %1").arg(UiKit::css(UiKit::C_TITLE)));
        _home_list->addWidget(h);
    };
    const auto dim_line = [this](const QString& text) {
        auto* l = new QLabel(text, _home_page);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: %1").arg(DIM_COLOR));
        _home_list->addWidget(l);
    };
    const QJsonObject visit = visits->current();
    const QJsonValue floor_value = visit.value(QStringLiteral("floor"));
    // A visit under way has its floor as an object. Without one, the block shows a knock that
    // still waits for an answer, or nothing.
    if (floor_value.isObject()) {
        const QJsonObject floor = floor_value.toObject();
        heading(tr("손님으로 방문 중"));
        dim_line(visit_line(visit, QDateTime::currentDateTimeUtc()));
        auto* row = new QHBoxLayout;
        auto* back_in = secondary_button(tr("다시 들어가기"), _home_page);
        back_in->setEnabled(floor.value(QStringLiteral("online")).toBool());
        const QString node = json_text(floor, "node");
        const int port = floor.value(QStringLiteral("port")).toInt(DEFAULT_PORT);
        // Opened without saving: the visited floor becomes the current target, but the saved home
        // stays what it was.
        connect(back_in, &QPushButton::clicked, this, [this, node, port] { _choose_place(node, port, false); });
        auto* end = secondary_button(tr("방문 끝내기"), _home_page);
        const QString id = json_text(visit, "id");
        connect(end, &QPushButton::clicked, this, [this, id] {
            // Tested again, because visits may have gone between building the button and the
            // click.
            if (visits)
                visits->end(id);
        });
        row->addWidget(back_in, 1);
        row->addWidget(end, 1);
        _home_list->addLayout(row);
    } else if (json_text(visits->mine, "status") == QLatin1String("knock")) {
        heading(tr("노크하고 기다리는 중"));
        dim_line(tr("%1 · %2 사장님 회사에 노크했어요. 문을 열어 주면 바로 들어가요.")
                     .arg(json_text(visits->mine, "company_name"), json_text(visits->mine, "owner_name")));
    }
}

void ConnectPanel::floors_changed() {
    // During an opening the page must not be rebuilt under it, and a hidden panel has nothing to
    // update.
    if (!isVisible() || _busy)
        return;
    if (_page == QLatin1String("start"))
        _show_page(_page);
    else if (_page == QLatin1String("home"))
        _build_home_page();
}

// ---------------------------------------------------------------------------------------------------
// Link mode

void ConnectPanel::_advance() {
    _set_status(QString(), false);
    // Each call starts from the beginning of the sequence; _busy is set again only when a place is
    // really being opened.
    _busy = false;
    // The first gate. The poll calls this method again when the link is up, so a place already
    // chosen is opened after the login without another press.
    if (_link_status() != QLatin1String("up")) {
        _show_page(QStringLiteral("login"));
        _start_link_for_login();
        return;
    }
    // The login took place in another window, so the app comes to the front once, and clearing the
    // flag keeps later calls from doing it again.
    if (_login_opened) {
        _login_opened = false;
        _link->bringToFront();
    }
    // The link being up proves that a login worked. Recording it makes later starts open on the
    // home page.
    if (_net != QLatin1String("hs")) {
        _net = QStringLiteral("hs");
        _save_settings();
    }
    // The second gate: a remembered _link_host alone is not enough, since the boss has to pick it
    // in this run.
    if (!_chosen || _link_host.isEmpty()) {
        _show_page(QStringLiteral("home"));
        return;
    }
    _poll.stop();
    _show_page(QStringLiteral("enter"));
    _busy = true;
    _open_tries = 0;
    ++_retry_serial; // a new series: a retry still waiting from an earlier one opens nothing
    // Must come before _open(), which names just the local end of the link; the real place is
    // known to the link through this call. A port that cannot be read becomes 1.
    _link->setTarget(_link_host, qMax(1, _port_field->text().toInt()));
#ifdef QUORVEL_DEBUG_BUILD
    if (_is_fake() && !qEnvironmentVariableIsEmpty("OFFICE_FAKE_LINK_ENTER")) {
        play_arrival([] {});
        return;
    }
#endif
    _open();
}

void ConnectPanel::_start_link_for_login() {
    // Cleared so that the poll may open the login window by itself once an address is there.
    _login_opened = false;
    const QString status = _link_status();
    if (_link && (status == QLatin1String("idle") || status == QLatin1String("error"))) {
        _link->start(LinkBackend::LOCAL_PORT);
        _refresh_login_page();
    }
    _poll.start();
}

void ConnectPanel::_poll_step() {
    const QString status = _link_status();
    if (_page == QLatin1String("login")) {
        if (status == QLatin1String("up")) {
            // Stopped before going on, as the next page starts the poll again if it needs it.
            _poll.stop();
            _advance();
            return;
        }
        // A failed link waits for the boss to press the button, so there is nothing more to watch.
        if (status == QLatin1String("error"))
            _poll.stop();
        _refresh_login_page();
        const QString url = _link ? _link->authUrl() : QString();
        // Opens the login window by itself, once for each address. Without the two memory tests
        // every poll would open another window.
        if (status == QLatin1String("login") && !_login_opened && !url.isEmpty() && url != _used_url)
            _open_login();
    } else if (_page == QLatin1String("home")) {
        if (status == QLatin1String("up")) {
            _poll.stop();
            _advance();
        } else if (status == QLatin1String("login") || status == QLatin1String("error")) {
            _show_page(QStringLiteral("login"));
            // _page is now "login", so this call takes the other branch: the page is brought up to
            // date and a waiting login opens without another interval.
            _poll_step();
        }
    } else {
        _poll.stop();
    }
}

void ConnectPanel::_open_login() {
    if (!_link)
        return;
    const QString url = _link->authUrl();
    // An address is used once. If there is none, or it was opened before, the code below restarts
    // the link to get a new one.
    if (!url.isEmpty() && url != _used_url) {
        _login_opened = true;
        _used_url = url;
        _link->openLogin(url);
        _refresh_login_page();
        return;
    }
    // With the flag cleared and the poll running, _poll_step() opens the new address when it
    // arrives. An address equal to _used_url is still passed over.
    _login_opened = false;
    _link->stop();
    _link->start(LinkBackend::LOCAL_PORT);
    _show_page(QStringLiteral("login"));
    _poll.start();
}

void ConnectPanel::_choose_place(const QString& node, int port, bool save) {
    // Presses during an opening are dropped, so that the target does not change under a running
    // attempt.
    if (_busy || node.isEmpty())
        return;
    _chosen = true;
    _link_host = node;
    _port_field->setText(QString::number(port));
    // Set before _save_settings(), which checks it, and left in place so that a later save in
    // _advance() follows the same rule.
    _save_allowed = save;
    if (save)
        _save_settings();
    emit go_requested();
    _advance();
}

void ConnectPanel::_open() {
    if (_mode == QLatin1String("link")) {
        // The data key has to be the real place. In link mode every floor is opened at the same
        // local address, so the address could not tell one floor's data from another's.
        FloorData::set_key(_link_host);
        emit open_requested(QStringLiteral("127.0.0.1"), LinkBackend::LOCAL_PORT, _link ? _link->accessToken() : QString());
    } else {
        FloorData::set_key(_host_field->text().trimmed());
        // Direct mode goes to the typed address with the access key; link mode above gives the
        // account's token instead.
        emit open_requested(_host_field->text().trimmed(), _port_field->text().trimmed().toInt(), _key);
    }
}

// ---------------------------------------------------------------------------------------------------
// Operations

void ConnectPanel::press_connect(bool save) {
    if (_busy)
        return;
    _save_allowed = save;
    _set_status(QString(), false);
    if (_mode == QLatin1String("direct"))
        _direct_connect();
    else
        _advance();
}

void ConnectPanel::_direct_connect() {
    const QString host = _host_field->text().trimmed();
    const int port = _port_field->text().trimmed().toInt();
    _key = _key_field->text().trimmed();
    // Text that is no number gives port 0 and is refused here together with the empty fields,
    // before anything is saved or marked busy.
    if (host.isEmpty() || _key.isEmpty() || port <= 0) {
        _set_status(tr("주소, 포트, 접속 키를 모두 입력하세요."), true);
        return;
    }
    // Saved before the attempt, so that the entries are still there after a failed connection.
    _save_settings();
    _busy = true;
    _go_button->setEnabled(false);
    if (CommuteScene* street = street_of(this)) {
        street->go(3);
        street->bubble(QStringLiteral("dots"));
    }
    _open();
}

void ConnectPanel::on_connected() {
    _poll.stop();
    _open_tries = 0;
    _busy = false;
    _set_status(QString(), false);
}

void ConnectPanel::play_arrival(std::function<void()> done) {
    // Nobody sees the animation of a hidden panel, and the caller still needs its callback, so
    // done runs at once.
    if (!isVisible()) {
        if (done)
            done();
        return;
    }
    _pages->hide();
    _back->hide();
    _desc_animated = false;
    _set_texts(tr("출근 완료!"), tr("오늘도 좋은 하루 되세요."));
    CommuteScene* street = street_of(this);
    // Both ways out use this. The pages are shown again before done runs, so the panel is ready
    // for its next use.
    auto arrived = [this, done] {
        _pages->show();
        if (done)
            done();
    };
    if (!street) {
        arrived();
        return;
    }
    // The connection has to be known inside the function it calls, but exists only after connect()
    // returns. The shared pointer bridges that, and the function disconnects itself so that done
    // runs once for each arrival.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(street, &CommuteScene::entered, this, [once, arrived] {
        QObject::disconnect(*once);
        arrived();
    });
    // Called after connecting, so that the signal cannot be missed even if it comes at once.
    street->enter();
}

void ConnectPanel::on_failed(const QString& reason, bool) {
    if (_link) {
        AppLog::warn(QStringLiteral("link"), QStringLiteral("접속 실패"),
                     {{QStringLiteral("reason"), reason},
                      {QStringLiteral("status"), _link->status()},
                      {QStringLiteral("err"), _link->lastError()},
                      {QStringLiteral("log"), _link_has("log") ? _link->log() : QString()}});
    }
    // Retries are for link mode with the enter page on show. After a direct attempt, or on another
    // page, the failure is handled at once.
    if (_mode == QLatin1String("link") && _page == QLatin1String("enter") && _open_tries < MAX_OPEN_TRIES) {
        ++_open_tries;
        // The number shown is the attempt about to start: after the first failure _open_tries is 1
        // and the text says 2.
        _set_texts(tr("출근하는 중"), tr("집 PC에 다시 연결하는 중 (%1/4)").arg(_open_tries + 1), true);
        if (CommuteScene* street = street_of(this))
            street->bubble(QStringLiteral("dots"));
        if (_link_has("ensure"))
            _link->ensure();
        const int serial = ++_retry_serial;
        // The pause grows with each failure: 2 * second_ms after the first, 3 * second_ms after
        // the second. The timer opens nothing if a newer series has begun, the page has changed or
        // _busy was cleared meanwhile.
        QTimer::singleShot((1 + _open_tries) * second_ms, this, [this, serial] {
            if (serial == _retry_serial && _page == QLatin1String("enter") && _busy)
                _open();
        });
        return;
    }
    _busy = false;
    if (_mode == QLatin1String("direct")) {
        _go_button->setEnabled(true);
        if (CommuteScene* street = street_of(this)) {
            street->go(0);
            street->bubble(QStringLiteral("!"));
        }
        _set_status(tr("%1\n주소, 포트, 접속 키를 확인하세요.").arg(reason), true);
        return;
    }
    // Showing the page again hides its buttons and resets its texts, so the bubble, the buttons
    // and the failure text have to follow it.
    _show_page(QStringLiteral("enter"));
    if (CommuteScene* street = street_of(this))
        street->bubble(QStringLiteral("!"));
    _retry_button->show();
    _other_button->show();
    // The floor of a visit: no endless waiting at the other company's door.
    const QJsonObject visit = _visit_of_target();
    // At another company's floor the advice about the boss's own home PC would be wrong, so this
    // case has its own text and a button to end the visit.
    if (!visit.isEmpty()) {
        _set_texts(tr("문이 열리지 않아요"),
                   tr("%1 층에 들어가지 못했어요.\n(%2)\n\n문이 열리는 데 1분쯤 걸릴 수 있어요. 다시 해 보거나 방문을 끝낼 수 있어요.")
                       .arg(json_text(visit, "company_name"), reason));
        _end_visit_button->show();
        return;
    }
    _set_texts(tr("문이 열리지 않아요"),
               tr("집 PC(%1)에 접속하지 못했어요.\n(%2)\n\n집 PC가 켜져 있고 quorvel가 켜져 있는지 확인해 주세요.")
                       .arg(short_node(_link_host), reason) +
                   u'\n' + tr("집 PC도 최신 버전이고 quorvel 계정으로 로그인되어 있어야 합니다 (집 PC에서 ./quorvel status)."));
}

void ConnectPanel::reconnect() {
    if (_mode == QLatin1String("direct")) {
        FloorData::set_key(_host_field->text().trimmed());
        emit open_requested(_host_field->text().trimmed(), _port_field->text().trimmed().toInt(), _key);
        return;
    }
    if (!_link)
        return;
    // Each call outdates the timers of earlier ones, so two overlapping reconnects do not go on as
    // two chains.
    const int serial = ++_reconnect_serial;
    const QString status = _link->status();
    if (status == QLatin1String("up")) {
        if (_link_has("ensure"))
            _link->ensure();
        // A restarted link program has lost its target: aim it again before every opening.
        _link->setTarget(_link_host, qMax(1, _port_field->text().toInt()));
        _open();
    } else if (status == QLatin1String("idle") || status == QLatin1String("error")) {
        // After starting the link it looks again later. The chain goes on through new calls until
        // the status is "up" or another call takes over.
        _link->start(LinkBackend::LOCAL_PORT);
        QTimer::singleShot(2 * second_ms, this, [this, serial] {
            if (serial == _reconnect_serial)
                reconnect();
        });
    } else {
        QTimer::singleShot(3 * second_ms / 2, this, [this, serial] {
            if (serial == _reconnect_serial)
                reconnect();
        });
    }
}

// Goes straight to an opening, past the login and home gates of _advance(), and so repeats its
// last steps: target, fresh try count, new serial, then _open().
void ConnectPanel::switch_floor(const QString& node, int port, bool save) {
    _poll.stop();
    _chosen = true;
    _link_host = node;
    _port_field->setText(QString::number(port));
    _save_allowed = save;
    if (save)
        _save_settings();
    // A hidden panel keeps its page. on_failed() retries only on the enter page, so this also
    // decides whether a failed switch is tried again.
    if (isVisible())
        _show_page(QStringLiteral("enter"));
    _busy = true;
    _open_tries = 0;
    ++_retry_serial;
    if (_link)
        _link->setTarget(node, qMax(1, port));
    _open();
}

// Only records the place as the one to return to; nothing is opened or shown.
void ConnectPanel::set_home(const QString& node, int port) {
    _chosen = true;
    _link_host = node;
    _port_field->setText(QString::number(port));
    _save_settings();
}

QString ConnectPanel::current_home() const {
    // Direct mode has no node, so the answer is empty there even if an earlier one is still held.
    return _mode == QLatin1String("link") ? _link_host : QString();
}

QString ConnectPanel::account_token() const {
    return (_mode == QLatin1String("link") && _link) ? _link->accessToken() : QString();
}

void ConnectPanel::refresh_account_token() {
    if (_mode == QLatin1String("link") && _link_has("refreshToken"))
        _link->refreshToken();
}

int ConnectPanel::open_floor(const QString& node, int port) const {
    // 0 means that the link cannot open further floors.
    return _link_has("openFloor") ? _link->openFloor(node, port) : 0;
}

void ConnectPanel::back_to_start() {
    _poll.stop();
    _busy = false;
    _open_tries = 0;
    // Outdates a retry that is still waiting, which would otherwise open a floor after the boss
    // has gone back.
    ++_retry_serial;
    _set_status(QString(), false);
    _save_allowed = true;
    // Reading the settings again puts the saved home back in place of a visited floor, which was
    // never written to them. Saving is allowed again from here on.
    _load_settings();
    _chosen = false;
    _go_button->setEnabled(true);
    if (CommuteScene* street = street_of(this))
        street->reset();
    _show_page(_mode == QLatin1String("direct") ? QStringLiteral("direct")
               : _net == QLatin1String("hs")    ? QStringLiteral("home")
                                                : QStringLiteral("start"));
}

void ConnectPanel::_back_link() {
    _poll.stop();
    _busy = false;
    _set_status(QString(), false);
    _chosen = false;
    // Going back from login gives up the attempt, so the link is stopped too. Left running, it
    // could come up with nobody waiting for it.
    if (_page == QLatin1String("login") && _link) {
        _link->stop();
        _login_opened = false;
        _show_page(QStringLiteral("start"));
        return;
    }
    _show_page(_mode == QLatin1String("direct") ? QStringLiteral("direct")
               : _net == QLatin1String("hs")    ? QStringLiteral("home")
                                                : QStringLiteral("start"));
}

void ConnectPanel::logout(const QString& note) {
    if (!_link)
        return;
    _poll.stop();
    _link->reset();
    // The place and the login state are cleared before _save_settings(), so that the save writes
    // them empty and not as they were.
    _link_host.clear();
    _chosen = false;
    _busy = false;
    _net.clear();
    _save_settings();
    _show_page(QStringLiteral("start"));
    _set_status(note.isEmpty() ? tr("로그아웃했어요. 다음에는 처음부터 다시 로그인합니다.") : note, false);
}

void ConnectPanel::_switch_mode(const QString& mode, bool save) {
    // Without a link the request is overruled, since link mode could not open anything.
    _mode = _link ? mode : QStringLiteral("direct");
    _set_status(QString(), false);
    _poll.stop();
    _busy = false;
    if (save)
        _save_settings();
    _show_page(_mode == QLatin1String("link") ? QStringLiteral("start") : QStringLiteral("direct"));
}

void ConnectPanel::keep_for_rebuild(bool resume) {
    // Tells the destructor that the panel is being replaced, not closed.
    _kept = true;
    _poll.stop();
    Carry c;
    // Ownership moves to the carry. From here on _link is null in this panel, and its methods act
    // as if there were no link.
    c.link = std::move(_link);
    c.resume = resume;
    c.mode = _mode;
    c.link_host = _link_host;
    c.net = _net;
    // The texts are taken from the fields and not from the settings, so entries not yet saved
    // survive the rebuild.
    c.host_text = _host_field->text();
    c.port_text = _port_field->text();
    c.key_text = _key_field->text();
    c.key = _key;
    c.save_allowed = _save_allowed;
    c.login_opened = _login_opened;
    c.used_url = _used_url;
    carry = std::move(c);
}

bool ConnectPanel::resume() {
    if (!carry || !carry->resume)
        return false;
    // Cleared before acting on it, so that a second call returns false.
    carry.reset();
    if (_mode == QLatin1String("direct")) {
        press_connect(_save_allowed);
        // A press with incomplete fields leaves _busy false, so the caller learns that no opening
        // began.
        return _busy;
    }
    if (_link_host.isEmpty())
        return false;
    // The place counts as chosen already. If the link is not up, _advance() shows the login page
    // and the poll goes on to this place later; the answer is true in that case as well.
    _chosen = true;
    _advance();
    return true;
}

void ConnectPanel::set_safe_inset(const QJsonObject& inset) {
    _inset = inset;
    _layout_card();
}

// Only the fields are filled; _key changes when _direct_connect() reads them.
void ConnectPanel::fill(const QString& host, const QString& port, const QString& key) {
    _mode = QStringLiteral("direct");
    _host_field->setText(host);
    _port_field->setText(port);
    _key_field->setText(key);
    _show_page(QStringLiteral("direct"));
}

double ConnectPanel::_slide_goal() const {
    QInputMethod* im = QGuiApplication::inputMethod();
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // No shift is needed unless a keyboard is on show and the focus is in one of this panel's text
    // fields.
    if (!im || !im->isVisible() || !focus || !isAncestorOf(focus) || !window()->windowHandle())
        return 0.0;
    // The keyboard's rectangle is in window pixels; this screen works in interface units.
    const QRectF keyboard = im->keyboardRectangle();
    if (keyboard.isEmpty())
        return 0.0;
    // Converts window pixels to the panel's units. With panel and window both 800 high at a pixel
    // ratio of 2, k is 0.5, so a keyboard starting at pixel 1000 covers the panel from 500 down.
    const double k = double(height()) / qMax(1.0, window()->height() * window()->devicePixelRatioF());
    const double visible_bottom = keyboard.top() * k;
    // The field has already moved up by _slide, so that is added back. Without it the goal would
    // shrink as the card rises and the card would settle too low.
    const double field_bottom = focus->mapTo(this, QPoint(0, focus->height())).y() + _slide;
    // Leaves 70 units below the top of the field's lower edge: a bottom at 520 with the keyboard
    // at 500 gives 90. A field that is clear of the keyboard gives 0, not a downward shift.
    return qMax(0.0, field_bottom + 70.0 - visible_bottom);
}

void ConnectPanel::_slide_step() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Uses the time really passed and not the timer's interval, so a late tick moves further and
    // the speed stays the same. At least 1 ms counts, even if the clock stands still or goes back.
    const double dt = qMax<qint64>(1, now - _slide_last_ms) / 1000.0;
    _slide_last_ms = now;
    const double goal = _slide_goal();
    // Covers a share of the remaining way that depends on dt: after 16 ms about 20 percent, so a
    // goal of 90 moves the card by about 18 in the first step and by less in each later one.
    _slide += (goal - _slide) * (1.0 - std::exp(-14.0 * dt));
    if (std::abs(goal - _slide) < 0.5) {
        _slide = goal;
        // The approach alone would never quite arrive, so the last half unit is jumped. The timer
        // stops only back at 0; with the keyboard open it goes on, to follow the focus to another
        // field.
        if (goal == 0.0)
            _slide_timer.stop();
    }
    _layout_card();
}

void ConnectPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _layout_card();
}

int ConnectPanel::_card_height(int card_w) const {
    // Measured item by item: a stacked widget answers for its tallest page, not for the one shown.
    auto* box = qobject_cast<QBoxLayout*>(_card->layout());
    if (!box)
        return _card->sizeHint().height();
    const QMargins m = box->contentsMargins();
    const int inner = card_w - m.left() - m.right();
    int h = m.top() + m.bottom();
    int items = 0;
    for (QWidget* w : {static_cast<QWidget*>(_title), static_cast<QWidget*>(_desc), _pages->currentWidget(),
                       static_cast<QWidget*>(_status), static_cast<QWidget*>(_back)}) {
        // Hidden labels take no room. The current page is counted even while play_arrival() has
        // the stack hidden.
        if (!w || (w != _pages->currentWidget() && w->isHidden()))
            continue;
        // Wrapped text grows taller as the card gets narrower, so its height is asked for at the
        // inner width; the plain size hint would ignore that.
        h += w->hasHeightForWidth() ? w->heightForWidth(inner) : w->sizeHint().height();
        ++items;
    }
    // Spacing lies between items: four items at a spacing of 6 add 18. A negative spacing counts
    // as 0.
    return h + qMax(0, box->spacing()) * qMax(0, items - 1);
}

void ConnectPanel::_layout_card() {
    // Missing insets read as 0, so this works before set_safe_inset() has been called.
    const double left = _inset.value(QStringLiteral("left")).toDouble();
    const double top = _inset.value(QStringLiteral("top")).toDouble();
    const double right = _inset.value(QStringLiteral("right")).toDouble();
    const double bottom = _inset.value(QStringLiteral("bottom")).toDouble();
    const int w = width();
    const int h = height();
    CommuteScene* street = street_of(this);
    if (street)
        street->setGeometry(0, -int(_slide), w, h);
    const int scale = w >= 900 ? 4 : 3;
    // The ground lies at 38 percent of the height, within limits: 800 gives 304, 400 is raised to
    // 190 and 1000 is held at 330.
    const int ground = qRound(qBound(190.0, 0.38 * h, 330.0));
    const int below_w = qMin(460, w - 24 - int(left) - int(right));
    const int below_top = ground + 13 * scale;
    // For a 400 by 800 window without insets the scale is 3 and below_top is 304 + 39 = 343, which
    // leaves 800 - 10 - 343 = 447 for the card.
    const int below_room = h - int(bottom) - 10 - below_top;
    // A card taller than the room under the street would hide its lower part (the last buttons, and the
    // status line that tells why an opening failed) below the window's edge: a wide window then puts it
    // beside the street, a narrow one lets it rise over the street as far as under the logo.
    const int needed = _card_height(below_w);
    const bool wide = w > 1.25 * h;
    if (wide && (h < 560 || needed > below_room)) {
        const int card_w = qBound(330, int(0.46 * w), 470);
        if (street) {
            street->unit = 3;
            street->ground = std::round(0.64 * h - 27);
            // Tells the scene how much of its right side the card covers. The narrow layout sets
            // it back to 0, because the same scene is used for both.
            street->covered_w = card_w + right + 20;
        }
        const int card_top = int(top) + 8;
        // Street, logo and card are all moved by the same _slide, so the whole screen rises
        // together above the keyboard. The height stays at 120 or more, and the scroll area
        // reaches whatever does not fit.
        _scroll->setGeometry(w - int(right) - 10 - card_w, card_top - int(_slide), card_w,
                             qMax(120, h - int(bottom) - 8 - card_top));
        _logo->setGeometry(int(left), int(top) + 4 - int(_slide), w - card_w - int(right) - 20 - int(left), 44);
        return;
    }
    if (street) {
        street->unit = scale;
        street->ground = ground;
        street->covered_w = 0;
    }
    const int logo_top = int(top) + 6;
    const int highest = logo_top + 50 + 8;
    // Starts under the street, rises when the card needs more room, and stops below the logo. In
    // the 400 by 800 window a card of 300 stays at 343, one of 500 rises to 290, and one of 800
    // stops at 64 and scrolls.
    const int card_top = qMax(highest, qMin(below_top, h - int(bottom) - 10 - needed));
    _logo->setGeometry(0, logo_top - int(_slide), w, 50);
    _scroll->setGeometry((w - below_w) / 2, card_top - int(_slide), below_w,
                         qMax(120, h - int(bottom) - 10 - card_top));
}
