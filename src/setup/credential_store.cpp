#include "setup/credential_store.h"

#include "core/failure.h"

#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {
QJsonObject ok(const QJsonObject& extra = {}) {
    QJsonObject out = extra;
    out.insert(u"ok"_s, true);
    return out;
}

QJsonObject failed(const QKeychain::Job* job) {
    const QString detail = job->errorString().trimmed();
    const QString text = CredentialStore::tr(CredentialStore::FAILED);
    return Failure::answer(detail.isEmpty() ? text : text + u": "_s + detail);
}

QJsonObject missing() {
    return Failure::answer(CredentialStore::tr(CredentialStore::NOT_FOUND), {{u"missing"_s, true}});
}

// Connects the job's end to `done`, guarded by `context` when one is given. The job frees itself.
void run_job(QKeychain::Job* job, const QString& key, QObject* context,
             std::function<void(QKeychain::Job*)> done) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    if (context) {
        QObject::connect(job, &QKeychain::Job::finished, context, std::move(done));
    } else {
        QObject::connect(job, &QKeychain::Job::finished, job, std::move(done));
    }
    job->start();
}
} // namespace

void CredentialStore::answer_later(QObject* context, const Callback& cb, const QJsonObject& answer) {
    if (!cb)
        return;
    QObject* target = context ? context : QCoreApplication::instance();
    if (!target)
        return;
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        target,
        [cb, answer, guard, guarded] {
            if (guarded && !guard)
                return;
            cb(answer);
        },
        Qt::QueuedConnection);
}

void CredentialStore::open_default(QObject* context,
                                   std::function<void(std::unique_ptr<CredentialStore> store)> cb) {
    KeychainStore::probe(context, [cb = std::move(cb)](bool available) {
        if (!cb)
            return;
        if (available)
            cb(std::make_unique<KeychainStore>());
        else
            cb(std::make_unique<MemoryStore>());
    });
}

// --- keychain ---------------------------------------------------------------------------------------------

void KeychainStore::read(const QString& key, QObject* context, Callback cb) {
    auto* job = new QKeychain::ReadPasswordJob(_service);
    run_job(job, key, context, [cb = std::move(cb)](QKeychain::Job* j) {
        if (!cb)
            return;
        if (j->error() == QKeychain::NoError)
            cb(ok({{u"value"_s, static_cast<QKeychain::ReadPasswordJob*>(j)->textData()}}));
        else if (j->error() == QKeychain::EntryNotFound)
            cb(missing());
        else
            cb(failed(j));
    });
}

void KeychainStore::write(const QString& key, const QString& value, QObject* context, Callback cb) {
    auto* job = new QKeychain::WritePasswordJob(_service);
    job->setTextData(value);
    run_job(job, key, context, [cb = std::move(cb)](QKeychain::Job* j) {
        if (!cb)
            return;
        cb(j->error() == QKeychain::NoError ? ok() : failed(j));
    });
}

void KeychainStore::remove(const QString& key, QObject* context, Callback cb) {
    auto* job = new QKeychain::DeletePasswordJob(_service);
    run_job(job, key, context, [cb = std::move(cb)](QKeychain::Job* j) {
        if (!cb)
            return;
        const bool done = j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound;
        cb(done ? ok() : failed(j));
    });
}

void KeychainStore::probe(QObject* context, std::function<void(bool available)> cb, const QString& service) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    run_job(job, u"keyring-probe"_s, context, [cb = std::move(cb)](QKeychain::Job* j) {
        if (cb)
            cb(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound);
    });
}

// --- memory -----------------------------------------------------------------------------------------------

void MemoryStore::read(const QString& key, QObject* context, Callback cb) {
    const auto it = _values.constFind(key);
    answer_later(context, cb, it == _values.cend() ? missing() : ok({{u"value"_s, it.value()}}));
}

void MemoryStore::write(const QString& key, const QString& value, QObject* context, Callback cb) {
    _values.insert(key, value);
    answer_later(context, cb, ok());
}

void MemoryStore::remove(const QString& key, QObject* context, Callback cb) {
    _values.remove(key);
    answer_later(context, cb, ok());
}
