// The laptop's office apps: their dock icons from the home PC's list, opening a page (in the system
// browser, or on a phone in the native view laid over the window), and a guest's request to use one.
#include "laptop/boss_laptop.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "work/viewer/confirm_box.h"
#include "laptop/boss_app.h"
#include "laptop/dock_icon.h"
#include "laptop/office_web.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

const QString OA = u"oa:"_s;
const QString DEFAULT_COLOR = u"#4a90d9"_s;
const QString MANAGER = u"appmaker"_s;
const QString WEB = u"officeweb"_s;
constexpr int FRAME_MS = 16;

QJsonObject listed(const QJsonArray& apps, const QString& id)
{
    for (const QJsonValue& v : apps)
        if (json_text(v.toObject(), "id") == id)
            return v.toObject();
    return {};
}

// A small dialog in the laptop's dark look: a title, a wrapping text, then the buttons given (the last
// one is the default). Freed when it closes.
QDialog* small_dialog(QWidget* parent, const char* name, const QString& title, const QString& text,
                      const QStringList& buttons)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QLatin1String(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setPalette(UiKit::dark_palette());
    dialog->setStyleSheet(QStringLiteral("QDialog { background-color: %1; } QLabel { color: white; background: transparent; }")
                              .arg(UiKit::css(QColor(36, 38, 52))) +
                          UiKit::button_rules());
    auto* box = new QVBoxLayout(dialog);
    box->setContentsMargins(16, 14, 16, 12);
    box->setSpacing(10);
    // Texts from the home PC may hold long runs without a blank: they get places to break.
    auto* head = new QLabel(ConfirmBox::breakable(title, false), dialog);
    head->setObjectName(QStringLiteral("dialog_title"));
    head->setTextFormat(Qt::PlainText);
    head->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    head->setWordWrap(true); // a long app name wraps rather than widen the dialog past a phone
    box->addWidget(head);
    auto* body = new QLabel(ConfirmBox::breakable(text, false), dialog);
    body->setObjectName(QStringLiteral("dialog_text"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setMinimumWidth(300);
    box->addWidget(body);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < buttons.size(); ++i) {
        const bool last = i == buttons.size() - 1;
        QPushButton* b = last ? UiKit::button(row, buttons[i], [dialog] { dialog->accept(); })
                              : UiKit::chip(row, buttons[i], [dialog] { dialog->reject(); });
        b->setObjectName(last ? QStringLiteral("dialog_ok") : QStringLiteral("dialog_cancel"));
    }
    box->addLayout(row);
    // Never wider than the window it is asked over (a phone's, say), however long the texts, and as
    // tall as its wrapped texts are at that width.
    const int room = parent ? parent->window()->width() - 24 : 480;
    const int most = std::max(body->minimumWidth() + 32, std::min(480, room));
    dialog->setMaximumWidth(most);
    const int w = std::min(most, dialog->sizeHint().width());
    dialog->resize(w, std::max(dialog->heightForWidth(w), dialog->minimumSizeHint().height()));
    return dialog;
}

} // namespace

int BossLaptop::asked_total(const QJsonArray& apps)
{
    int n = 0;
    for (const QJsonValue& a : apps)
        for (const QJsonValue& g : a.toObject().value(u"guests"_s).toArray())
            n += json_text(g.toObject(), "status") == u"asked"_s ? 1 : 0;
    return n;
}

void BossLaptop::_notice(const QString& title, const QString& text)
{
    QDialog* dialog = small_dialog(this, "office_notice", title, text, {tr("확인")});
    dialog->open();
}

// ---------------------------------------------------------------------------------------------
// The list

void BossLaptop::refresh_office_apps()
{
    const int needed = _is_guest() ? GUEST_APPS_API : OFFICE_APPS_API;
    if (!bridge || !bridge->is_open() || _api < needed) {
        _apps_applied = -1;
        _apps_answered = ++_apps_asked; // a list still on its way was asked for before this
        _apply_office_apps({});
        return;
    }
    QPointer<BossLaptop> self(this);
    const QString conn = bridge->conn();
    const int asked = ++_apps_asked;
    bridge->request(u"app.list"_s, {}, [self, conn, asked](const QJsonObject& res) {
        if (!self || !res.value(u"ok"_s).toBool())
            return; // a failed answer keeps the list and the icons
        // An answer to an earlier request than the one whose list shows is late, serial or not.
        if (asked < self->_apps_answered)
            return;
        if (conn != self->_apps_conn) { // another connection counts its serials anew
            self->_apps_conn = conn;
            self->_apps_applied = -1;
        }
        const QJsonObject result = res.value(u"result"_s).toObject();
        // Answers carry the list's serial: one older than the list shown is late and goes.
        const QJsonValue serial = result.value(u"serial"_s);
        if (serial.isDouble()) {
            const qint64 n = serial.toInteger();
            if (n < self->_apps_applied)
                return;
            self->_apps_applied = n;
        }
        self->_apps_answered = asked;
        self->_apply_office_apps(result.value(u"apps"_s).toArray());
    });
}

