// HomeStub: the floor's presence and chat. Every joined connection is one person on the floor; what one
// of them does (moves, calls an employee over, lets it go, says a line) reaches every other joined
// connection as an event. With Options::visitor_ms a simulated executive is on the floor as well.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include <QPointF>
#include <QTimer>
#include <QWebSocket>

#include <cmath>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {

// The longest chat line, after trimming.
constexpr int MAX_CHAT = 300;
// How many recent chat lines the floor keeps for those who join later.
constexpr int CHAT_KEPT = 20;

// The simulated executive's walk: points of the office room's walkways in world pixels (cells of 32,
// the lobby on the left), between the rows of desks.
const QList<QPointF> ROUTE = {{304, 208}, {464, 208}, {624, 208}, {624, 304}, {464, 304},
                              {304, 304}, {304, 112}, {464, 112}, {624, 112}, {464, 208}};
// How far it walks in one step, and how many steps it stands at each point.
constexpr double STEP_PX = 20.0;
constexpr int PAUSE_STEPS = 6;
// On every CALL_EVERY-th arrival it calls an employee over, and lets it go RELEASE_AFTER arrivals later;
// on every CHAT_EVERY-th arrival it says a line.
constexpr int CALL_EVERY = 3;
constexpr int RELEASE_AFTER = 2;
constexpr int CHAT_EVERY = 2;

QJsonObject event_of(const QString& name, QJsonObject fields)
{
    fields.insert(u"event"_s, name);
    return fields;
}

} // namespace

struct HomeStub::Visitor {
    QTimer timer;
    QJsonObject person;
    int target = 1;     // the index in ROUTE it walks to
    int pause = 0;      // steps it still stands
    int arrivals = 0;
    int lines = 0;      // chat lines said
    int calls = 0;      // employees called
    QString called;     // the employee it has called over; empty: none
    int called_at = 0;  // the arrival that called it
};

void HomeStub::_broadcast_joined(const QJsonObject& frame, const QWebSocket* except)
{
    _broadcast(frame, except, [](const Client& c) { return c.joined; });
}

void HomeStub::_leave_presence(Client& client)
{
    if (!client.joined)
        return;
    client.joined = false;
    const QString id = client.person.value(u"id"_s).toString();
    // Whom it had called goes back by itself in every app (the caller is gone); later joiners must not
    // hear of the call either.
    for (auto it = _called.begin(); it != _called.end();) {
        if (it.value() == id)
            it = _called.erase(it);
        else
            ++it;
    }
    _broadcast_joined(event_of(u"presence.leave"_s, {{u"id"_s, id}}), client.session.socket);
}

void HomeStub::_add_chat_line(const QJsonObject& line, const QWebSocket* except)
{
    _chat.append(line);
    while (_chat.size() > CHAT_KEPT)
        _chat.removeFirst();
    _broadcast_joined(event_of(u"chat"_s, line), except);
}

