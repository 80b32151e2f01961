#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class QHttpServerRequest;
class QTcpSocket;
class QTimer;

// The stand-in account service: the company with its floors, the boss's memberships in other companies,
// invites, and visits (knocks at the door, guests, the boss's own visit elsewhere), as JSON over HTTP on
// loopback, seeded from stubs/fixtures/account/. Every call needs "Authorization: Bearer <token>".
// Tests script it per method and path: delay, fail with an error code, answer a raw status and body, or
// never answer; every request is recorded.
//
// Paths (all answers are JSON objects; failures are {"error": code} with the codes the app knows):
//   GET    /floors                    the floors document
//   PATCH  /floors/<id>  {name?, order?}  rename or move (order: the new 1-based place); the document
//   DELETE /floors/<id>               removal; the document
//   GET    /memberships               {memberships}
//   PATCH  /company      {name}       {name, named, address}
//   PATCH  /me           {boss_name}  {boss_name}
//   DELETE /me           {confirm: true}  {deleted: true}; the token is refused from then on
//   GET    /invites                   {invites}: this company's codes not yet used nor past their time
//   POST   /invites {floor_teams, perms}  a new single-use code (id, code, url, expires_at, floor_teams,
//                                     perms); joining by it grants those floor teams and permissions
//   DELETE /invites/<id>              the code is withdrawn; {invites} left
//   POST   /invites/accept {code}     {membership}
//   GET    /members                   {members}: this company's executives
//   PATCH  /members/<id> {floor_teams} or {perms}   {members} after the change
//   DELETE /members/<id>              dismissal; {members} left
//   GET    /blocks                    {blocks}: {account, name, company} of the people blocked from knocking
//   DELETE /blocks/<account>          unblocking; {blocks} left
//   GET    /visits[?id=<my visit>]    the visits document {visit, knocks, guests}
//   POST   /visits       {address}    knock at another company; the visits document
//   POST   /visits/<id>/answer {accept}  let a knocking boss in or refuse; the visits document
//   DELETE /visits/<id>               leave my visit or send a guest away; the visits document
//   POST   /visits/<id>/block {}      block a knocking boss or a guest; the visits document
//   POST   /visits/<id>/report {reason}  {reported: true}
// Invites, executives and floors are the owner's to manage: an executive's key (Options::exec_tokens)
// reads the floors and memberships only, and every other call of his is refused with `owner_only`.
// A home PC of a directory company (Options::host_tokens) may ask GET /visits only: {visit: null, knocks,
// guests, members} of that company: the boss's own visit there, and the boss as its executive ({account,
// name, teams, perms}) once he joined it.
class AccountStub : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1"); // loopback only
        quint16 port = 0;                           // 0 picks a free port
        QString token = QStringLiteral("demo-account-token");
        QString fixtures_dir; // empty: the built-in stubs/fixtures folder
        // Every this many milliseconds the owner of the directory company `knocker` knocks at this
        // company's door, unless a knock of his still waits, he is inside or he was blocked; 0 or less:
        // nobody knocks by himself.
        int knock_every_ms = 0;
        QString knocker;
        // Keys of other companies' home PCs: key -> directory company id. Such a caller may only ask
        // GET /visits and is answered as that company's host: the boss's own visit there, as a knock or
        // a guest.
        QHash<QString, QString> host_tokens;
        // Keys of this company's executives: key -> the executive's member id.
        QHash<QString, QString> exec_tokens;
        // How long a new invite code stays valid.
        qint64 invite_life_s = 7 * 24 * 60 * 60;
    };

    // One request as it arrived.
    struct Request {
        QByteArray method; // "GET", "PATCH", ...
        QString path;      // as sent, still percent-encoded, without the query
        QString query;     // without the "?"
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The first header of that name (compared without regard to case); empty when none.
        [[nodiscard]] QByteArray header(const QByteArray& name) const;
        // The body as a JSON object; empty when it is not one.
        [[nodiscard]] QJsonObject json() const;
    };

    // Larger bodies are refused with 413.
    static constexpr qsizetype MAX_BODY_BYTES = 1024 * 1024;
    // The most guests inside the company at once.
    static constexpr int MAX_GUESTS = 3;
    // The most codes of this company open at once.
    static constexpr int MAX_OPEN_INVITES = 10;
    // The permissions an invite or an executive may hold.
    static const QStringList PERMS;

    explicit AccountStub(Options options, QObject* parent = nullptr);
    ~AccountStub() override;

    // Starts listening; false (with errorString()) for a host that is not loopback, a broken fixture or an
    // address that cannot be bound.
    [[nodiscard]] bool listen();
    [[nodiscard]] QString errorString() const { return _error; }
    [[nodiscard]] QString host() const { return _options.host; }
    [[nodiscard]] quint16 port() const { return _port; }
    [[nodiscard]] QString token() const { return _options.token; }
    // http://host:port, the value for OFFICE_ACCOUNT_URL.
    [[nodiscard]] QString url() const;

    // --- scripting for tests: `method` empty means every method; `path` without the query ----------
    // Answer only after `ms` milliseconds (the state changes at once).
    void set_delay(const QByteArray& method, const QString& path, int ms);
    // Answer with this status and {"error": error} instead of doing the call.
    void set_failure(const QByteArray& method, const QString& path, const QString& error, int status = 400);
    // Answer exactly this status and body (sent as application/json) instead of doing the call.
    void set_raw(const QByteArray& method, const QString& path, int status, const QByteArray& body);
    // Never answer (the connection stays open until the client gives up).
    void set_drop(const QByteArray& method, const QString& path, bool drop = true);
    // Forget every delay, failure, raw answer and drop.
    void clear_script();

    // Every request received, in order (also refused ones).
    [[nodiscard]] QList<Request> received() const { return _received; }
    // "METHOD path" of every request received, in order.
    [[nodiscard]] QStringList received_calls() const;
    void clear_received() { _received.clear(); }

    // --- the state, for tests ----------------------------------------------------------------------
    // The floors document as GET /floors answers it.
    [[nodiscard]] QJsonObject floors_document() const;
    [[nodiscard]] QJsonArray memberships() const { return _memberships; }
    // The visits document as GET /visits answers it (without the poll's own-visit id).
    [[nodiscard]] QJsonObject visits_document() const;
    // Accounts blocked by the host, and reports made ({id, reason, account}).
    [[nodiscard]] QStringList blocks() const { return _blocks; }
    [[nodiscard]] QJsonArray reports() const { return _reports; }
    // This company's executives, and its invite records (used and withdrawn ones included).
    [[nodiscard]] QJsonArray members() const { return _members; }
    [[nodiscard]] QJsonArray own_invites() const;
    // Moves the expiry of the invite with this code (tests make a code run out); false without one.
    bool set_invite_expiry(const QString& code, const QDateTime& at);
    // Puts a knock at the company's door, as another boss would; returns its id.
    QString add_knock(const QString& guest_name, const QString& guest_company, const QString& guest_account);
    // Ends or opens my own visit from the host's side ("in", "no", "gone", "expired"); false without one.
    bool set_my_visit_status(const QString& status);

