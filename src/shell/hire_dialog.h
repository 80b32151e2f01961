#pragma once

#include <QFrame>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <functional>

class BridgeClient;
class Clock;
class FolderPicker;
class LookPicker;
class QCheckBox;
class QComboBox;
class QStandardItemModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The dialog through which the boss hires a new employee: the engine, one of four preset roles, the
// display name, a look, a team and, in a details section, the English name, role, persona, model and the
// work place: the team workspace or a new folder, an existing folder of the home PC (listed, or picked
// with the folder picker), or a terminal window open there, and for those an earlier conversation to
// continue.
// Before the `hire` request goes out, the chosen engine's gate checks the home PC (install and sign-in);
// while a gate shows its own dialog this one steps aside and comes back as it was.
//
// The dialog knows the shell only through the hooks below, set by the shell before it opens.
class HireDialog : public QFrame {
    Q_OBJECT

public:
    static constexpr QSize SIZE{460, 600};
    // How long after a successful hire the chosen engine is compared with the one the server used.
    static constexpr int ENGINE_CHECK_MS = 3000;

    // One preset role: the button's label and the texts that go to the server (Korean source texts,
    // sent in the work language); `name` is the base of the suggested English name.
    struct Preset {
        const char* label;
        const char* name;
        const char* role;
        const char* persona;
        const char* owns;
        const char* deliverable;
    };
    static const QList<Preset> PRESETS;
    // The engines in button order.
    static const QStringList ENGINES;
    // 1 to 31 characters of lower-case ASCII letters, digits and "-", not beginning with "-".
    static const QRegularExpression NAME_PATTERN;

    explicit HireDialog(QWidget* parent = nullptr);

    // --- hooks into the shell -----------------------------------------------------------------------
    // Pops the dialog up at a wanted size (set by the shell); without it the dialog just shows.
    std::function<void(QWidget* dialog, QSize size)> popup;
    QPointer<BridgeClient> bridge;
    // Every employee record of the floor, fired ones included.
    std::function<QJsonArray()> employees;
    // The floor's team records.
    std::function<QJsonArray()> teams;
    // The caller's role record when he is an executive (`teams`, `perms`); empty for the owner.
    std::function<QJsonObject()> exec_role;
    std::function<void(const QString& text)> toast;
    // Selects (and calls) an employee in the office.
    std::function<void(const QString& name)> select;
    // Hands `then` to the gate of `engine`; without it `then` runs at once.
    std::function<void(const QString& engine, std::function<void()> then)> gate;
    // Milliseconds until the engine check after a hire (tests shorten it).
    int engine_check_ms = ENGINE_CHECK_MS;
    // The wall clock the age of a conversation is read against.
    const Clock* clock = nullptr;

    // Resets the dialog, preselects `team` (empty: no team) and pops it up. False when the caller may
    // not hire (a toast says why) and the dialog stays closed.
    bool open(const QString& team = QString());
    // The team the dialog was last opened for.
    [[nodiscard]] QString team() const { return _team; }

    // An engine gate opened its own dialog: a showing hire dialog hides until the gate is done.
    void _on_gate_opened();
    // The gate was closed without finishing: the dialog comes back as it was.
    void _on_gate_cancelled();
    [[nodiscard]] bool hidden_for_login() const { return _hire_hidden_for_login; }

    // --- the form's steps ---------------------------------------------------------------------------
    void _set_hire_engine(const QString& engine);
    void _apply_hire_preset(int index);
    void _set_hire_adv(bool open);
    void _fill_hire_models();
    void _update_hire_model_help();
    // The dialog's OK ("채용").
    void _on_hire_confirmed();
    // The first of base, base + "2", base + "3", … that no employee record (fired ones included) has as
    // its `name`.
    [[nodiscard]] QString _unique_name(const QString& base) const;
    [[nodiscard]] static QString unique_name(const QString& base, const QJsonArray& records);
    // Sets the status line under the form; empty hides it.
    void _hire_status(const QString& text, bool error = true);
    // A team entry's text: an app team's label, "{team} 팀 · {project}" or "{team} 팀".
    [[nodiscard]] static QString team_entry(const QJsonObject& team, const QJsonArray& teams);
    // After a hire: toasts when the employee records hold `name` with another engine than `want`.
    void _check_hire_engine(const QString& name, const QString& display, const QString& want);