void HomeStub::_install_presence_handlers()
{
    _handlers.insert(u"presence.join"_s, [this](const QJsonObject& req, Session& session, QString*, QString*) {
        const std::shared_ptr<Client> client = _client_of(session.socket);
        if (!client)
            return QJsonObject();
        QJsonArray people;
        if (_visitor && !_visitor->person.isEmpty())
            people.append(_visitor->person);
        for (const auto& c : _clients) {
            if (c != client && c->joined)
                people.append(c->person);
        }
        if (!client->joined) {
            QString label = req.value(u"name"_s).toString().trimmed();
            if (label.isEmpty())
                label = session.me.value(u"name"_s).toString();
            if (label.isEmpty())
                label = u"boss"_s;
            client->person = QJsonObject{
                {u"id"_s, u"p%1"_s.arg(++_next_presence)},
                {u"label"_s, label},
                {u"role"_s, session.me.value(u"role"_s).toString(u"owner"_s)},
                {u"x"_s, 0.0},
                {u"y"_s, 0.0},
                {u"dir"_s, u"down"_s},
                {u"moving"_s, false},
                {u"seated"_s, false},
                {u"pose"_s, u"down"_s}};
            client->joined = true;
        }
        const QString me = client->person.value(u"id"_s).toString();
        _broadcast_joined(event_of(u"presence"_s, client->person), session.socket);
        QJsonObject called;
        for (auto it = _called.cbegin(); it != _called.cend(); ++it)
            called.insert(it.key(), it.value());
        QJsonArray chat;
        for (const QJsonValue& v : std::as_const(_chat)) {
            QJsonObject line = v.toObject();
            line.insert(u"mine"_s, line.value(u"id"_s).toString() == me);
            chat.append(line);
        }
        return QJsonObject{{u"me"_s, me}, {u"people"_s, people}, {u"called"_s, called}, {u"chat"_s, chat}};
    });
    _handlers.insert(u"presence.move"_s,
                     [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const std::shared_ptr<Client> client = _client_of(session.socket);
        if (!client || !client->joined) {
            // The app rejoins when a move fails with "join" in the error.
            return refused<QJsonObject>(error, code, u"not joined"_s, u"not_joined"_s);
        }
        // Only fields of the right type are taken; a bad one keeps the last good value.
        static const std::pair<QString, QJsonValue::Type> fields[] = {
            {u"x"_s, QJsonValue::Double},    {u"y"_s, QJsonValue::Double},
            {u"dir"_s, QJsonValue::String},  {u"pose"_s, QJsonValue::String},
            {u"moving"_s, QJsonValue::Bool}, {u"seated"_s, QJsonValue::Bool}};
        for (const auto& [key, kind] : fields) {
            if (req.value(key).type() == kind)
                client->person.insert(key, req.value(key));
        }
        _broadcast_joined(event_of(u"presence"_s, client->person), session.socket);
        return QJsonObject();
    });
    _handlers.insert(u"presence.leave"_s, [this](const QJsonObject&, Session& session, QString*, QString*) {
        if (const std::shared_ptr<Client> client = _client_of(session.socket))
            _leave_presence(*client);
        return QJsonObject();
    });

    // Calls and releases: `name` is an employee of the company; a release counts only for the caller.
    const auto joined_with_name = [this](const QJsonObject& req, const Session& session, QString* error,
                                         QString* code, QString* id, QString* name) {
        const std::shared_ptr<Client> client = _client_of(session.socket);
        if (!client || !client->joined) {
            refused(error, code, u"not joined"_s, u"not_joined"_s);
            return false;
        }
        *name = req.value(u"name"_s).toString();
        if (name->isEmpty() || _index_of(*name) < 0) {
            refused(error, code, u"unknown employee"_s);
            return false;
        }
        *id = client->person.value(u"id"_s).toString();
        return true;
    };
    _handlers.insert(u"presence.call"_s,
                     [this, joined_with_name](const QJsonObject& req, Session& session, QString* error, QString* code) {
        QString id;
        QString name;
        if (!joined_with_name(req, session, error, code, &id, &name))
            return QJsonObject();
        _called.insert(name, id);
        _broadcast_joined(event_of(u"employee.call"_s, {{u"name"_s, name}, {u"by"_s, id}}), session.socket);
        return QJsonObject();
    });
    _handlers.insert(u"presence.release"_s,
                     [this, joined_with_name](const QJsonObject& req, Session& session, QString* error, QString* code) {
        QString id;
        QString name;
        if (!joined_with_name(req, session, error, code, &id, &name))
            return QJsonObject();
        if (_called.value(name) == id) {
            _called.remove(name);
            _broadcast_joined(event_of(u"employee.release"_s, {{u"name"_s, name}}), session.socket);
        }
        return QJsonObject();
    });

    _handlers.insert(u"chat.say"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const std::shared_ptr<Client> client = _client_of(session.socket);
        if (!client || !client->joined)
            return refused<QJsonObject>(error, code, u"not joined"_s, u"not_joined"_s);
        const QJsonValue value = req.value(u"text"_s);
        const QString text = value.toString().trimmed();
        if (!value.isString() || text.isEmpty())
            return refused<QJsonObject>(error, code, u"text is empty"_s);
        if (text.size() > MAX_CHAT)
            return refused<QJsonObject>(error, code, u"text is longer than %1 characters"_s.arg(MAX_CHAT));
        const QJsonObject line{{u"id"_s, client->person.value(u"id"_s)},
                               {u"label"_s, client->person.value(u"label"_s)},
                               {u"text"_s, text}};
        _add_chat_line(line, session.socket);
        return line;
    });

    if (_options.visitor_ms > 0) {
        _visitor = std::make_shared<Visitor>();
        _visitor->timer.setInterval(_options.visitor_ms);
        connect(&_visitor->timer, &QTimer::timeout, this, &HomeStub::_visitor_step);
        _visitor->timer.start();
    }
}

