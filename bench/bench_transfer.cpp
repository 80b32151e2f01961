// A 64 MiB upload and download through the stand-in home server over loopback: through Uploader and
// FileFetch (the bridge request, then the chunks or the stream), and as bare QNetworkAccessManager PUTs
// or a GET of the same bytes to the same kind of address, in the same run.
#include "core/bridge_client.h"
#include "home/home_stub.h"
#include "work/upload/uploader.h"
#include "work/viewer/file_fetch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <cstdio>

namespace {
// A whole number of 4-byte words, which the random fill in main relies on, and of 4 MiB chunks: 64
// / 4 = 16 PUTs.
constexpr qint64 SIZE = 64LL * 1024 * 1024;
const QString WHO = QStringLiteral("alice");

// Turns the asynchronous bridge request into a blocking call by running a local event loop until
// the callback stores the answer. The whole answer comes back; callers take `result` out of it
// themselves.
QJsonObject ask(BridgeClient& client, const QString& type, const QJsonObject& args) {
    QJsonObject answer;
    QEventLoop loop;
    client.request(type, args, [&](const QJsonObject& res) {
        answer = res;
        loop.quit();
    });
    // If the callback already ran inside request(), its quit() came before exec() and had no
    // effect, so entering the loop now would wait forever.
    if (answer.isEmpty())
        loop.exec();
    return answer;
}

// Megabytes here are 1,048,576 bytes: 64 of them in 500 ms give 128. The floor of 1 ms keeps a
// zero time from dividing by zero.
double mb_per_s(qint64 ms) { return SIZE / 1048576.0 / (std::max<qint64>(1, ms) / 1000.0); }

// Waits for the reply without sleeping between rounds, as the app's own event loop does.
void wait(QNetworkReply* reply) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that finished earlier will not emit the signal again, so the loop runs only while it
    // is still pending.
    if (!reply->isFinished())
        loop.exec();
}

// The clock starts before upload_all, so the time includes whatever Uploader asks over the bridge
// as well as the chunks. The callback's error is empty on success.
qint64 ours_up(BridgeClient& client, const QString& file, const QString& folder) {
    Uploader up;
    QEventLoop loop;
    QString error;
    QElapsedTimer t;
    t.start();
    up.upload_all(&client, WHO, folder, {file}, [](const QString&) {}, [&](const QStringList&, const QString& e) {
        error = e;
        loop.quit();
    });
    loop.exec();
    if (!error.isEmpty())
        std::fprintf(stderr, "upload failed: %s\n", qPrintable(error));
    return t.elapsed();
}

// The same reservation and the same 4 MiB chunks (the stand-in takes no larger body), sent one after the
// other straight through QNetworkAccessManager.
qint64 bare_up(BridgeClient& client, const QByteArray& bytes, const QString& folder) {
    const QJsonObject res = ask(client, QStringLiteral("files.upload"),
                                {{QStringLiteral("name"), WHO}, {QStringLiteral("dir"), folder},
                                 {QStringLiteral("filename"), QStringLiteral("bare.bin")},
                                 {QStringLiteral("size"), SIZE}, {QStringLiteral("overwrite"), true}});
    const QUrl base = Uploader::address(client.host, client.port,
                                        res.value(QStringLiteral("result")).toObject().value(QStringLiteral("path")).toString());
    // Made after the reservation is answered, so the clock below covers the PUTs alone.
    QNetworkAccessManager net;
    QElapsedTimer t;
    t.start();
    for (qint64 offset = 0; offset < SIZE; offset += Uploader::CHUNK) {
        // Each round starts from a fresh copy of the base address, so offsets do not pile up;
        // building the query from the url keeps any parameters the address already has. Offsets
        // run 0, 4194304, and so on up to 62914560.
        QUrl url = base;
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("offset"), QString::number(offset));
        url.setQuery(query);
        QNetworkRequest req(url);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        QNetworkReply* reply = net.put(req, bytes.mid(offset, Uploader::CHUNK));
        // Waiting here keeps one chunk in flight at a time, in offset order.
        wait(reply);
        const bool failed = reply->error() != QNetworkReply::NoError;
        if (failed)
            std::fprintf(stderr, "bare PUT failed: %s\n", qPrintable(reply->errorString()));
        reply->deleteLater();
        if (failed)
            break;
    }
    return t.elapsed();
}

