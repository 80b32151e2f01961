#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class BossLaptop;
class BridgeClient;
class QDialog;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The base of the laptop's separate app screens: a column of parts 8 px apart with the helpers that
// build them. `ui` is the hosting laptop; it is set before the screen builds itself.
class BossApp : public QWidget {
    Q_OBJECT

public:
    explicit BossApp(BossLaptop* host, QWidget* parent = nullptr);

    BossLaptop* ui = nullptr;

    // Called by the host on every opening; by default it refreshes.
    virtual void opened() { refresh(); }
    // Reloads and redraws.
    virtual void refresh() {}
    // The app's own back step; true when it took the step.
    virtual bool back() { return false; }
    // The `board` event's team names, passed on while this app is the open one.
    virtual void on_board(const QJsonArray& teams) { Q_UNUSED(teams) }

    static const QColor& C_TITLE;
    static const QColor& C_DIM;
    static const QColor& C_PRIMARY;
    static const QColor& C_DANGER;

    void _say(const QString& text);
    void _ask(const QString& title, const QString& text, const QString& ok, std::function<void()> then);

    // A team record's lead: its `lead` when that is one of its `members`, else empty.
    [[nodiscard]] static QString _lead_of(const QJsonObject& team);

    // Sends a request through the bridge; without one, `done` gets the failure of not being connected.
    static void _request(BridgeClient* bridge, const QString& type, const QJsonObject& args,
                         std::function<void(const QJsonObject&)> done);

protected:
    // For a list that several kinds of answer replace whole (a load, and each change that answers with
    // the list after it): each request takes a turn, and an answer replaces the list only when its
    // request came after that of the list held, so a late answer never brings back an older list.
    struct ListTurn {
        int asked = 0;
        int taken = 0;
        int ask() { return ++asked; }
        bool take(int turn) {
            if (turn <= taken)
                return false;
            taken = turn;
            return true;
        }
    };

    void _add_message();
    void _add_body(int gap = 10);
    void _add_confirm(int min_width = 320);
    QVBoxLayout* _section(const QString& title);
    // Shows at once what a redraw put into the body (or into `in`, a part of it). Widgets added to a shown
    // body appear only from the event loop, and a body measured before that reads short, so its scroll
    // bar would lose its place.
    void _show_added(QWidget* in = nullptr);
    // A wrapped plain-text label added to `parent`'s layout. With `lines` > 0 it shows at most that many
    // lines at its width, the last one cut with "…" (the whole text is then its tooltip), and cuts the
    // text again whenever its width changes.
    static QLabel* _text(QWidget* parent, const QString& text, int size = 13, const QColor& color = Qt::white, int lines = 0);
    QLabel* _label(QWidget* parent, const QString& text, int size = 13, const QColor& color = QColor(255, 255, 255, 235));
    QPushButton* _pill_btn(QWidget* parent, const QString& text, std::function<void()> action, const QColor& color,
                           const QColor& font = Qt::white);
    QPushButton* _btn(QWidget* parent, const QString& text, std::function<void()> action, const QColor& color = QColor());

    int _pill_height = 38;
    int _pill_side = 14;
    int _section_gap = 8;

    QVBoxLayout* _box = nullptr;
    QLabel* _msg = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _body = nullptr;
    // The debug hooks' laptop stagings scroll an app's body and count its rows.
    friend struct AppStaging;
    QDialog* _confirm = nullptr;

private:
    QLabel* _confirm_title = nullptr;
    QLabel* _confirm_text = nullptr;
    QPushButton* _confirm_ok = nullptr;
};

// What the laptop asks of the office apps manager, which lives above it.
class OfficeAppsManager {
public:
    virtual ~OfficeAppsManager() = default;
    // Clears the notice line and shows that app's detail page.
    virtual void show_app(const QString& id) = 0;
    // The office app whose detail page shows, or "" on any other page.
    [[nodiscard]] virtual QString detail_app() const = 0;
};