void HomeStub::_visitor_step()
{
    Visitor& v = *_visitor;
    if (v.person.isEmpty()) {
        // It arrives at the first point of its walk.
        v.person = QJsonObject{{u"id"_s, u"v1"_s},
                               {u"label"_s, _say(u"임원 이과장"_s, u"Executive Lee"_s)},
                               {u"role"_s, u"executive"_s},
                               {u"x"_s, ROUTE.first().x()},
                               {u"y"_s, ROUTE.first().y()},
                               {u"dir"_s, u"down"_s},
                               {u"moving"_s, false},
                               {u"seated"_s, false},
                               {u"pose"_s, u"down"_s}};
        _broadcast_joined(event_of(u"presence"_s, v.person));
        return;
    }
    if (v.pause > 0) {
        --v.pause;
        return;
    }
    const QPointF at(v.person.value(u"x"_s).toDouble(), v.person.value(u"y"_s).toDouble());
    const QPointF to = ROUTE.at(v.target);
    const QPointF d = to - at;
    const double dist = std::hypot(d.x(), d.y());
    const bool arrived = dist <= STEP_PX;
    const QPointF next = arrived ? to : at + d * (STEP_PX / dist);
    if (std::abs(d.x()) >= std::abs(d.y()))
        v.person.insert(u"dir"_s, d.x() < 0 ? u"left"_s : u"right"_s);
    else
        v.person.insert(u"dir"_s, d.y() < 0 ? u"up"_s : u"down"_s);
    v.person.insert(u"x"_s, next.x());
    v.person.insert(u"y"_s, next.y());
    v.person.insert(u"moving"_s, !arrived);
    _broadcast_joined(event_of(u"presence"_s, v.person));
    if (!arrived)
        return;

    v.pause = PAUSE_STEPS;
    v.target = (v.target + 1) % ROUTE.size();
    ++v.arrivals;
    const QString id = v.person.value(u"id"_s).toString();
    if (!v.called.isEmpty() && v.arrivals - v.called_at >= RELEASE_AFTER) {
        if (_called.value(v.called) == id) {
            _called.remove(v.called);
            _broadcast_joined(event_of(u"employee.release"_s, {{u"name"_s, v.called}}));
        }
        v.called.clear();
    } else if (v.called.isEmpty() && v.arrivals % CALL_EVERY == 0) {
        // The next active employee nobody has called yet, in turn.
        for (qsizetype i = 0; i < _employees.size(); ++i) {
            const QJsonObject e = _employees.at((v.calls + i) % _employees.size()).toObject();
            const QString name = e.value(u"name"_s).toString();
            if (name.isEmpty() || e.value(u"fired"_s).toBool() || _called.contains(name))
                continue;
            v.calls += int(i) + 1;
            v.called = name;
            v.called_at = v.arrivals;
            _called.insert(name, id);
            _broadcast_joined(event_of(u"employee.call"_s, {{u"name"_s, name}, {u"by"_s, id}}));
            break;
        }
    }
    if (v.arrivals % CHAT_EVERY == 0) {
        static const QList<Said> LINES = {
            {u"안녕하세요, 잠깐 둘러보러 왔어요."_s, u"Hello, I just came by to look around."_s},
            {u"이번 주 일정은 괜찮은가요?"_s, u"Is this week's schedule all right?"_s},
            {u"보고서 잘 봤어요. 고생 많았어요."_s, u"I read the report. Nice work."_s},
            {u"회의는 오후 세 시에 할게요."_s, u"The meeting is at three this afternoon."_s},
            {u"커피 한잔하실 분?"_s, u"Anyone for a coffee?"_s},
        };
        const Said& said = LINES.at(v.lines++ % LINES.size());
        _add_chat_line(QJsonObject{{u"id"_s, id},
                                   {u"label"_s, v.person.value(u"label"_s)},
                                   {u"text"_s, _say(said.ko, said.en)}},
                       nullptr);
    }
}