// With `to` given the download goes into that file, so the callback ignores its byte array and
// looks only at the error. The bridge request is inside the measured time.
qint64 ours_down(BridgeClient& client, const QString& rel, const QString& to) {
    FileFetch fetch;
    QEventLoop loop;
    QString error;
    QElapsedTimer t;
    t.start();
    fetch.fetch(&client, WHO, rel, [&](const QByteArray&, const QString& e) {
        error = e;
        loop.quit();
    }, to);
    loop.exec();
    if (!error.isEmpty())
        std::fprintf(stderr, "download failed: %s\n", qPrintable(error));
    return t.elapsed();
}

qint64 bare_down(BridgeClient& client, const QString& rel, const QString& to) {
    const QJsonObject res = ask(client, QStringLiteral("files.stream"),
                                {{QStringLiteral("name"), WHO}, {QStringLiteral("path"), rel}, {QStringLiteral("any"), true}});
    const QUrl url = Uploader::address(client.host, client.port,
                                       res.value(QStringLiteral("result")).toObject().value(QStringLiteral("path")).toString());
    QNetworkAccessManager net;
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    QElapsedTimer t;
    t.start();
    QNetworkReply* reply = net.get(QNetworkRequest(url));
    // Writes each piece as it arrives, so the 64 MiB need not gather in memory. With the reply as
    // context, the connection ends when the reply does.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] { out.write(reply->readAll()); });
    wait(reply);
    // Picks up any bytes still buffered when the reply finished; readAll() returns an empty array
    // if there are none.
    out.write(reply->readAll());
    const qint64 ms = t.elapsed();
    if (reply->error() != QNetworkReply::NoError)
        std::fprintf(stderr, "bare GET failed: %s\n", qPrintable(reply->errorString()));
    reply->deleteLater();
    return ms;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared before the stub and the client, so it is destroyed after them and the stub's data
    // folder outlives both.
    QTemporaryDir dir;
    HomeStub::Options options;
    options.data_dir = dir.filePath(QStringLiteral("home"));
    HomeStub stub(options);
    if (!stub.listen()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(stub.errorString()));
        return 1;
    }
    BridgeClient client;
    {
        QEventLoop loop;
        // Connected before open() so that the signal cannot be missed.
        QObject::connect(&client, &BridgeClient::connected, &loop, &QEventLoop::quit);
        (void)client.open(stub.host(), stub.port(), stub.token());
        loop.exec();
    }

    QByteArray bytes(SIZE, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run. fillRange counts 32-bit words, hence the
    // division by 4.
    QRandomGenerator gen(7);
    gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const QString file = dir.filePath(QStringLiteral("big.bin"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != SIZE)
        return 1;
    // Flushes the buffered tail to disk before Uploader reads the file by its path.
    f.close();

    // Text that is not a number converts to 0 and is raised to 1 round; with no argument there are
    // 3.
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    qint64 up_ours = 0, up_bare = 0, down_ours = 0, down_bare = 0;
    for (int r = 0; r < rounds; ++r) {
        // A new folder each round, shared by bare.bin and big.bin. The Uploader run must come
        // before the downloads, since both of them fetch the big.bin it stored.
        const QString folder = QStringLiteral("bench%1").arg(r);
        up_bare += bare_up(client, bytes, folder);
        up_ours += ours_up(client, file, folder);
        const QString rel = folder + QStringLiteral("/big.bin");
        down_bare += bare_down(client, rel, dir.filePath(QStringLiteral("bare-%1.bin").arg(r)));
        down_ours += ours_down(client, rel, dir.filePath(QStringLiteral("ours-%1.bin").arg(r)));
        // Drops both copies, so the disk does not gain 128 MiB with each round.
        QFile::remove(dir.filePath(QStringLiteral("bare-%1.bin").arg(r)));
        QFile::remove(dir.filePath(QStringLiteral("ours-%1.bin").arg(r)));
    }
    // Speeds come from the mean time in whole milliseconds: 1000 ms over 3 rounds counts as 333.
    // The ratios printed below divide the app's speed by the bare one, so 150 against 200 MB/s
    // shows as 0.75.
    const double ub = mb_per_s(up_bare / rounds), uo = mb_per_s(up_ours / rounds);
    const double db = mb_per_s(down_bare / rounds), dn = mb_per_s(down_ours / rounds);
    std::printf("64 MiB over loopback, %d rounds\n", rounds);
    std::printf("upload:   bare PUTs %.0f MB/s, Uploader (4 MiB chunks) %.0f MB/s, ratio %.2f\n", ub, uo, uo / ub);
    std::printf("download: bare GET %.0f MB/s, FileFetch into a file %.0f MB/s, ratio %.2f\n", db, dn, dn / db);
    std::printf("(a ratio of at least 0.70 is the aim)\n");
    return 0;
}