void BossLaptop::_apply_office_apps(const QJsonArray& list)
{
    office_apps = list;
    QStringList keys;
    for (const QJsonValue& v : list) {
        const QJsonObject a = v.toObject();
        const QString id = json_text(a, "id");
        if (id.isEmpty() || keys.contains(OA + id))
            continue;
        const QString key = OA + id;
        keys.append(key);
        DockIcon* icon = _dock_icons.value(key);
        if (!icon) {
            icon = new DockIcon(QString(), QColor(), u"letter"_s, _row1);
            icon->setObjectName(u"dock_"_s + key);
            connect(icon, &DockIcon::pressed, this, [this, key] { open_app(key); });
            _dock_icons.insert(key, icon);
        }
        // A name is cut before it reaches the dock; the glyph is its first character.
        const QString name = json_text(a, "name").left(30);
        icon->title = name.isEmpty() ? id : name;
        icon->setToolTip(icon->title);
        QColor color(json_text(a, "color"));
        if (!json_text(a, "color").startsWith(u'#') || json_text(a, "color").size() != 7 || !color.isValid())
            color = QColor(DEFAULT_COLOR);
        icon->color = color;
        icon->update();
    }
    for (auto it = _dock_icons.begin(); it != _dock_icons.end();) {
        if (it.key().startsWith(OA) && !keys.contains(it.key())) {
            it.value()->deleteLater();
            it.value()->hide();
            it.value()->setParent(nullptr);
            it = _dock_icons.erase(it);
        } else {
            ++it;
        }
    }
    _order_icons();
    if (DockIcon* maker = _dock_icons.value(MANAGER))
        maker->set_badge(asked_total(list));
    _apply_icon_visibility();
    _update_hello();
    if (auto* maker = qobject_cast<BossApp*>(_apps.value(MANAGER)))
        maker->refresh();
    if (parentWidget())
        _update_layout();
}

// ---------------------------------------------------------------------------------------------
// Taps and opening

void BossLaptop::_tap_office_app(const QString& id)
{
    const QJsonObject app = listed(office_apps, id);
    if (app.isEmpty())
        return; // no longer listed
    if (_is_guest()) {
        _guest_tap(app);
        return;
    }
    if (app.value(u"version"_s).toInt() > 0) {
        open_office_app(id);
        return;
    }
    // Never published: the manager's page of the app, when this user has the manager.
    open_app(MANAGER);
    if (_app != MANAGER)
        return;
    if (auto* maker = dynamic_cast<OfficeAppsManager*>(_apps.value(MANAGER)))
        maker->show_app(id);
}

void BossLaptop::_guest_tap(const QJsonObject& app)
{
    const QString id = json_text(app, "id");
    // The name titles the dialogs below: a few lines at most, so that the question fits a phone.
    constexpr int TITLE_MAX = 60;
    const QString name = PeerText::cut(json_text(app, "name").isEmpty() ? id : json_text(app, "name"), TITLE_MAX);
    const QString state = json_text(app, "guest");
    if (state == u"ok"_s) {
        open_office_app(id);
        return;
    }
    if (state == u"asked"_s) {
        _notice(name, tr("사장님께 사용을 요청했어요. 사장님이 허락하면 바로 열 수 있어요."));
        return;
    }
    const QString description = PeerText::cut(json_text(app, "description"), PeerText::BLOCK);
    const QString text = (description.isEmpty() ? QString() : description + u"\n\n"_s) +
                         tr("이 앱을 쓰려면 사장님의 허락이 필요해요. 사장님께 사용을 요청할까요?");
    QDialog* dialog = small_dialog(this, "office_ask", name, text, {tr("취소"), tr("요청하기")});
    QPointer<BossLaptop> self(this);
    connect(dialog, &QDialog::accepted, this, [self, id, name] {
        if (!self || !self->bridge)
            return;
        self->bridge->request(u"app.request"_s, {{u"app"_s, id}}, [self, id, name](const QJsonObject& res) {
            if (!self)
                return;
            if (!res.value(u"ok"_s).toBool()) {
                self->_notice(name, Failure::of(res, tr("요청하지 못했어요")));
                return;
            }
            self->refresh_office_apps();
            if (json_text(res.value(u"result"_s).toObject(), "status") == u"ok"_s)
                self->open_office_app(id);
            else
                self->_notice(name, tr("사장님께 요청했어요. 허락하면 이 아이콘으로 열 수 있어요."));
        });
    });
    dialog->open();
}

