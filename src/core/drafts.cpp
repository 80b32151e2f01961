#include "core/drafts.h"

#include "core/app_log.h"
#include "core/floor_data.h"
#include "core/text_hash.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>

namespace {
using Dict = std::shared_ptr<QJsonObject>;

const QString DRAFTS_FILE = QStringLiteral("drafts.json");
const QString TAG = QStringLiteral("drafts");
constexpr int MAX_BROKEN_COPIES = 100;

struct Pending {
    Dict drafts;    // the dictionary the floor's changes go to, shared with the loaded state
    quint64 ticket; // tells a late timer of an already flushed save from the current one
};

struct State {
    Dict drafts = std::make_shared<QJsonObject>();
    std::optional<int> generation;      // the FloorData generation the drafts belong to
    QString path;                       // that floor's drafts.json
    std::map<QString, Pending> pending; // by file path
    QSet<QString> blocked;              // files that held something unreadable and could not be moved aside
    quint64 next_ticket = 0;
    Drafts::Timer timer;
};

State& state() {
    static State s;
    return s;
}

bool erases(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined())
        return true;
    if (v.isString())
        return v.toString().trimmed().isEmpty();
    if (v.isObject())
        return v.toObject().isEmpty();
    return false;
}

void start_timer(int ms, std::function<void()> fire) {
    State& s = state();
    if (s.timer)
        s.timer(ms, std::move(fire));
    else
        QTimer::singleShot(ms, QCoreApplication::instance(), std::move(fire));
}

// Moves an unusable drafts file out of the way, so that the next save does not destroy what it holds.
// When that fails, the file is left alone and never written in this run.
void set_aside(const QString& path) {
    QFile file(path);
    for (int n = 0; n < MAX_BROKEN_COPIES; ++n) {
        const QString kept = path + QStringLiteral(".broken") + (n ? u'.' + QString::number(n) : QString());
        if (QFileInfo::exists(kept))
            continue;
        if (file.rename(kept)) {
            AppLog::warn(TAG, QStringLiteral("초안 파일을 읽지 못해 옆에 둠"),
                         {{QStringLiteral("file"), path}, {QStringLiteral("kept_as"), kept}});
            return;
        }
        break;
    }
    state().blocked.insert(path);
    AppLog::warn(TAG, QStringLiteral("초안 파일을 읽지도 옮기지도 못함"),
                 {{QStringLiteral("file"), path}, {QStringLiteral("result"), file.errorString()}});
}

// The drafts in a floor's file: empty when there is no file or an empty one; an unusable file is set aside.
QJsonObject read_drafts(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            if (data.trimmed().isEmpty())
                return {};
            QJsonParseError err;
            const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
            if (err.error == QJsonParseError::NoError && doc.isObject())
                return doc.object();
        }
        file.close();
    }
    set_aside(path);
    return {};
}
} // namespace

void Drafts::_load() {
    State& s = state();
    if (s.generation == FloorData::generation())
        return;
    s.generation = FloorData::generation();
    s.path = FloorData::path(DRAFTS_FILE);
    // A pending save of this very file holds the newest content; the file on disk is older.
    if (const auto it = s.pending.find(s.path); it != s.pending.end()) {
        s.drafts = it->second.drafts;
        return;
    }
    s.drafts = std::make_shared<QJsonObject>(read_drafts(s.path));
}

QJsonValue Drafts::get_value(const QString& key, const QJsonValue& fallback) {
    _load();
    const QJsonObject& d = *state().drafts;
    const auto it = d.constFind(key);
    return it == d.constEnd() ? fallback : it.value();
}

void Drafts::set_value(const QString& key, const QJsonValue& value) {
    _load();
    QJsonObject& d = *state().drafts;
    if (erases(value)) {
        if (!d.contains(key))
            return;
        d.remove(key);
    } else {
        d.insert(key, value);
    }
    _schedule_save();
}

void Drafts::_schedule_save() {
    State& s = state();
    if (s.pending.count(s.path))
        return; // the pending save writes this dictionary, so it carries the change too
    const QString path = s.path;
    const quint64 ticket = ++s.next_ticket;
    s.pending[path] = Pending{s.drafts, ticket};
    start_timer(SAVE_DELAY_MS, [path, ticket] {
        const auto it = state().pending.find(path);
        if (it != state().pending.end() && it->second.ticket == ticket)
            _write(path);
    });
}

void Drafts::_write(const QString& path) {
    State& s = state();
    const auto it = s.pending.find(path);
    if (it == s.pending.end())
        return;
    const Dict drafts = it->second.drafts;
    s.pending.erase(it);
    if (s.blocked.contains(path))
        return;
    // A file that cannot be written whole is left as it was: the drafts stay in memory and the next
    // change tries again. A short write (a full disk) is no success either.
    QSaveFile file(path);
    const QByteArray data = QJsonDocument(*drafts).toJson(QJsonDocument::Compact);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved && file.write(data) != data.size()) {
        file.cancelWriting();
        saved = false;
    }
    if (saved)
        saved = file.commit();
    if (!saved) {
        AppLog::warn(TAG, QStringLiteral("초안을 저장하지 못함"),
                     {{QStringLiteral("file"), path}, {QStringLiteral("result"), file.errorString()}});
    }
}

void Drafts::flush() {
    while (!state().pending.empty()) {
        const QString path = state().pending.begin()->first; // a copy: _write erases the entry
        _write(path);
    }
}

QString Drafts::question_key(const QString& employee, const QJsonObject& question) {
    const QString json = QString::fromUtf8(QJsonDocument(question).toJson(QJsonDocument::Compact));
    return QStringLiteral("q:") + employee + u':' + QString::number(TextHash::fnv1a(json));
}

void Drafts::set_timer(Timer timer) { state().timer = std::move(timer); }
