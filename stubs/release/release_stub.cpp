/*
 * Runs a small loopback HTTP server that hands out release files and signs them with Ed25519 keys
 * made for this instance. The archive builders produce bytes, add_file() hashes, signs and stores
 * them under a path, and the returned JSON tells a client where to fetch them and what to check.
 * Incoming requests go from _on_connection() to _on_ready(), which picks out the path, and then to
 * _answer(), or into a waiting list if the path is held. All of this works on the same path-keyed
 * tables, so a test can change what a path answers between requests. URLs contain the bound port,
 * so files have to be added after listen() has succeeded.
 */
#include "release/release_stub.h"
#include "common/stub_common.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <openssl/evp.h>

using namespace Qt::StringLiterals;

namespace {

EVP_PKEY* new_key() {
    return EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

// Returns the 64-byte Ed25519 signature, or an empty array when any OpenSSL step fails. The digest
// argument stays null because Ed25519 does its own hashing and OpenSSL refuses a separate digest
// for it.
QByteArray sign_with(EVP_PKEY* key, const QByteArray& message) {
    QByteArray sig(64, '\0');
    size_t len = 64;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                                   reinterpret_cast<const unsigned char*>(message.constData()),
                                   size_t(message.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? sig.left(int(len)) : QByteArray();
}

QByteArray gzip(const QByteArray& data) {
    QProcess p;
    // With -n gzip stores no name or time, so the header does not change from run to run.
    p.start(u"/usr/bin/gzip"_s, {u"-c"_s, u"-n"_s});
    if (!p.waitForStarted())
        return {};
    p.write(data);
    // gzip reads until end of input, so without closing the channel it would never finish and the
    // wait below would time out.
    p.closeWriteChannel();
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// One ustar header block.
QByteArray tar_header(const QByteArray& name, qint64 size, char type, const QByteArray& link) {
    // The block starts as all zeros, and put() copies at most the field's width, so a shorter
    // value is ended by the zeros already there.
    QByteArray h(512, '\0');
    auto put = [&h](int at, const QByteArray& v, int width) {
        for (int i = 0; i < qMin(int(v.size()), width); ++i)
            h[at + i] = v[i];
    };
    put(0, name, 100);
    put(100, "0000644", 8);
    put(108, "0000000", 8);
    put(116, "0000000", 8);
    // Sizes are octal text: 700 bytes becomes "1274", padded to "00000001274", and the twelfth
    // byte stays zero as the terminator.
    put(124, QByteArray::number(size, 8).rightJustified(11, '0'), 12);
    put(136, "00000000000", 12);
    h[156] = type;
    put(157, link, 100);
    put(257, "ustar", 6);
    put(263, "00", 2);
    // The checksum is defined over the header with its own field read as eight spaces, so the
    // spaces must be in place before summing. A sum of 5000 is then stored as "011610", a zero
    // byte and a space. Six octal digits are enough, as 512 bytes add up to at most 130560.
    for (int i = 148; i < 156; ++i)
        h[i] = ' ';
    unsigned sum = 0;
    for (char c : h)
        sum += static_cast<unsigned char>(c);
    put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray(1, '\0') + " ", 8);
    return h;
}

// A minimal empty zip archive (the end record only): enough for files that are never unpacked here.
QByteArray empty_zip(const QByteArray& comment) {
    // The record is 22 bytes plus the comment: signature, 16 zero bytes for the counts and
    // offsets, then the comment length with its low byte first. A 300-byte comment gives 0x2c
    // 0x01. Different comments give files with different hashes.
    QByteArray z("PK\x05\x06", 4);
    z += QByteArray(16, '\0');
    z += char(comment.size() & 0xff);
    z += char((comment.size() >> 8) & 0xff);
    return z + comment;
}

} // namespace

// Owns both key pairs. EVP_PKEY_free() accepts null, so a key that could not be made needs no
// special case here.
struct ReleaseStub::Keys {
    EVP_PKEY* release = nullptr;
    EVP_PKEY* other = nullptr;
    ~Keys() {
        EVP_PKEY_free(release);
        EVP_PKEY_free(other);
    }
};

ReleaseStub::ReleaseStub(Options options, QObject* parent)
    : QObject(parent), _options(std::move(options)), _keys(std::make_unique<Keys>()) {
    // A constructor cannot report failure, so a null key is left for listen() to turn into an
    // error.
    _keys->release = new_key();
    _keys->other = new_key();
    connect(&_server, &QTcpServer::newConnection, this, &ReleaseStub::_on_connection);
}

// The sockets still open are the server's children and would go with it, after the buffer table they
// drop themselves from; they go first.
ReleaseStub::~ReleaseStub() {
    qDeleteAll(_server.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
}

bool ReleaseStub::listen() {
    // Whatever is wrong with the host, the refusal says the same.
    QHostAddress address;
    QString not_address;
    if (!StubCommon::listen_address(_options.host, &address, &not_address) || !address.isLoopback()) {
        _error = u"the release stand-in listens on loopback only"_s;
        return false;
    }
    if (!_keys->release || !_keys->other) {
        _error = u"no Ed25519 key could be made"_s;
        return false;
    }
    if (!_server.listen(address, _options.port)) {
        _error = _server.errorString();
        return false;
    }
    // This comes after the bind because the file URLs contain the port, and with port 0 the system
    // picks it during listen().
    if (!_options.demo_version.isEmpty()) {
        const QJsonObject status = make_app_release(_options.demo_version);
        if (!_options.out_dir.isEmpty()) {
            QDir().mkpath(_options.out_dir);
            QFile update(_options.out_dir + u"/update.json"_s);
            QFile key(_options.out_dir + u"/key.hex"_s);
            if (!update.open(QIODevice::WriteOnly) || !key.open(QIODevice::WriteOnly)) {
                _error = u"cannot write to "_s + _options.out_dir;
                return false;
            }
            update.write(QJsonDocument(status).toJson());
            key.write(public_key().toHex() + '\n');
        }
    }
    return true;
}

QString ReleaseStub::base() const {
    return u"http://127.0.0.1:%1"_s.arg(port());
}

QByteArray ReleaseStub::public_key() const {
    QByteArray raw(32, '\0');
    size_t len = 32;
    if (EVP_PKEY_get_raw_public_key(_keys->release, reinterpret_cast<unsigned char*>(raw.data()), &len) != 1)
        return {};
    return raw;
}

// What gets signed is the 32 raw bytes of the SHA-256 digest, not the file itself, so a verifier
// hashes the download first and checks the signature against that. With with_other_key the result
// is well formed but does not verify against public_key(). A failed signing gives an empty string.
QString ReleaseStub::sign(const QByteArray& bytes, bool with_other_key) const {
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return QString::fromLatin1(sign_with(with_other_key ? _keys->other : _keys->release, digest).toBase64());
}

QJsonObject ReleaseStub::add_file(const QString& name, const QByteArray& bytes) {
    const QString path = u"/files/"_s + name;
    // The file can be fetched as soon as this returns. Adding the same name again replaces the
    // earlier bytes.
    set_raw(path, bytes);
    return {{u"url"_s, QString(base() + path)},
            {u"sha256"_s, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
            {u"size"_s, qint64(bytes.size())},
            {u"sig"_s, sign(bytes)}};
}

void ReleaseStub::set_json(const QString& path, const QJsonObject& body) {
    set_raw(path, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json");
}

void ReleaseStub::set_raw(const QString& path, const QByteArray& body, const QByteArray& type) {
    _served.insert(path, Served{body, type});
}

void ReleaseStub::set_status(const QString& path, int status) {
    // Zero or less removes the override, and the path goes back to its stored body.
    if (status > 0)
        _status.insert(path, status);
    else
        _status.remove(path);
}

void ReleaseStub::set_redirect(const QString& path, const QString& location) {
    _redirects.insert(path, location);
}

void ReleaseStub::hold(const QString& path) {
    _held.insert(path);
}

void ReleaseStub::release(const QString& path) {
    // The hold is lifted before the waiting sockets are answered, so later requests go straight
    // through. take() empties the list, which means no socket is answered twice; clients that have
    // gone since show up as null pointers.
    _held.remove(path);
    const auto sockets = _waiting.take(path);
    for (const QPointer<QTcpSocket>& s : sockets)
        if (s)
            _answer(s, path);
}

int ReleaseStub::waiting(const QString& path) const {
    return int(_waiting.value(path).size());
}

void ReleaseStub::_on_connection() {
    while (QTcpSocket* socket = _server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _on_ready(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The pointer serves purely as a table key here, since the socket is already being
        // destroyed.
        connect(socket, &QObject::destroyed, this, [this, socket] { _buffers.remove(socket); });
    }
}

void ReleaseStub::_on_ready(QTcpSocket* socket) {
    QByteArray& buffer = _buffers[socket];
    buffer += socket->readAll();
    // A request may arrive in several pieces, so nothing happens until the blank line that ends
    // the headers. More than 16384 bytes without one closes the connection.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer.size() > 16384)
            socket->disconnectFromHost();
        return;
    }
    const QList<QByteArray> request = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    // Each connection gets one request. Without this, further bytes on a held socket could be
    // taken for a second request and queue it twice.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    // The method is ignored and the query dropped: "GET /a?x=1 HTTP/1.1" gives "/a". Table keys
    // therefore need the leading slash.
    const QString path = request.size() >= 2 ? QUrl(QString::fromLatin1(request[1])).path() : QString();
    // Held and unknown paths are counted too.
    _hits[path] += 1;
    if (_held.contains(path)) {
        _waiting[path].append(socket);
        return;
    }
    _answer(socket, path);
}

void ReleaseStub::_answer(QTcpSocket* socket, const QString& path) {
    int status = 200;
    QByteArray body;
    QByteArray type = "text/plain";
    QByteArray extra;
    // The order decides which setting wins: a redirect, then a forced status, then the stored
    // body, then 404.
    if (_redirects.contains(path)) {
        status = 302;
        extra = "Location: " + _redirects.value(path).toUtf8() + "\r\n";
    } else if (_status.contains(path)) {
        status = _status.value(path);
        body = "status " + QByteArray::number(status);
    } else if (_served.contains(path)) {
        body = _served.value(path).body;
        type = _served.value(path).type;
    } else {
        status = 404;
        body = "not found";
    }
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type +
                            "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra +
                            "Connection: close\r\n\r\n";
    socket->write(head + body);
    // Qt closes the connection after the pending bytes have been written, so the body is not cut
    // short.
    socket->disconnectFromHost();
}

QByteArray ReleaseStub::make_tar_gz(const QMap<QString, QByteArray>& files, const QMap<QString, int>& modes,
                                    const QMap<QString, QString>& links) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    QStringList top;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = dir.filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            return {};
        f.close();
        // Files not listed in modes get 0644. Permissions are set explicitly so that the umask has
        // no say: 0755 gives the owner all three bits, and group and others read and execute.
        const int mode = modes.value(it.key(), 0644);
        QFile::Permissions perms;
        if (mode & 0400) perms |= QFile::ReadOwner | QFile::ReadUser;
        if (mode & 0200) perms |= QFile::WriteOwner | QFile::WriteUser;
        if (mode & 0100) perms |= QFile::ExeOwner | QFile::ExeUser;
        if (mode & 0040) perms |= QFile::ReadGroup;
        if (mode & 0010) perms |= QFile::ExeGroup;
        if (mode & 0004) perms |= QFile::ReadOther;
        if (mode & 0001) perms |= QFile::ExeOther;
        f.setPermissions(perms);
    }
    // The key is the link's name and the value its target. No folders are created here, so a link
    // in a subfolder needs a file in that same folder.
    for (auto it = links.begin(); it != links.end(); ++it)
        if (!QFile::link(it.value(), dir.filePath(it.key())))
            return {};
    // On Unix, QDir::System is what makes links with a missing target appear in the list.
    for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        top << name;
    const QString out = dir.filePath(u".out.tar.gz"_s);
    top.removeAll(u".out.tar.gz"_s);
    QProcess tar;
    tar.setWorkingDirectory(dir.path());
    // Entries are named one by one, which keeps the archive being written in this folder out of
    // itself. The "--" lets a name begin with a dash.
    tar.start(u"/usr/bin/tar"_s, QStringList{u"-czf"_s, out, u"--owner=0"_s, u"--group=0"_s, u"--"_s} + top);
    if (!tar.waitForFinished() || tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the headers by hand instead of going through a folder, so it can hold entries a file
// system would not keep as given, such as the same name twice.
QByteArray ReleaseStub::make_raw_tar_gz(const QList<TarEntry>& entries) {
    QByteArray tar;
    for (const TarEntry& e : entries) {
        if (!e.link.isEmpty()) {
            tar += tar_header(e.name.toUtf8(), 0, '2', e.link.toUtf8());
            continue;
        }
        tar += tar_header(e.name.toUtf8(), e.bytes.size(), '0', {});
        tar += e.bytes;
        // Contents are padded to whole 512-byte blocks: 700 bytes get 324 zeros, while 1024 get
        // none thanks to the outer remainder.
        tar += QByteArray((512 - e.bytes.size() % 512) % 512, '\0');
    }
    // Two zero blocks mark the end of a tar archive.
    tar += QByteArray(1024, '\0');
    return gzip(tar);
}

// Needs a listening server, because add_file() puts the port into each URL. The Linux archive has
// real contents that can be unpacked and run; the other platforms get empty zips whose comment
// names platform and version.
QJsonObject ReleaseStub::make_app_release(const QString& version) {
    const QByteArray start = "#!/bin/sh\necho \"Quorvel " + version.toUtf8() + "\"\n";
    const QByteArray linux_archive = make_tar_gz(
        {{u"Quorvel.x86_64"_s, start}, {u"quorvel-link"_s, "#!/bin/sh\nexit 0\n"},
         {u"VERSION"_s, version.toUtf8() + '\n'}, {u"plugins/platforms/README"_s, "platform plugins\n"}},
        {{u"Quorvel.x86_64"_s, 0755}, {u"quorvel-link"_s, 0755}});
    QJsonObject files;
    files.insert(u"linux"_s, add_file(u"quorvel-%1-linux.tar.gz"_s.arg(version), linux_archive));
    files.insert(u"windows"_s, add_file(u"quorvel-%1-windows.zip"_s.arg(version), empty_zip("windows " + version.toUtf8())));
    files.insert(u"macos"_s, add_file(u"quorvel-%1-macos.zip"_s.arg(version), empty_zip("macos " + version.toUtf8())));
    files.insert(u"android"_s, add_file(u"quorvel-%1.apk"_s.arg(version), empty_zip("android " + version.toUtf8())));
    files.insert(u"ios"_s, add_file(u"quorvel-%1.ipa"_s.arg(version), empty_zip("ios " + version.toUtf8())));
    return {{u"app"_s, QJsonObject{{u"version"_s, version}, {u"files"_s, files}}},
            {u"state"_s, QString()},
            {u"latest"_s, QString()}};
}