void BossLaptop::open_office_app(const QString& id, const QString& preview)
{
    QPointer<BossLaptop> self(this);
    const auto failed = [self](const QString& text) {
        if (!self)
            return;
        if (auto* maker = qobject_cast<BossApp*>(self->_apps.value(MANAGER)); maker && self->_app == MANAGER)
            maker->_say(text);
        else
            self->_notice(tr("앱을 열지 못했어요"), text);
    };
    if (!bridge) {
        failed(Failure::of(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)), tr("앱을 열지 못했어요")));
        return;
    }
    QJsonObject args{{u"app"_s, id}};
    if (!preview.isEmpty())
        args.insert(u"preview"_s, preview);
    QPointer<BridgeClient> via(bridge);
    const int run = _screen_run;
    bridge->request(u"app.open"_s, args, [self, via, id, failed, run](const QJsonObject& res) {
        // The boss has gone on (closed the laptop, opened another app): a late page stays unopened.
        if (!self || !via || self->isHidden() || self->_screen_run != run)
            return;
        if (!res.value(u"ok"_s).toBool()) {
            failed(Failure::of(res, tr("앱을 열지 못했어요")));
            return;
        }
        QString error;
        const QUrl url = office_page_url(via->host, via->port, json_text(res.value(u"result"_s).toObject(), "path"), &error);
        if (url.isEmpty()) {
            failed(tr("앱을 열지 못했어요") + u": "_s + error);
            return;
        }
        self->_open_page(id, url);
    });
}

void BossLaptop::_open_page(const QString& id, const QUrl& url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    if (phone && EmbeddedView::shared().available()) {
        _open_embedded(id, address);
        return;
    }
    WebLink::open(address);
}

// ---------------------------------------------------------------------------------------------
// The embedded web view

void BossLaptop::_open_embedded(const QString& id, const QString& url)
{
    // 1. The app to come back to (none from the home screen or from the web view itself).
    if (_app != WEB) {
        _web_return = _app;
        _web_return_app.clear();
        if (_app == MANAGER)
            if (auto* maker = dynamic_cast<OfficeAppsManager*>(_apps.value(MANAGER)))
                _web_return_app = maker->detail_app();
    }
    _close_web();
    // 2. The placeholder, titled with the app's name.
    open_app(WEB);
    const QString name = json_text(listed(office_apps, id), "name");
    if (!name.isEmpty()) {
        _title->setText(name);
        _app_label->setText(name);
    }
    // 3. Two frames for the phone layout to settle; the boss may have left meanwhile.
    const int run = ++_web_run;
    QPointer<BossLaptop> self(this);
    QTimer::singleShot(FRAME_MS, this, [self, run, url] {
        QTimer::singleShot(FRAME_MS, self, [self, run, url] {
            if (!self || run != self->_web_run || self->_app != WEB || self->isHidden())
                return;
            // 4. Placed over the placeholder and tracked every frame.
            self->_web_sent = self->_web_rect();
            EmbeddedView::shared().open(url, self->_web_sent);
            self->_web_shown = true;
            self->_web_timer->start();
        });
    });
}

QRect BossLaptop::_web_rect() const
{
    QWidget* page = _apps.value(WEB);
    if (!page)
        return {};
    QWidget* top = page->window();
    const QPointF at = page->mapTo(top, QPointF(0, 0));
    const qreal ratio = top->devicePixelRatioF();
    QRect r(qRound(at.x() * ratio), qRound(at.y() * ratio), qRound(page->width() * ratio), qRound(page->height() * ratio));
    if (EmbeddedView::shared().clamps_to_keyboard()) {
        const QInputMethod* keyboard = QGuiApplication::inputMethod();
        const int kb = keyboard && keyboard->isVisible() ? qRound(keyboard->keyboardRectangle().height()) : 0;
        r = EmbeddedView::above_keyboard(r, qRound(top->height() * ratio), kb);
    }
    return r;
}

void BossLaptop::_track_web()
{
    if (!_web_shown)
        return;
    if (_app != WEB || isHidden()) {
        _close_web();
        return;
    }
    const QRect r = _web_rect();
    if (r != _web_sent) {
        _web_sent = r;
        EmbeddedView::shared().set_rect(r);
    }
}

void BossLaptop::_close_web()
{
    ++_web_run; // a placing still waiting for its frames does nothing now
    if (!_web_shown)
        return;
    _web_shown = false;
    _web_timer->stop();
    EmbeddedView::shared().close();
}

bool BossLaptop::_leave_web()
{
    if (_app != WEB || _web_return.isEmpty())
        return false;
    const QString back_to = _web_return;
    const QString detail = _web_return_app;
    _web_return.clear();
    _web_return_app.clear();
    _close_web();
    open_app(back_to);
    if (back_to == MANAGER && !detail.isEmpty() && _app == MANAGER)
        if (auto* maker = dynamic_cast<OfficeAppsManager*>(_apps.value(MANAGER)))
            maker->show_app(detail);
    return true;
}
