#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// The check every downloaded program passes before it is unpacked, installed or started: its SHA-256
// must be the one its record names (a transfer check), and an Ed25519 signature over that SHA-256 must
// verify against the release key built into the app.
//
// The release key is a build setting (QUORVEL_RELEASE_KEY, 64 hexadecimal digits of the raw public key).
// A debug build also takes OFFICE_RELEASE_KEY from the environment, so that the stand-ins can sign with
// a key of their own; tests set the key directly. Without a key nothing verifies.
class CodeSignature {
public:
    enum class Result { Ok, Unreadable, BadHash, BadSignature };

    // The lower-case hexadecimal SHA-256 of a file; empty when it cannot be read.
    [[nodiscard]] static QString sha256_hex(const QString& path);

    // Whether `sig_b64` (base64 of 64 bytes) is the release key's signature over the raw SHA-256 whose
    // hexadecimal form is `sha256_hex`.
    [[nodiscard]] static bool verify_digest(const QString& sha256_hex, const QString& sig_b64);

    // Whether a program may be downloaded from `url` at all: https without user information (a debug
    // build also takes plain http from this computer, where the stand-in release service runs).
    [[nodiscard]] static bool source_ok(const QUrl& url);

    // The whole check of a downloaded file against its record's `sha256` and `sig`.
    [[nodiscard]] static Result check_file(const QString& path, const QString& sha256, const QString& sig_b64);

    // The raw 32-byte release key in use; empty when none is set.
    [[nodiscard]] static QByteArray trusted_key();
    // Tests (and the debug build's environment) put a key in place; an empty one removes it.
    static void set_trusted_key(const QByteArray& raw);

private:
    static inline bool _key_set = false;
    static inline QByteArray _key;
};
