#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Secrets by key (the direct-mode access key), kept out of every settings file.
//
// Every operation is asynchronous and answers exactly once through its callback, always after the call
// has returned (never from inside it) and only while `context` lives; a null context answers as long
// as the application runs. Answers:
//   read:   {ok: true, value: <secret>}; {ok: false, missing: true, error} when nothing is stored
//           under the key; {ok: false, error} when the store failed;
//   write:  {ok: true} or {ok: false, error};
//   remove: {ok: true}, also when nothing was stored; or {ok: false, error}.
// Callers keep no secret they did not ask for, and never log one.
class CredentialStore {
    Q_DECLARE_TR_FUNCTIONS(CredentialStore)

public:
    using Callback = std::function<void(const QJsonObject& answer)>;

    // The service name under which the app's secrets are filed.
    static inline const QString SERVICE = QStringLiteral("quorvel");
    // The entry of the direct-mode access key.
    static inline const QString BRIDGE_TOKEN_KEY = QStringLiteral("bridge-token");

    static constexpr const char* NOT_FOUND = QT_TRANSLATE_NOOP("CredentialStore", "저장된 값이 없습니다");
    static constexpr const char* FAILED = QT_TRANSLATE_NOOP("CredentialStore", "보안 저장소를 쓰지 못했습니다");

    virtual ~CredentialStore() = default;

    virtual void read(const QString& key, QObject* context, Callback cb) = 0;
    virtual void write(const QString& key, const QString& value, QObject* context, Callback cb = {}) = 0;
    virtual void remove(const QString& key, QObject* context, Callback cb = {}) = 0;
    // Whether secrets outlive the app (a real keyring) or only this run (memory).
    [[nodiscard]] virtual bool persistent() const = 0;

    // The platform keyring when one answers, else a MemoryStore; `cb` gets it once the keyring has been
    // asked (see KeychainStore::probe).
    static void open_default(QObject* context, std::function<void(std::unique_ptr<CredentialStore> store)> cb);

protected:
    // Calls cb(answer) from the event loop, guarded by context.
    static void answer_later(QObject* context, const Callback& cb, const QJsonObject& answer);
};

// The platform's keyring (macOS Keychain, Windows Credential Manager, the Secret Service or KWallet on
// Linux). Never falls back to a plain-text file.
class KeychainStore : public CredentialStore {
public:
    explicit KeychainStore(QString service = SERVICE) : _service(std::move(service)) {}

    void read(const QString& key, QObject* context, Callback cb) override;
    void write(const QString& key, const QString& value, QObject* context, Callback cb = {}) override;
    void remove(const QString& key, QObject* context, Callback cb = {}) override;
    [[nodiscard]] bool persistent() const override { return true; }

    // Whether a keyring answers on this machine: a read of an entry that does not exist either finds
    // nothing (a keyring is there) or fails for want of one. `cb` gets the outcome once, guarded by context.
    static void probe(QObject* context, std::function<void(bool available)> cb, const QString& service = SERVICE);

private:
    QString _service;
};

// Secrets held in memory for this run only: the store of tests and of machines without a keyring.
class MemoryStore : public CredentialStore {
public:
    void read(const QString& key, QObject* context, Callback cb) override;
    void write(const QString& key, const QString& value, QObject* context, Callback cb = {}) override;
    void remove(const QString& key, QObject* context, Callback cb = {}) override;
    [[nodiscard]] bool persistent() const override { return false; }

    // Tests: what is stored right now, without a round trip.
    [[nodiscard]] bool contains(const QString& key) const { return _values.contains(key); }
    [[nodiscard]] qsizetype size() const { return _values.size(); }

private:
    QHash<QString, QString> _values;
};