signals:
    // After a request was recorded, before it is answered.
    void request_received(const QByteArray& method, const QString& path);

private:
    class Server;
    friend class Server;

    struct Scripted {
        int delay_ms = 0;
        bool drop = false;
        bool has_answer = false;
        int status = 0;
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QByteArray body; // JSON text
    };

    [[nodiscard]] QString _load_fixtures();
    void _handle(const QHttpServerRequest& request, QTcpSocket* socket);
    [[nodiscard]] Answer _route(const Request& req, const QStringList& segments);
    [[nodiscard]] Scripted _script_for(const QByteArray& method, const QString& path) const;
    Scripted& _script_entry(const QByteArray& method, const QString& path);

    // The calls.
    Answer _patch_floor(const QString& id, const QJsonObject& body);
    Answer _delete_floor(const QString& id);
    Answer _patch_company(const QJsonObject& body);
    Answer _patch_me(const QJsonObject& body);
    Answer _delete_me(const QJsonObject& body);
    Answer _accept_invite(const QJsonObject& body);
    Answer _get_visits(const QString& query);
    Answer _knock(const QJsonObject& body);
    Answer _answer_knock(const QString& id, const QJsonObject& body);
    Answer _end_visit(const QString& id);
    Answer _block(const QString& id);
    Answer _report(const QString& id, const QJsonObject& body);
    // Invites, executives and blocks of this company (account_stub_execs.cpp).
    Answer _route_execs(const Request& req, const QStringList& segments, const QJsonObject& body, bool* routed);
    Answer _create_invite(const QJsonObject& body);
    Answer _open_invites();
    Answer _cancel_invite(const QString& id);
    Answer _members_answer() const;
    Answer _patch_member(const QString& id, const QJsonObject& body);
    Answer _dismiss_member(const QString& id);
    Answer _blocks_answer() const;
    Answer _unblock(const QString& account);
    // Checks a {floor id: [team names]} value against this company's floors; an error code or empty.
    [[nodiscard]] QString _check_floor_teams(const QJsonValue& v) const;
    [[nodiscard]] static QString _check_perms(const QJsonValue& v);
    // Remembers who was blocked, for the block list.
    void _add_block(const QString& account, const QString& name, const QString& company);

    [[nodiscard]] QJsonObject _company_record() const;
    // The visits document of a directory company as its host sees it.
    [[nodiscard]] QJsonObject _hosted_document(const QString& company_id) const;
    // One step of the simulated knocking boss.
    void _knocker_step();

    // The index in _visits of the host-side visit (a knock or a guest) with this id, -1 when none.
    [[nodiscard]] int _visit_index(const QString& id) const;
    // Knocks and visits past their time become expired.
    void _expire(const QDateTime& now);

    std::unique_ptr<Server> _server;
    Options _options;
    QTimer* _knocker_timer = nullptr;
    quint16 _port = 0;
    QString _error;
    QString _fixture_error;

    // The company and the boss.
    QJsonObject _company; // id, name, named, address
    QString _account;     // the boss's account id, guest_account when he knocks elsewhere
    QString _boss_name;
    bool _names = false; // the service knows boss and company names (the document carries boss_name)
    int _max_floors = 10;
    QJsonArray _floors;
    QJsonArray _memberships;
    bool _deleted = false; // DELETE /me happened: the token is no longer valid
    // Other companies (id, name, owner_name, address, open, busy, full, auto_answer, floors).
    QJsonArray _directory;
    QJsonArray _invites; // code, company, perms, floor_teams, used, expired
    // Visits at my company's door or inside it (knocks and guests, also ended ones).
    QJsonArray _visits;
    // My own visit elsewhere, also after it ended; empty when never.
    QJsonObject _mine;
    int _mine_polls = 0; // polls since my knock began (for the directory's auto_answer)
    QStringList _blocks;
    QHash<QString, QJsonObject> _block_records; // account -> {account, name, company}
    QJsonArray _members; // id, name, email, created_at, floor_teams, perms
    QJsonArray _reports;
    int _next_id = 1;

    QHash<QString, Scripted> _script; // "METHOD path" or " path"
    QList<Request> _received;
};
