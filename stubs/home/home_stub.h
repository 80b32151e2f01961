#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>
#include <functional>
#include <memory>
#include <vector>

class QHostAddress;
class QTcpServer;
class QTcpSocket;
class QTemporaryDir;
class QWebSocket;
class QWebSocketServer;
struct StubHttpReply;
struct StubHttpRequest;

// The stand-in home server: the bridge protocol on one port (WebSocket at
// ws://host:port/?token=…&conn=…&lang=…, and the HTTP paths of uploads beside it), answering from a demo company
// kept in memory and seeded from stubs/fixtures/home/. The company keeps its texts in Korean; a
// connection whose `lang` is English reads, in every answer and event, the English of each text that
// has one: the fixture gives it in place of a text as {"ko": …, "en": …}, and the stand-in's own
// sentences (replies, state lines, questions of the demo events) come in both. Tests script it: delay, fail or drop any request
// type, record every frame, push any event, close the connections on demand.
//
// Its employees behave like agents: an instruction (`send`) turns an idle employee to "working", and
// after `Options::work_ms` it replies in Markdown and goes idle again; instructions for a busy employee
// wait in its queue and start one after the other. Every third instruction an employee finishes ends its
// reply with a next-step block, for which the stand-in makes a pending step card (a handoff record,
// pushed as a `handoff` event); the demo company's other cards come from handoffs.json. Approvals, questions, seats and the work language follow the
// caller's role (`me`), which each access key may set.
class HomeStub : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 0; // 0 picks a free port
        QString token = QStringLiteral("demo-key"); // the owner's key
        QString fixtures_dir; // empty: the built-in stubs/fixtures folder
        // How long a piece of work takes before the employee replies; 0 or less: it lasts until
        // finish_work() is called (for tests that step through the work themselves).
        int work_ms = 1500;
        // Further access keys, each with the role record (`me`) its sessions get; a record for `token`
        // itself replaces the owner's empty record.
        QHash<QString, QJsonObject> roles;
        // The API level `info` reports; below 3 there are no roles (every caller is the owner) and
        // `info` carries no `me`.
        int api = 3;
        // The engines ("claude", "agy", "codex") whose program starts out missing on the home PC, and
        // those that start signed out; every other engine is installed and signed in.
        QStringList engines_missing;
        QStringList engines_signed_out;
        // Engines whose install ends in failure (with a command to install by hand).
        QStringList engines_failing_install;
        // How long an install takes, and how long the browser part of a sign-in takes (the device code
        // entered, or the pasted code checked); 0 or less: until finish_engine() is called.
        int engine_ms = 1500;
        // How long a started sign-in waits before it ends without success; 0 or less: never.
        int sign_in_expiry_ms = 15 * 60 * 1000;
        // Where the employees' work folders are made (<data_dir>/work/<name>); empty: a temporary
        // folder that goes with the stand-in.
        QString data_dir;
        // How long an upload may wait for its next chunk before it is given up with its partial file.
        int upload_expiry_ms = 10 * 60 * 1000;
        // How long a stream address made by `files.stream` serves its file.
        qint64 stream_expiry_ms = 2 * 60 * 60 * 1000;
        // Every this many instructions an employee finishes, it stops for the boss before replying: in
        // turn it asks to run a command, asks one question, asks for a risky step, and asks two
        // questions (the second multi-select). 0: never.
        int raise_every = 0;
        // How often an employee asks a colleague on another floor (from the fixture's `remoteAsks`),
        // making a pending ask record without a receiver; 0 or less: never.
        int remote_ask_ms = 0;
        // Every this many milliseconds a simulated executive on the floor takes one step: it walks
        // between the desks, now and then calls an employee over and lets it go later, and says a line
        // in the floor chat. 0: nobody else is on the floor.
        int visitor_ms = 0;
        // The account service (an http address on loopback) and this home PC's key there. Every
        // account_poll_ms it is asked which guests are inside the company; the sessions of guests (role
        // "guest") whose account is no longer among them are closed. Empty: guests stay until they leave.
        QString account_url;
        QString account_token;
        int account_poll_ms = 2000;
        // How long a connection's login (`employee.mcp.login`) waits for its callback before it ends
        // without success; 0 or less: never.
        int mcp_login_ms = 10 * 60 * 1000;
        // After this long, the first employee with a connected server that logs in loses that login
        // (an `mcp.alert` event); 0 or less: never.
        int mcp_alert_ms = 0;
        // While not empty, the store's catalogue cannot be reached: `store.list` lists only what is
        // installed, with this as its `error`, and `store.install` fails.
        QString store_error;
        // The update status record `update.status` answers; empty: the fixture's.
        QJsonObject update_status;
    };

    // One connected client.
    struct Session {
        QWebSocket* socket = nullptr;
        QString conn;
        QString lang;
        QJsonObject me; // the role record this session reports in `info`
    };

    // A request handler: returns the answer's `result` (ok true), or sets *error / *code for a failure.
    using Handler = std::function<QJsonObject(const QJsonObject& req, Session& session, QString* error,
                                              QString* code)>;

    explicit HomeStub(Options options, QObject* parent = nullptr);
    ~HomeStub() override;

    // Starts listening; false (with errorString()) when the address cannot be bound.
    [[nodiscard]] bool listen();
    [[nodiscard]] QString errorString() const { return _error; }
    [[nodiscard]] QString host() const { return _options.host; }
    [[nodiscard]] quint16 port() const { return _port; }
    [[nodiscard]] QString token() const { return _options.token; }

    // --- scripting for tests -----------------------------------------------------------------------
    // Answer requests of `type` only after `ms` milliseconds.
    void set_delay(const QString& type, int ms);
    // Answer requests of `type` with ok false, this error and this code.
    void set_failure(const QString& type, const QString& error, const QString& code = QString());
    // Never answer requests of `type`.
    void set_drop(const QString& type, bool drop = true);
    // Keep the answers of `type` until release_held(type) sends them, in the order they were made.
    void set_hold(const QString& type, bool hold = true);
    // Sends the kept answers of `type` (to the connections still open) and stops keeping them; the
    // number sent. Newest first answers the last request before the ones made earlier.
    enum class Order { AsMade, NewestFirst };
    int release_held(const QString& type, Order order = Order::AsMade);
    // Sends only the newest kept answer of `type` and keeps holding the others, so that a test can
    // answer two requests out of order; false when none was kept.
    bool release_newest_held(const QString& type);
    // Replace (or add) the handler of a request type.
    void set_handler(const QString& type, Handler handler);
    // Forget every delay, failure, drop and hold (held answers are never sent).
    void clear_script();

    // Every frame received from any client, in order (frames that are JSON objects).
    [[nodiscard]] QList<QJsonObject> received() const { return _received; }
    // Every request type received, in order.
    [[nodiscard]] QStringList received_types() const;
    void clear_received() { _received.clear(); }
    // The URLs the clients connected with (also the refused ones).
    [[nodiscard]] QList<QUrl> connection_urls() const { return _urls; }

    // Send an event (or any object) to every connected client, exactly as given (in no other language).
    void push_event(const QJsonObject& ev);
    // From now on `update.status` answers `status`, and every client gets it as an `update` event.
    void set_update_status(const QJsonObject& status);
    // Send a raw text frame to every connected client (for malformed-frame tests).
    void send_raw(const QString& frame);
    // Close every client connection.
    void close_clients(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
                       const QString& reason = QString());
    [[nodiscard]] int client_count() const;

    // The demo company, as kept in memory.
    [[nodiscard]] QJsonArray employees() const { return _employees; }
    [[nodiscard]] QJsonArray teams() const { return _teams; }
    // The record of the employee with this `name`, or an empty record.
    [[nodiscard]] QJsonObject employee(const QString& name) const;
    // The employee's conversation, oldest first (message records {role, text, images?, by?}).
    [[nodiscard]] QJsonArray history(const QString& name) const;
    // Stores a chat picture in the employee's images folder, where `chat.image.get` finds it; false
    // (nothing stored) for an unknown employee or a `rel` that is not a chat picture path.
    bool set_chat_image(const QString& name, const QString& rel, const QByteArray& bytes);
    // Every handoff record of the floor, oldest first.
    [[nodiscard]] QJsonArray handoffs() const { return _handoffs; }
    // The instructions waiting for the employee, in order (queue items {id, text, by?}).
    [[nodiscard]] QJsonArray instructions(const QString& name) const;
    // The shared seat map {seats, zones}.
    [[nodiscard]] QJsonObject seats() const { return _seats; }
    [[nodiscard]] QString work_lang() const;
    // The English of one of the company's Korean texts, or the text itself when it has none.
    [[nodiscard]] QString english_of(const QString& korean) const;
    // The frame as a connection in `lang` reads it (English for "en", "en-US" and the like).
    [[nodiscard]] QJsonObject in_lang(const QJsonObject& frame, const QString& lang) const;

    // --- the employees' tools and chat pictures -------------------------------------------------------
    // The tool records `employee.tools` lists for the employee: every tool installed on the home PC,
    // switched on for this employee or not.
    [[nodiscard]] QJsonArray tools(const QString& name) const;
    // The MCP server records `employee.mcp.list` lists for the employee.
    [[nodiscard]] QJsonArray mcp_servers(const QString& name) const;
    // The store items `store.list` lists (both kinds): the catalogue of store.json with each item's
    // installed version and users, then installed tools the catalogue lacks. While the catalogue cannot
    // be reached (set_store_error), only installed items, without a catalogue version.
    [[nodiscard]] QJsonArray store_items() const;
    // Makes the catalogue unreachable with this error; "" makes it reachable again.
    void set_store_error(const QString& error) { _options.store_error = error; }
    // The file bytes of the chat picture `rel` in the employee's images folder, drawn the first time it
    // is asked for; empty when the employee has no such picture.
    [[nodiscard]] QByteArray chat_picture(const QString& name, const QString& rel) const;
    // Whether `rel` is a chat picture path: the images folder, a dated name and a picture extension.
    [[nodiscard]] static bool is_chat_picture_path(const QString& rel);
    // How an employee record is shown: its display name, or its name when it has none.
    [[nodiscard]] static QString shown_name(const QJsonObject& e);
    // The stages of a team record's flow: `pipeline` is {stages}, or the list itself in a fixture.
    [[nodiscard]] static QJsonArray stages_of(const QJsonObject& team);
    // The longest team name the home PC takes.
    static constexpr int MAX_TEAM_NAME = 64;
    // The most stages one flow may have.
    static constexpr int MAX_STAGES = 100;

    // --- the office apps (home_stub_apps.cpp) -------------------------------------------------------------
    // Whether `id` can name an office app: lower-case latin letters, digits and "-", at most 31
    // characters, not starting with "-".
    [[nodiscard]] static bool is_app_id(const QString& id);
    // Gives a member of an app's team this many changes not yet published (a new `apps` event follows).
    void set_app_ahead(const QString& app, const QString& member, int ahead);

    // --- the connections' logins (home_stub_mcp.cpp) ----------------------------------------------------
    // The HTTP path of the sign-in pages `employee.mcp.login` makes, and of their "Allow" link, which
    // answers with a redirect to the login's loopback address.
    static inline const QString MCP_SIGN_IN_PATH = QStringLiteral("/oauth/authorize");
    static inline const QString MCP_ALLOW_PATH = QStringLiteral("/oauth/allow");
    // The state of the employee's login under way, or "" when none.
    [[nodiscard]] QString mcp_login_state(const QString& name) const;
    // The employee's server (one that logs in) loses its login: it needs one again, and the clients
    // hear `employees` and `mcp.alert`. False for an unknown employee or server.
    bool lose_mcp_login(const QString& name, const QString& server);
    // --- the employees' records --------------------------------------------------------------------
    // The longest texts a hire or a change of an employee may give.
    static constexpr int MAX_DISPLAY_NAME = 40;
    static constexpr int MAX_ROLE = 100;
    static constexpr int MAX_PERSONA = 4000;
    static constexpr int MAX_CARD_TEXT = 1000;
    static constexpr int MAX_MODEL = 100;

    // --- the work folders and uploads -----------------------------------------------------------------
    // The largest chunk one PUT of an upload may carry.
    static constexpr qint64 MAX_CHUNK = 4 * 1024 * 1024;
    // The largest chat picture the stand-in stores (`chat.image.get` answers in Base64, a third larger,
    // and the app takes answers of at most 8 MiB).
    static constexpr qint64 MAX_PICTURE_BYTES = 6 * 1000 * 1000;
    // The HTTP path that takes the chunks of an upload; its query names the upload.
    static inline const QString UPLOAD_PATH = QStringLiteral("/upload");
    // The HTTP paths that serve a file made stream by `files.stream` begin with this, then the address's token.
    static inline const QString STREAM_PATH = QStringLiteral("/stream/");
    // The largest file `files.download` sends whole in Base64 (its answer must stay within the app's
    // 8 MiB for one answer).
    static constexpr qint64 MAX_DOWNLOAD_BYTES = 6 * 1000 * 1000;
    // How long `files.delete` keeps a file in the employee's trash.
    static constexpr int TRASH_DAYS = 7;
    // Media files, the ones `files.stream` makes addresses for without `any`.
    static inline const QStringList MEDIA_EXTS = {
        QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"), QStringLiteral("webm"),
        QStringLiteral("ogv"), QStringLiteral("mkv"), QStringLiteral("mp3"), QStringLiteral("m4a"),
        QStringLiteral("wav"), QStringLiteral("ogg")};
    // The employee's trash: one folder per deleted file, named after the deletion time
    // ("yyyyMMdd-HHmmss-xxxx" in UTC), holding the file under its own name.
    [[nodiscard]] QString trash_folder(const QString& name) const;
    // The parts of a path inside a work folder, or false when it could leave it: no "..", no absolute
    // path, no drive, no backslash. "" and "." are the work folder itself.
    [[nodiscard]] static bool folder_parts(const QString& dir, QStringList* parts);
    // The stand-in's data folder (made on first use).
    [[nodiscard]] QString data_folder() const;
    // The absolute path of the fixture folder: `Options::fixtures_dir`, made absolute from the folder
    // the stand-in started in, or the built-in one.
    [[nodiscard]] QString fixtures_folder() const;
    // The absolute path of the employee's work folder, made on first use with the demo project of
    // <fixtures>/workfiles, a drawn picture and a short sound; empty for an unknown employee.
    [[nodiscard]] QString work_folder(const QString& name) const;

    // --- browsing the work folders and the terminal ---------------------------------------------------
    // The most entries one `files.dir` answer lists; a larger folder is answered `truncated`.
    static constexpr int MAX_ENTRIES = 500;
    // The most text one `files.read` answer carries; a longer text file is answered `truncated`.
    static constexpr qint64 MAX_TEXT_BYTES = 256 * 1024;
    // The largest picture `files.read` sends inline in Base64; a larger one is answered `large`.
    static constexpr qint64 MAX_INLINE_PICTURE = 3 * 1000 * 1000;

    // --- the home PC's folders, terminal windows and earlier conversations ----------------------------
    // The home folder as the stand-in's clients see it; behind it lies home_folder().
    static inline const QString HOME_DIR = QStringLiteral("/home/boss");
    // The most sub-folders one `dirs.list` answer lists; a larger folder is answered `more`.
    static constexpr int MAX_DIRS = 200;
    // The real folder that stands for HOME_DIR: <data folder>/home, made on first use with the folder
    // tree of <fixtures>/places.json. `dirs.list`, `sessions.list` and `hire` with `dir` never leave it.
    [[nodiscard]] QString home_folder() const;
    // The folder a client names (HOME_DIR or a path under it), as the canonical path under HOME_DIR of an
    // existing folder inside home_folder(), reached without leaving it by ".." or a symbolic link; empty
    // with *error and *code set otherwise.
    [[nodiscard]] QString home_dir_of(const QJsonValue& dir, QString* error, QString* code) const;

    // --- the employees' work ------------------------------------------------------------------------
    // Ends the employee's running piece of work now, as if its time had passed: the reply, then idle
    // (or its follow-up question), then the next queued instruction. False when it is not working.
    bool finish_work(const QString& name);

    // --- questions between floors -------------------------------------------------------------------
    // Settles the `ask.remote` question now, as if its time had passed: the employee's answer, then the
    // `ask.remote` event. False when there is no such open question.
    bool finish_remote_ask(const QString& id);
    // One step of the Options::remote_ask_ms timer: the next `remoteAsks` entry of the fixture becomes a
    // pending ask record without a receiver, unless one made from it is still open. The record, or an
    // empty one when none was made.
    QJsonObject make_remote_ask();

    // --- the engines on the home PC --------------------------------------------------------------------
    // The engines the stand-in knows, in order.
    [[nodiscard]] static QStringList engine_names();
    // {installed, installing, loggedIn, signingIn, code} of the engine; empty for an unknown engine.
    [[nodiscard]] QJsonObject engine_status(const QString& engine) const;
    // Sets an engine installed or not and signed in or not, calling off any install or sign-in.
    void set_engine(const QString& engine, bool installed, bool signed_in);
    // Ends the engine's running install, or the browser part of its sign-in, now, as if its time had
    // passed (a sign-in in the paste-back flow only once a code was sent). False when nothing runs.
    bool finish_engine(const QString& engine);
    // Ends the engine's running sign-in without success, as when it expires. False when none runs.
    bool expire_sign_in(const QString& engine);

    // --- the messenger ---------------------------------------------------------------------------------
    // The most entries one employee's messenger log keeps; older ones fall out.
    static constexpr int MAX_LOG_KEEP = 1000;
    // The most characters of a line the boss sends with `messenger.say`.
    static constexpr int MAX_SAY_TEXT = 500;
    // The employee's messenger log, oldest first, each handoff record in it as it is now.
    [[nodiscard]] QJsonArray messenger_log(const QString& name) const;
    // Logs an entry exactly as given (its `ts` may be any time, or missing) and pushes it as a
    // `messenger` event; false (nothing logged) for an unknown employee or an entry without a text.
    bool add_messenger_entry(const QString& name, const QJsonObject& entry);

    // --- demo events --------------------------------------------------------------------------------
    // The 23 event names the app listens to, in the app's registration order.
    [[nodiscard]] static QStringList event_names();
    // A realistic event of that name made from the demo company as it is now (`event` set), or an empty
    // record for another name. Building it changes nothing in the company.
    [[nodiscard]] QJsonObject demo_event(const QString& name) const;
    // Sends demo_event(name) to every client; false (nothing sent) for a name that is not one of them.
    bool push_demo_event(const QString& name);

    // --- the work board (home_stub_board.cpp) ---------------------------------------------------------
    // The `board.get` snapshot of a team as it is now: its works, its members busy outside any work, the
    // clock.
    [[nodiscard]] QJsonObject board_snapshot(const QString& team);

