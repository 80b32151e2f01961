#pragma once

#include "laptop/boss_app.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QLayout;
class QPushButton;
class QVBoxLayout;

// The boss laptop's executives app: invite other people's accounts into the company for chosen teams
// of chosen floors with chosen permissions, manage the executives, and read what they did on this floor
// (the activity log) and the floor's AI usage split by who gave the work. Invites and executives live
// on the account service (through Floors::call_api); the log and the usage come from the current
// floor's home PC, other floors' team names from their home PCs through Floors::request_on.
class ExecApp : public BossApp {
    Q_OBJECT

public:
    struct Perm {
        const char* key;
        const char* label; // translated when shown
        const char* note;
    };
    static const QList<Perm> PERMS;
    // Audit kinds and their labels (translated when shown); another kind shows as it comes.
    static const QList<QPair<const char*, const char*>> KIND_LABELS;
    static const QStringList TABS;
    static constexpr int AUDIT_PAGE = 50;
    static constexpr int TEAM_MAX = 40;

    explicit ExecApp(BossLaptop* host, QWidget* parent = nullptr);

    void refresh() override;
    bool back() override;
    // Makes `t` ("invite", "members", "audit" or "usage") the current tab and loads it; another name is
    // ignored.
    Q_INVOKABLE void set_tab(const QString& t);

    [[nodiscard]] QString tab() const { return _tab; }
    [[nodiscard]] QString editing() const { return _editing; }

    // Texts.
    [[nodiscard]] QString _floor_name(const QString& id) const;
    [[nodiscard]] QString _floor_teams_text(const QJsonValue& floor_teams) const;
    [[nodiscard]] static QString _perms_text(const QJsonArray& perms);
    // "{month}월 {day}일 오전 {h}:{mm}" of an ISO time read as UTC, in the device's time zone; "?" when empty.
    [[nodiscard]] static QString _when(const QString& iso);
    // The team names offered for one own floor (see the team picker).
    QStringList _teams_for(const QJsonObject& floor);

private:
    void _clear();
    QVBoxLayout* _column() const;
    void _add(QWidget* w);
    void _add(QLayout* l);
    void _need_account();
    [[nodiscard]] bool _has_account() const;
    QPushButton* _toggle(QLayout* parent, const QString& text, bool on, std::function<void(bool)> action);
    void _team_picker(QVBoxLayout* parent, QJsonObject* selection);
    void _add_typed(const QString& floor_id, const QString& typed, QJsonObject* selection);
    void _rerender();

    void _render_invite();
    void _create_invite();
    void _load_invites();
    void _cancel_invite(const QString& id);
    void _copy(const QString& text, const QString& notice);

    void _render_members();
    void _member_section(const QJsonObject& m);
    void _load_members();
    // Takes the list of an answer to the request of that turn (see ListTurn); draws the tab while it shows.
    void _set_members(const QJsonArray& members, int turn);
    void _patch_member(const QString& id, const QJsonObject& body, const QString& done_text);
    void _dismiss(const QString& id, const QString& name);

    void _load_audit(int offset);
    void _render_audit();

    void _load_usage();
    void _render_usage(QVBoxLayout* box, const QJsonObject& report);

    QString _tab = QStringLiteral("invite");
    int _serial = 0;
    QJsonObject _pick;                  // floor id -> team names
    QHash<QString, bool> _perm_pick;    // permission key -> chosen
    QHash<QString, QStringList> _floor_teams; // floor id -> other floor's team names
    QHash<QString, QString> _typed_keep;      // floor id -> a team name being typed, while a redraw runs
    QSet<QString> _teams_asked;
    QJsonObject _last_invite;
    QJsonArray _invites;
    ListTurn _invites_turn;
    QJsonArray _members;
    bool _members_loaded = false;
    ListTurn _members_turn;
    QString _editing;
    QJsonObject _edit_pick;
    QJsonArray _audit;
    QJsonValue _audit_next;
    int _audit_total = 0;
    int _usage_days = 7;

    QButtonGroup* _tabs = nullptr;
    QHash<QString, QPushButton*> _tab_buttons;
};