    // --- the work place -----------------------------------------------------------------------------
    // The most entries one list from the home PC adds to a choice.
    static constexpr int MAX_LISTED = 200;
    // A conversation written less than this long ago is probably still open somewhere.
    static constexpr qint64 RECENT_MS = 180 * 1000;
    // Rebuilds the entries of `hire_folder` (and `_hire_sources` beside them) and chooses one: the place
    // chosen before while it can still be chosen, else the folder picked with the picker, else the first
    // entry. `take_picked`: a folder was just picked, and it goes before the place chosen before.
    void _fill_hire_folders(bool take_picked = false);
    // Choosing an entry of `hire_folder`: the picker entry opens the folder picker, any other asks for
    // the conversations of its folder.
    void _on_hire_folder_selected(int index);
    // The workspace line under the team choice and which work place rows show.
    void _update_hire_team_ws();
    // The info text of the work folder row and the warning line.
    void _update_hire_warn();
    // The conversation choice is open for Claude in a folder or window of the home PC.
    void _update_hire_session_enabled();
    // The source record of the chosen entry; a new folder when none is chosen.
    [[nodiscard]] QJsonObject _chosen_source() const;
    // The chosen conversation's record; empty for "새 대화로 시작".
    [[nodiscard]] QJsonObject _chosen_session() const;
    // An entry of the conversation choice: "MM-dd hh:mm · first", without a date when `mtime` is missing.
    [[nodiscard]] static QString session_entry(const QJsonObject& session);
    [[nodiscard]] QString warning_text() const;

    // --- the form -----------------------------------------------------------------------------------
    QHash<QString, QPushButton*> engine_buttons;
    QList<QPushButton*> preset_buttons;
    QLineEdit* hire_label = nullptr;
    LookPicker* hire_look = nullptr;
    QComboBox* hire_team = nullptr;
    QPushButton* hire_adv_btn = nullptr;
    QLineEdit* hire_name = nullptr;
    QLineEdit* hire_role = nullptr;
    QPlainTextEdit* hire_persona = nullptr;
    QComboBox* hire_model = nullptr;
    QLabel* hire_team_ws = nullptr;
    QCheckBox* hire_team_other = nullptr;
    QComboBox* hire_folder = nullptr;
    QLabel* hire_folder_help = nullptr;
    QComboBox* hire_session = nullptr;
    FolderPicker* hire_picker = nullptr;
    QLabel* hire_warn = nullptr;
    QLabel* hire_error = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;
    QScrollArea* scroll = nullptr;

    QString hire_engine = QStringLiteral("claude");
    int _hire_preset = 0;
    QJsonArray _hire_teams; // the records behind hire_team's entries; an empty record is "팀 없음"
    bool _hire_hidden_for_login = false;
    bool _hire_login_ok = false;
    QJsonArray _hire_sources;  // one record per entry of hire_folder: {kind, tmux?, dir?, attached?, claude?}
    QJsonArray _hire_projects; // from projects.list; always empty for an executive
    QJsonArray _hire_tmux;     // from tmux.sessions; always empty for an executive
    QJsonArray _hire_sessions; // the conversations of the chosen entry's folder
    QString _hire_picked;      // the folder last picked with the picker in this opening
    int _hire_folder_last = 0; // the entry chosen before the picker entry was pressed

    [[nodiscard]] bool details_open() const;
    [[nodiscard]] QString status_text() const;
    [[nodiscard]] bool status_is_error() const { return _status_error; }
    // The info text under a row ("engine", "team", "name", "persona", "model").
    [[nodiscard]] QLabel* info(const QString& key) const { return _infos.value(key); }

private:
    QWidget* _build_form();
    // A row title with its "i" button that shows or hides the info text `key` under the row.
    void _add_titled(QVBoxLayout* box, const QString& title, const QString& key, const QString& text,
                     QWidget* control);
    void _pop();
    [[nodiscard]] QJsonObject _role_record() const;

    // The chosen team's record; empty for "팀 없음".
    [[nodiscard]] QJsonObject _chosen_team() const;
    // The workspace is the team's own: a team is chosen and "다른 폴더에서 일하기" is not checked.
    [[nodiscard]] bool _automatic_workspace() const;
    // {id}: the trimmed English name, or "<영문 이름>" while it is empty.
    // The first entry of the work places: the new folder, or the team's workspace.
    [[nodiscard]] QString _new_place_text() const;
    [[nodiscard]] QString _name_or_hint() const;
    // Asks for the lists of projects and terminal windows of the home PC.
    void _request_places();
    // Opens the folder picker at the folder picked last.
    void _open_picker();

    QString _team;
    QWidget* _adv = nullptr;
    QWidget* _place_rows = nullptr; // the rows "작업 폴더" and "이어받을 대화"
    QStandardItemModel* _folder_model = nullptr;
    quint64 _sessions_tag = 0; // the number of the newest sessions.list asked for
    quint64 _places_tag = 0;   // the opening the lists are asked for
    bool _status_error = true;
    QHash<QString, QLabel*> _infos;
};