signals:
    void frame_received(const QJsonObject& frame);
    void client_connected();
    void client_disconnected();

private:
    // One authenticated connection and its place in the floor's presence.
    struct Client {
        Session session;
        bool joined = false;
        QJsonObject person; // the presence person record, valid while joined
    };
    struct ScriptedFailure {
        QString error;
        QString code;
    };
    // One queued instruction: the queue item as the app sees it, and the pictures that came with it.
    struct Queued {
        QJsonObject item; // {id, text, by}
        QJsonArray images;
    };
    // What a piece of work is about, which decides the reply it ends with.
    enum class WorkKind { Instruction, Approved, Denied, Answered, Skipped };
    // The running side of one employee, beside its record in _employees.
    struct Work {
        QJsonArray history;   // message records, oldest first
        QList<Queued> queue;  // instructions waiting for this employee
        int run = 0;          // counts every start and end, so a late timer of ended work does nothing
        bool busy = false;    // a timed piece of work runs
        WorkKind kind = WorkKind::Instruction;
        QString topic;        // the instruction's short text, for the reply
        QJsonObject by;       // instructor record of the running work
        bool asked = false;   // the follow-up question of the fixture was asked
        int reports = 0;      // instructions finished with a plain report, which decides its form
        int finished = 0;     // instructions finished, which decides when the employee stops for the boss
        int raised = 0;       // times it stopped for the boss, which decides how
        QString handoff;      // the handoff record the work carries out, until its reply
    };
    // Work handed to an employee from a decided handoff record, waiting until it is idle.
    struct Handed {
        QString id;   // the record that follows the work; empty: none (a note passed on)
        QString text; // the instruction the employee gets
    };
    // One text of the stand-in's own, in both languages.
    struct Said {
        QString ko;
        QString en;
    };

    [[nodiscard]] QString _load_fixtures();
    // Replaces every language table {"ko", "en"} under v by its Korean text, noting the English.
    [[nodiscard]] QJsonValue _take_tables(const QJsonValue& v);
    // Notes `en` as the English of `ko` and returns `ko`, the text the company keeps.
    QString _say(const QString& ko, const QString& en) const;
    // How an instructor record is shown beside the work it gave.
    [[nodiscard]] QString _label_of(const QJsonObject& by) const;
    void _install_handlers();
    void _on_new_socket(QWebSocket* socket);
    void _on_frame(QWebSocket* socket, const QString& text);
    void _on_gone(QWebSocket* socket);
    [[nodiscard]] std::shared_ptr<Client> _client_of(const QWebSocket* socket) const;
    // Sends `frame` to every client except `except` (none: to all); with `to`, only to the clients it
    // accepts. Without `to`, guests get only the "employees" event, and that in their anonymous form.
    void _broadcast(const QJsonObject& frame, const QWebSocket* except = nullptr,
                    const std::function<bool(const Client&)>& to = {});
    // --- same-floor presence and chat (home_stub_presence.cpp) ---
    void _install_presence_handlers();
    // Sends `frame` to every joined client except `except`.
    void _broadcast_joined(const QJsonObject& frame, const QWebSocket* except = nullptr);
    // The client leaves the floor's presence: the others hear it, its calls are forgotten.
    void _leave_presence(Client& client);
    // Keeps a chat line among the floor's recent ones and sends it to the joined clients but `except`.
    void _add_chat_line(const QJsonObject& line, const QWebSocket* except);
    void _visitor_step();
    [[nodiscard]] QJsonArray _queue_items() const;
    // The employees as a guest sees them: figures in the office, numbered "#1", "#2", ... with their
    // state and look, without names, teams or what they do.
    [[nodiscard]] QJsonArray _guest_employees() const;
    [[nodiscard]] QString _read_work_fixture(const QJsonObject& root, const QString& fixture);
    void _install_work_handlers();
    // The conversations and their pictures of history.json, and the tools and MCP servers of tools.json;
    // both files are optional.
    [[nodiscard]] QString _read_history_fixture(const QString& dir);
    [[nodiscard]] QString _read_tools_fixture(const QString& dir);
    // The demo company's handoff records of handoffs.json (optional).
    [[nodiscard]] QString _read_handoff_fixture(const QString& dir);
    void _install_handoff_handlers();
    void _install_decision_handlers();
    // `handoff.relay*`, `ask.remote`, `ask.remote.get` and the colleagues' asks to other floors.
    void _install_relay_handlers();
    struct Relay;
    std::shared_ptr<Relay> _relay;
    // `usage.report`, summed from the usage records made from usage.json (optional) when the stand-in starts.
    void _install_usage_handlers();
    // `board.get` and `work.close`, and the works they tell of: an instruction starts a work, the step
    // records its employees make and the boss decides carry it from one employee (and stage) to the
    // next, a reply that hands nothing on ends it. Every change goes out as a `board` event.
    void _install_board_handlers();
    struct Board;
    std::shared_ptr<Board> _board;
    void _board_started(const QString& name, const QString& topic, const QJsonObject& by);
    void _board_handed(const QString& name, const QString& id);
    void _board_step(const QJsonObject& h);
    void _board_touched(const QString& handoff_id);
    void _board_ended(const QString& name);
    void _board_state(const QString& name);
    void _board_changed(const QString& team);
    struct Usage;
    std::shared_ptr<Usage> _usage;
    // `audit.list`, the floor's log of every instruction, decision and change made by the boss and the
    // executives; `usage.byInstructor`, the usage records split by who gave the work; `teams.list`.
    void _install_audit_handlers();
    // Writes the log entry of a request of `type` that succeeded with `result`.
    void _audit_note(const QString& type, const QJsonObject& req, const Session& session, const QJsonObject& result);
    struct Audit;
    std::shared_ptr<Audit> _audit;
    // The handoff record with this id: its index in _handoffs, or -1.
    [[nodiscard]] int _handoff_at(const QString& id) const;
    // The record a handoff request names, which only the owner may change: its index in _handoffs, or -1
    // with *error and *code set.
    [[nodiscard]] int _owned_handoff(const QJsonObject& req, const Session& session, QString* error, QString* code) const;
    // Replaces the record (by its id) and pushes it as a `handoff` event.
    void _put_handoff(const QJsonObject& h);
    // Gives `text` to the employee as work: now when it is idle, else once it is. With a record id the
    // record goes queued, delivered while the employee works on it, and done with its reply.
    void _hand_to(const QString& name, const QString& id, const QString& text);
    // Starts the employee's next handed work; false when none waits.
    bool _start_handed(const QString& name);
    // The employee's work ended with this reply (empty: it was stopped): the record it carried out is done.
    void _handed_done(const QString& name, const QString& reply);
    // With Options::raise_every, the step record of the employee's n-th report also asks a question,
    // may go back to the stage before, and every second one has a task for the boss.
    void _add_step_decisions(QJsonObject* step, int n);
    // Whether the employee stops for the boss at the end of this instruction: an approval (its detail
    // and detailCode in *detail, *detail_code) or a question record (returned).
    [[nodiscard]] QJsonObject _raise(const QString& name, Work& w, QString* detail, QString* detail_code);
    // The Markdown report of the employee's `n`-th plain report on `topic` (`own_topic`: an instruction's
    // own words, else what fixture work was doing). Every third one ends with a next-step block; the
    // pending step record made for it is returned in *step, else *step is left empty.
    [[nodiscard]] Said _report(const QString& name, const QString& topic, bool own_topic, int n, QJsonObject* step);
    // Keeps a new handoff record and pushes it as a `handoff` event.
    void _add_handoff(const QJsonObject& h);
    // The demo messenger logs, made from messenger.json (optional): its lines spread over its days, the
    // floor's handoff records among them, and its collaboration requests as new records.
    [[nodiscard]] QString _read_messenger_fixture(const QString& dir);
    void _install_messenger_handlers();
    // Appends the entry to the employee's log and pushes it as a `messenger` event.
    // Logs the entry and sends it as a `messenger` event to every client but `except` (the caller that
    // gets the entry in its answer already).
    void _log_entry(const QString& name, const QJsonObject& entry, const QWebSocket* except = nullptr);
    // The sender's line about a handoff record, with the record under it.
    [[nodiscard]] QJsonObject _card_entry(const QJsonObject& h, const QString& ts) const;
    // The boss's line of a call.
    [[nodiscard]] QString _call_line(const QJsonObject& employee) const;
    // The entry as it is answered: a handoff record in it replaced by the record as it is now.
    [[nodiscard]] QJsonObject _current_entry(const QJsonObject& entry) const;
    void _install_tool_handlers();
    // The store's catalogue of store.json (optional) and `store.*`, `employee.tools.set`.
    [[nodiscard]] QString _read_store_fixture(const QString& dir);
    void _install_store_handlers();
    // The demo pictures: <fixtures>/images/<employee>/<picture name>, each in that employee's images folder.
    [[nodiscard]] QString _read_image_fixtures(const QString& dir);
    void _install_image_handlers();
    void _install_hire_handlers();
    // `dirs.list`, `projects.list`, `tmux.sessions` and `sessions.list`.
    void _install_dirs_handlers();
    // Where a hire works from its `tmux`, `dir` and `resume`: the folder (empty: the default one), or
    // false with *error and *code set.
    [[nodiscard]] bool _hire_place(const QJsonObject& req, const QString& engine, bool exec, QString* dir,
                                   QString* error, QString* code) const;
    // The folder tree, terminal windows and conversations of places.json (optional), read when the
    // handlers are installed; an error text when the file is malformed, and then nothing is kept.
    [[nodiscard]] QString _read_places_fixture(const QString& dir);
    struct Places {
        QStringList folders;                 // relative to the home folder
        QJsonArray projects;                 // the project folders, full paths under HOME_DIR
        QJsonArray tmux;                     // {name, cwd, attached, claude}
        QHash<QString, QJsonArray> sessions; // folder → {id, mtime?, first}, newest first
    };
    Places _places;
    // The employee sheet's changes to one employee, `fire`, `rehire` and `employee.remove`.
    void _install_sheet_handlers();
    // `team.create`, `team.lead`, `team.assign`, `team.delete`, `team.reset` and `team.pipeline`.
    void _install_team_handlers();
    // The office apps, their published versions and the tickets of their pages (home_stub_apps.cpp).
    struct OfficeApp;
    struct OfficeApps;
    std::shared_ptr<OfficeApps> _office;
    void _install_app_handlers();
    // The record `app.list` gives this caller: a guest sees only what it needs to ask and open.
    [[nodiscard]] QJsonObject _app_record(const OfficeApp& a, const Session& session) const;
    // Tells every client that the list changed, and counts the change in the list's serial.
    void _apps_changed();
    // Moves the employee to `team` and pushes the employee list.
    void _set_team(const QString& name, const QString& team);
    // A small page of an app.
    [[nodiscard]] static QByteArray _app_page(const QString& name, const QString& heading, const QString& body);
    // What a member's work folder holds as the app's page (a version's page when `version` > 0).
    [[nodiscard]] QByteArray _member_page(const OfficeApp& a, const QString& member, int version) const;
    [[nodiscard]] StubHttpReply _serve_app(const StubHttpRequest& request);
    // A member of an app's team finished an instruction: its work folder's page now tells of it, and it
    // has one more change to publish.
    void _app_work_done(const QString& name, const QString& topic);
    // Deletes the employee's work folder when it is one of the stand-in's employee folders (no symbolic
    // link, right under <data>/work); false with *error when it is not or could not be deleted whole.
    // *deleted tells whether there was a folder.
    bool _delete_work_folder(const QString& name, bool* deleted, QString* error) const;
    void _install_upload_handlers();
    void _install_file_handlers();
    // Copies the demo project into a new work folder and adds its picture and sound.
    void _seed_work_folder(const QString& folder) const;
    // Writes a result file that a card of the employee names as there (`ok`) into its work folder, when it
    // is missing: every file a demo card links can be opened. `text` is the content; empty gives a demo
    // picture for a picture's name and a short text otherwise. Paths that could leave the folder are skipped.
    void _put_result_file(const QString& name, const QString& path, const QByteArray& text = {}) const;
    // _put_result_file for every artifact marked `ok` of the cards in `handoff` records from `name`.
    void _put_card_files(const QString& name, const QJsonArray& handoffs) const;
    // The terminal screen of the employee at its n-th capture.
    [[nodiscard]] QString _terminal_screen(const QJsonObject& employee, int n) const;
    // Listens on the bridge port; each connection goes to _route.
    [[nodiscard]] bool _listen_port(const QHostAddress& address);
    // WebSocket upgrades to _server, anything else to _serve_http.
    void _route(QTcpSocket* socket);
    [[nodiscard]] StubHttpReply _serve_http(const StubHttpRequest& request);
    [[nodiscard]] StubHttpReply _put_chunk(const StubHttpRequest& request);
    // One upload between its reservation and its last chunk.
    struct Upload;
    // Opens an upload of `size` bytes to `target` (absolute) and returns its HTTP path; empty with
    // *error set when its partial file cannot be made.
    QString _open_upload(const QString& name, const QString& target, const QString& rel, qint64 size,
                         bool overwrite, bool picture, QString* error);
    void _drop_upload(const QString& id);
    void _install_stream_handlers();
    // The absolute path of the regular file `path` names in the employee's work folder, reached without
    // symbolic links; empty with *error set otherwise. *rel gets the path as normalised.
    [[nodiscard]] QString _work_file(const QString& name, const QJsonValue& path, QString* rel, QString* error,
                                     QString* code) const;
    [[nodiscard]] StubHttpReply _get_stream(const StubHttpRequest& request);
    // One address made by `files.stream`.
    struct Stream {
        QString file;     // absolute
        qint64 until = 0; // the address serves until this time (ms since the epoch)
    };
    void _install_engine_handlers();
    void _install_mcp_handlers();
    // _reach for the owner only: an employee's connections are the owner's to log in.
    int _reach_owner(const QJsonObject& req, const Session& session, QString* error, QString* code) const;
    // One login of a connection between `employee.mcp.login` and its end.
    struct McpLogin;
    // Sets the state of the employee's server (one that logs in) and keeps its mcpNeedsLogin in step:
    // "needs_auth" adds the server, "connected" takes it out; `employees` goes out when that list
    // changed. False for an unknown employee or server.
    bool _set_server_status(const QString& name, const QString& server, const QString& status);
    // Forgets the logins under way of an employee that is gone, so that none of them can end later.
    void _forget_mcp_logins(const QString& name);
    // Ends the login of that state with the `mcp.login` event; nothing when it has ended already.
    void _end_mcp_login(const QString& state, bool ok);
    [[nodiscard]] StubHttpReply _serve_sign_in(const StubHttpRequest& request);
    void _engine_installed(const QString& engine, int run);
    void _engine_signed_in(const QString& engine, int run);
    // The request's `name` as an employee the session may reach: its index in _employees, or -1 with
    // *error and *code set. `active` refuses fired employees too.
    int _reach(const QJsonObject& req, const Session& session, bool active, QString* error, QString* code) const;
    [[nodiscard]] int _index_of(const QString& name) const;
    [[nodiscard]] QString _role_of(const Session& session) const;
    [[nodiscard]] static QJsonObject _by_of(const Session& session, const QString& role);
    void _set_state(const QString& name, const QString& state, const QString& detail,
                    const QJsonObject& by = {}, const QString& detail_code = {});
    void _set_question(const QString& name, const QJsonValue& question);
    void _start_work(const QString& name, WorkKind kind, const QString& topic, const QJsonObject& by);
    void _end_work(const QString& name);
    // Idle again; the next queued instruction starts, or, with `suggest`, a next instruction is suggested.
    void _become_idle(const QString& name, bool suggest);
    // Runs the employee's current work on the clock (Options::work_ms).
    void _schedule(const QString& name);
    void _add_message(const QString& name, const QJsonObject& message);
    void _push_instructions(const QString& name);
    // Pushes `queue` when the wait queue differs from the one pushed last.
    void _sync_queue();
    // Starts asking the account service for the guests inside; false with *error for an address that
    // is not http on loopback.
    [[nodiscard]] bool _start_guest_watch(QString* error);
    void _poll_guests();
    // Closes the sessions of guests whose account is not in `inside`.
    void _drop_guests(const QSet<QString>& inside);
    // `guest.kick`: the owner closes a guest's connections.
    void _install_guest_handlers();
    // The role record a session of this key gets: an executive's when the account service names the
    // account of a guest's record as one, else `me`.
    [[nodiscard]] QJsonObject _member_me(const QJsonObject& me) const;

    std::unique_ptr<QWebSocketServer> _server;
    std::unique_ptr<QTcpServer> _tcp;
    mutable std::shared_ptr<QTemporaryDir> _data_tmp; // the data folder when Options::data_dir is empty
    QHash<QString, std::shared_ptr<Upload>> _uploads; // by the id in its path
    QHash<QString, Stream> _streams;                  // by the token in its path
    std::vector<std::shared_ptr<Client>> _clients; // in the order they connected
    QHash<QString, Handler> _handlers;
    QHash<QString, int> _delays;
    QHash<QString, ScriptedFailure> _failures;
    QSet<QString> _drops;
    QSet<QString> _holds;
    struct Held {
        QPointer<QWebSocket> socket;
        QString type;
        QString frame;
    };
    QList<Held> _held;
    QHash<QString, int> _captures; // employee name → captures answered
    QString _fixture_error; // non-empty when the fixture could not be read; listen() then fails
    QJsonObject _company;   // host, version, workLang, models, update of the demo.json
    QString _queue_since;   // when the demo company's waits began (ISO time, UTC)
    int _next_presence = 0;
    QJsonArray _chat;                 // the floor's recent chat lines {id, label, text}, oldest first
    QHash<QString, QString> _called;  // employee name → presence id of whoever called it
    struct Visitor;                   // the simulated executive (Options::visitor_ms)
    std::shared_ptr<Visitor> _visitor;
    struct GuestWatch;                // the polling of the account service (Options::account_url)
    std::shared_ptr<GuestWatch> _guest_watch;

    Options _options;
    quint16 _port = 0;
    QString _error;
    QList<QJsonObject> _received;
    QList<QUrl> _urls;
    QJsonArray _employees;
    QJsonArray _teams;
    QHash<QString, Work> _work;                  // by employee name
    QHash<QString, QHash<QString, QByteArray>> _images; // employee name → chat picture path → bytes
    QHash<QString, QJsonObject> _follow_ups;     // employee name → the question it asks after a reply
    QHash<QString, QString> _waiting_since;      // employee name → when its wait for the boss began
    QJsonArray _last_queue;                      // the wait queue as last pushed
    QJsonArray _handoffs;                        // every handoff record, oldest first
    int _next_handoff = 0;
    QHash<QString, QList<Handed>> _handed;       // employee name → handed work waiting, in order
    QHash<QString, QString> _receivers;          // handoff id → the employee who gets (or got) its work
    QHash<QString, QString> _after_boss;         // handoff id → who gets the work once the boss's task is done
    QJsonObject _seats;                          // {seats, zones}
    // Korean text → its English. Noted while answers are made, so it grows with what was said.
    mutable QHash<QString, QString> _english;
    // One engine's program on the home PC.
    struct Engine {
        bool installed = true;
        bool installing = false;
        bool signed_in = true;
        bool signing_in = false;  // a sign-in was started and has not ended
        bool code_sent = false;   // the paste-back flow got a code to check
        QString code;             // the device code of the running sign-in ("" in the paste-back flow)
        int run = 0;              // counts every start and end, so a late timer of an ended run does nothing
        int sessions = 0;         // sign-ins started, for their addresses
    };
    QHash<QString, Engine> _engines;
    // A chat picture of the fixtures: what it shows and its size; its bytes once drawn.
    struct Picture {
        QString draw; // "screen", "buttons" or "chart"
        int width = 0;
        int height = 0;
        mutable QByteArray bytes;
    };
    QHash<QString, QHash<QString, Picture>> _pictures; // employee name → chat picture path → picture
    QJsonArray _installed_tools;                      // {id, name, kind, hasHint, version} of the tools on the home PC
    QHash<QString, QHash<QString, bool>> _tools_on;   // employee name → switched-on tool id → its hint
    QHash<QString, QJsonArray> _servers;              // employee name → MCP server records
    QHash<QString, std::shared_ptr<McpLogin>> _mcp_logins; // by the state of its sign-in address
    QJsonArray _catalogue;                            // the store's items, both kinds, in order
    int _next_item = 0;
    QHash<QString, QJsonArray> _messenger; // employee name → messenger entries, oldest first
};
