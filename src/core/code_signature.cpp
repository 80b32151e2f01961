/*
 * Hashes a downloaded file and checks an Ed25519 signature made over that hash. check_file drives
 * the path: sha256_hex reads the file, its result is compared with the record's digest, and only a
 * match goes on to verify_digest, which takes its key from trusted_key. A key placed by
 * set_trusted_key comes before the other sources. source_ok stands apart and judges only the URL.
 */
#include "core/code_signature.h"

#include <QHostAddress>
#include <QUrl>

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>

#ifndef QUORVEL_RELEASE_KEY
#define QUORVEL_RELEASE_KEY ""
#endif

namespace {

QByteArray key_from_hex(const QByteArray& hex) {
    // fromHex skips characters that are not hex digits, so the bytes are encoded again and
    // compared with the input; a stray character or a wrong length gives an empty key.
    const QByteArray raw = QByteArray::fromHex(hex.trimmed());
    return raw.size() == 32 && raw.toHex() == hex.trimmed().toLower() ? raw : QByteArray();
}

} // namespace

QString CodeSignature::sha256_hex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray CodeSignature::trusted_key() {
    if (_key_set)
        return _key;
#ifdef QUORVEL_DEBUG_BUILD
    const QByteArray env = qgetenv("OFFICE_RELEASE_KEY");
    if (!env.isEmpty())
        return key_from_hex(env);
#endif
    return key_from_hex(QByteArrayLiteral(QUORVEL_RELEASE_KEY));
}

void CodeSignature::set_trusted_key(const QByteArray& raw) {
    // The flag follows whether anything was given, the key whether its length fits: 31 bytes leave
    // an empty key that still overrides the built-in one, so verify_digest then refuses
    // everything.
    _key_set = !raw.isEmpty();
    _key = raw.size() == 32 ? raw : QByteArray();
}

bool CodeSignature::verify_digest(const QString& sha256_hex, const QString& sig_b64) {
    const QByteArray key = trusted_key();
    const QByteArray digest = QByteArray::fromHex(sha256_hex.toLatin1());
    const auto decoded = QByteArray::fromBase64Encoding(sig_b64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (key.size() != 32 || digest.size() != 32 || !decoded || decoded.decoded.size() != 64)
        return false;
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char*>(key.constData()), 32);
    if (!pkey)
        return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = false;
    // Ed25519 does its own hashing, so no digest type is named and the message goes in with a
    // single call.
    if (ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1)
        ok = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(decoded.decoded.constData()), 64,
                              reinterpret_cast<const unsigned char*>(digest.constData()), 32) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}

CodeSignature::Result CodeSignature::check_file(const QString& path, const QString& sha256, const QString& sig_b64) {
    const QString actual = sha256_hex(path);
    // An empty file still hashes to 64 digits, so an empty string here can only mean a failed
    // read.
    if (actual.isEmpty())
        return Result::Unreadable;
    if (actual != sha256.trimmed().toLower())
        return Result::BadHash;
    return verify_digest(actual, sig_b64) ? Result::Ok : Result::BadSignature;
}

bool CodeSignature::source_ok(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
#ifdef QUORVEL_DEBUG_BUILD
    if (url.scheme() == QLatin1String("http"))
        return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
#endif
    return false;
}
