// The stand-in home server's demo conversations: the `history` answer of every demo employee, in both
// languages, and the chat pictures its messages show.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Shared by init(), which grants the role, and the executive's test, which connects with it, so
// the two cannot drift apart.
const QString EXEC_KEY = u"exec-key"_s;

// Matches one composed Hangul syllable. The pattern is built on the first call and kept, since the
// language test uses it for every message.
const QRegularExpression& hangul()
{
    static const QRegularExpression re(u"[가-힣]"_s);
    return re;
}

// The chat picture paths a message shows: its `images`, else the paths written in its text.
QStringList pictures_of(const QJsonObject& message)
{
    QStringList rels;
    // The presence of the key decides, not its content: a message with `images` is never searched
    // for paths in its text, even when the list is empty. Callers thus get one source or the
    // other, never a mix.
    if (message.contains(u"images"_s)) {
        for (const QJsonValue& v : message.value(u"images"_s).toArray())
            rels.append(v.toString());
        return rels;
    }
    // Eight digits, six digits and four lower-case letters or digits, then a picture extension, as
    // in .quorvel/images/20261230-091542-m7q2.png. The pattern is not anchored, so it finds paths
    // in the middle of a sentence.
    static const QRegularExpression path(uR"(\.quorvel/images/\d{8}-\d{6}-[a-z0-9]{4}\.(?:png|jpe?g|webp|gif))"_s);
    for (auto it = path.globalMatch(message.value(u"text"_s).toString()); it.hasNext();)
        rels.append(it.next().captured());
    return rels;
}

// Asks over the connection, so the answer follows that peer's language and rights.
// `_stub->history()` is the direct way to the same messages and serves as the reference in the
// tests.
QJsonArray messages_of(Peer& peer, const QString& name)
{
    return peer.result(u"history"_s, {{u"name"_s, name}}).value(u"messages"_s).toArray();
}

} // namespace

class TestHomeStubHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;

private slots:
    void init()
    {
        HomeStub::Options o;
        o.work_ms = 0;
        // Grants a team but no `perms` at all: reading a conversation depends on the team alone.
        o.roles.insert(EXEC_KEY, QJsonObject{{u"role"_s, u"exec"_s}, {u"teams"_s, QJsonArray{u"data"_s}}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
    }
    void cleanup() { _stub.reset(); }

    // Every demo employee has a conversation of well-formed message records: instructions with their
    // instructor, replies in Markdown.
    void every_employee_has_a_conversation()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        // Collects the replies of all employees, because the Markdown patterns below must be found
        // somewhere among them and not in each conversation. The line break after each reply keeps
        // the start of the next one at the start of a line.
        QString replies;
        int with_images = 0;
        int with_paths_in_text = 0;
        for (const QJsonValue& e : _stub->employees()) {
            const QString name = e.toObject().value(u"name"_s).toString();
            const QJsonArray messages = messages_of(peer, name);
            QVERIFY2(messages.size() >= 2, qPrintable(name));
            // The answer sent over the connection must equal what the stub holds, so nothing is
            // lost or reshaped on the way.
            QCOMPARE(messages, _stub->history(name));
            QCOMPARE(messages.first().toObject().value(u"role"_s).toString(), u"user"_s);
            bool replied = false;
            for (const QJsonValue& v : messages) {
                const QJsonObject m = v.toObject();
                QVERIFY(m.value(u"text"_s).isString() && !m.value(u"text"_s).toString().trimmed().isEmpty());
                // Any role other than `user` has to be `assistant`. Replies stop here, so the
                // checks on the instructor and the picture counts below apply to instructions
                // only.
                if (m.value(u"role"_s).toString() != u"user"_s) {
                    QCOMPARE(m.value(u"role"_s).toString(), u"assistant"_s);
                    replies += m.value(u"text"_s).toString() + u'\n';
                    replied = true;
                    continue;
                }
                const QJsonObject by = m.value(u"by"_s).toObject();
                // The three fields must be present as strings, but they may be empty.
                QVERIFY(by.value(u"role"_s).isString() && by.value(u"account"_s).isString() && by.value(u"name"_s).isString());
                // A message that carries `images` must list at least one well-formed path. It is
                // counted here only, even if its text happens to mention a path as well.
                if (m.contains(u"images"_s)) {
                    ++with_images;
                    QVERIFY(!m.value(u"images"_s).toArray().isEmpty());
                    for (const QJsonValue& rel : m.value(u"images"_s).toArray())
                        QVERIFY(HomeStub::is_chat_picture_path(rel.toString()));
                } else if (!pictures_of(m).isEmpty()) {
                    ++with_paths_in_text;
                }
            }
            QVERIFY2(replied, qPrintable(name));
        }
        // Pictures come both ways a message may carry them.
        QVERIFY(with_images >= 1);
        // Without these two counts the loop would pass on demo data that had no pictures, and
        // pictures_of() would have a branch that nothing used.
        QVERIFY(with_paths_in_text >= 1);
        // Between them the replies use what the conversation renders: headings, lists, tasks, numbering,
        // fenced code, tables, quotes, emphasis, links, bare addresses and file paths.
        const QStringList patterns = {
            uR"(^#{1,3} \S)"_s,         uR"(^\s*[-*] \S)"_s,          uR"(^- \[[ x]\] )"_s,
            uR"(^\d\. \S)"_s,           uR"(^```\w+$)"_s,             uR"(^\|[^\n]*\|\n\|[-| :]+\|$)"_s,
            uR"(^> \S)"_s,              uR"(\*\*[^*]+\*\*)"_s,        uR"(~~[^~]+~~)"_s,
            uR"(\[[^\]]+\]\(https://)"_s, uR"((?<!\()https://\S+)"_s, uR"((?<![/\w])src/login\.html)"_s,
            uR"(\b[a-z]+/[a-z_]+\.(?:csv|md|sql|ts|css)\b)"_s,
        };
        // Each pattern is tried on its own, so a failure prints the one construct the demo replies
        // lack. The lookbehind in the bare-address pattern skips an address right after "(", so a
        // Markdown link cannot stand in for a bare one.
        for (const QString& p : patterns) {
            // The multiline option lets ^ and $ match at every line. Without it a heading would
            // count only at the very start of the collected text.
            const QRegularExpression re(p, QRegularExpression::MultilineOption);
            QVERIFY2(re.match(replies).hasMatch(), qPrintable(p));
        }
    }

    // A connection in English reads every message in English, one in Korean in Korean; the picture paths
    // and the instructors stay as they are.
    void reads_the_conversation_in_the_connection_language()
    {
        Peer korean;
        Peer english;
        // The language is set before the connection is opened, so the whole exchange takes place
        // in English.
        english.lang = u"en"_s;
        QVERIFY(korean.open_and_wait(*_stub));
        QVERIFY(english.open_and_wait(*_stub));
        for (const QJsonValue& e : _stub->employees()) {
            const QString name = e.toObject().value(u"name"_s).toString();
            const QJsonArray ko = messages_of(korean, name);
            const QJsonArray en = messages_of(english, name);
            // Both lists must be equally long before they are walked by one index, otherwise
            // en.at(i) could run past the end.
            QCOMPARE(en.size(), ko.size());
            for (qsizetype i = 0; i < ko.size(); ++i) {
                const QJsonObject k = ko.at(i).toObject();
                const QJsonObject n = en.at(i).toObject();
                // One syllable is enough for the Korean text, which may hold code or paths as
                // well, while the English text may not contain a single one. A forgotten
                // translation therefore fails and prints the message.
                QVERIFY2(k.value(u"text"_s).toString().contains(hangul()), qPrintable(name));
                QVERIFY2(!n.value(u"text"_s).toString().contains(hangul()), qPrintable(n.value(u"text"_s).toString()));
                QCOMPARE(n.value(u"role"_s), k.value(u"role"_s));
                // Where neither message has pictures both values are undefined and compare equal,
                // so messages without `images` pass too.
                QCOMPARE(n.value(u"images"_s), k.value(u"images"_s));
                QCOMPARE(n.value(u"by"_s), k.value(u"by"_s));
                // Covers the paths written inside the translated text, which the comparison of
                // `images` cannot see. They must be the same and in the same order.
                QCOMPARE(pictures_of(n), pictures_of(k));
            }
        }
    }

    // Every picture a message shows is there, as a real picture of its format, and only in the folder of
    // the employee whose conversation shows it.
    void draws_every_picture_a_message_shows()
    {
        // Counts the pictures checked, so that the nested loops cannot pass by finding nothing.
        int found = 0;
        for (const QJsonValue& e : _stub->employees()) {
            const QString name = e.toObject().value(u"name"_s).toString();
            for (const QJsonValue& m : _stub->history(name)) {
                for (const QString& rel : pictures_of(m.toObject())) {
                    const QByteArray bytes = _stub->chat_picture(name, rel);
                    QVERIFY2(!bytes.isEmpty(), qPrintable(rel));
                    QBuffer buffer;
                    buffer.setData(bytes);
                    QImageReader reader(&buffer);
                    // Only PNG and JPEG are expected: a path with any other extension is compared
                    // with "jpeg".
                    const QByteArray format = rel.endsWith(u".png"_s) ? "png" : "jpeg";
                    // The reader is given no format, so it works it out from the bytes. A JPEG
                    // stored under a .png name fails here. It is asked before read() moves through
                    // the buffer.
                    QCOMPARE(reader.format(), format);
                    const QImage image = reader.read();
                    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
                    QVERIFY(image.width() >= 320 && image.height() >= 240);
                    // Not one flat colour: something is drawn on it.
                    QSet<QRgb> colours;
                    // Samples a grid of 10 by 10 points. The largest index is 9, so on a width of
                    // 960 the last column is 960 * 9 / 10 = 864, which stays inside the picture.
                    for (int y = 0; y < 10; ++y) {
                        for (int x = 0; x < 10; ++x)
                            colours.insert(image.pixel(image.width() * x / 10, image.height() * y / 10));
                    }
                    QVERIFY(colours.size() >= 2);
                    // Asked again, the same bytes: drawn once.
                    QCOMPARE(_stub->chat_picture(name, rel), bytes);
                    // Tries a real colleague and a name nobody has. The first half of the
                    // condition skips bob when the picture is his own.
                    for (const QString& other : {u"bob"_s, u"nobody"_s})
                        QVERIFY(other == name || _stub->chat_picture(other, rel).isEmpty());
                    // The right employee and an existing picture are not enough: the path must
                    // have its exact relative form. One step up in front of it, or the full path
                    // of the same file, gives nothing.
                    QVERIFY(_stub->chat_picture(name, u"../"_s + rel).isEmpty());
                    QVERIFY(_stub->chat_picture(name, u"/home/boss/work/"_s + name + u'/' + rel).isEmpty());
                    ++found;
                }
            }
        }
        QVERIFY(found >= 2);
    }

    // The executive reads the conversations of his own teams.
    void an_executive_reads_his_teams()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub, EXEC_KEY));
        // dave belongs to the team "data" that this key grants, so the executive gets his
        // conversation complete and unchanged.
        QCOMPARE(messages_of(peer, u"dave"_s), _stub->history(u"dave"_s));
    }

    // Each row is the content of a history.json with one thing wrong. The fixture company has an
    // employee "a" and none called "zed".
    void fails_to_listen_on_a_broken_history_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The quotes are part of the value, so it can be put into the JSON either as a key or as a
        // string.
        const QByteArray rel = "\".quorvel/images/20261230-091542-m7q2.png\"";
        const QByteArray drawn = "{\"draw\": \"screen\", \"width\": 64, \"height\": 48}";
        QTest::newRow("broken json") << QByteArray("{\"history\": {");
        QTest::newRow("history of nobody") << QByteArray("{\"history\": {\"zed\": []}}");
        QTest::newRow("message without role")
            << QByteArray("{\"history\": {\"a\": [{\"text\": \"안녕\"}]}}");
        QTest::newRow("pictures of nobody") << QByteArray("{\"pictures\": {\"zed\": {" + rel + ": " + drawn + "}}}");
        QTest::newRow("a picture outside the images folder")
            << QByteArray("{\"pictures\": {\"a\": {\"../secret.png\": " + drawn + "}}}");
        // pictures_of() recognises a .gif path in a message, but the stub cannot be told to draw
        // one.
        QTest::newRow("a gif to draw")
            << QByteArray("{\"pictures\": {\"a\": {\".quorvel/images/20261230-091542-m7q2.gif\": " + drawn + "}}}");
        QTest::newRow("an unknown drawing")
            << QByteArray("{\"pictures\": {\"a\": {" + rel + ": {\"draw\": \"cat\", \"width\": 64, \"height\": 48}}}}");
        QTest::newRow("a huge picture")
            << QByteArray("{\"pictures\": {\"a\": {" + rel + ": {\"draw\": \"chart\", \"width\": 40000, \"height\": 48}}}}");
        // The path is well formed, but there is no `pictures` section to say how it is drawn. A
        // picture shown by a message must be backed when the server starts, not when somebody asks
        // for it.
        QTest::newRow("a message showing a picture not drawn")
            << QByteArray("{\"history\": {\"a\": [{\"role\": \"user\", \"text\": \"봐 줘\", \"images\": [" + rel + "]}]}}");
        // The path stands there bare, without the square brackets of a list.
        QTest::newRow("images not a list")
            << QByteArray("{\"history\": {\"a\": [{\"role\": \"user\", \"text\": \"봐 줘\", \"images\": " + rel + "}]}}");
    }

    void fails_to_listen_on_a_broken_history()
    {
        QFETCH(QByteArray, content);
        FixtureDir fixtures;
        QVERIFY(fixtures.write(u"history.json"_s, content));
        const QString error = fixtures.listen_error();
        // The error must name the file at fault. An empty text fails here as well, so a server
        // that started in spite of the broken file is caught.
        QVERIFY2(error.contains(u"history.json"_s), qPrintable(error));
    }

    // Without history.json the company simply has no conversations yet; with a good one, the pictures it
    // names are drawn at the size it gives.
    void takes_history_from_its_own_file()
    {
        FixtureDir fixtures;
        {
            // This server lives in its own block, so it is gone before history.json is written and
            // the second one starts on the same folder.
            HomeStub stub(fixtures.options());
            QVERIFY(stub.listen());
            // A missing file is no error: listen() succeeds and a known employee has an empty
            // conversation.
            QCOMPARE(stub.history(u"a"_s), QJsonArray());
        }
        // Here `text` is a pair of languages. The instruction shows a picture and `pictures`
        // describes it under the same employee and path, which is the link the broken rows above
        // cut.
        QVERIFY(fixtures.write(u"history.json"_s,
                               "{\"history\": {\"a\": [{\"role\": \"user\", \"text\": {\"ko\": \"봐 줘\", \"en\": \"Look\"}, "
                               "\"images\": [\".quorvel/images/20261230-091542-m7q2.jpg\"]}]},"
                               " \"pictures\": {\"a\": {\".quorvel/images/20261230-091542-m7q2.jpg\": "
                               "{\"draw\": \"buttons\", \"width\": 64, \"height\": 48}}}}"));
        HomeStub stub(fixtures.options());
        QVERIFY2(stub.listen(), qPrintable(stub.errorString()));
        QCOMPARE(stub.history(u"a"_s).size(), 1);
        // The English text is looked up by the Korean one, so the pair in the file has to end up
        // in that table.
        QCOMPARE(stub.english_of(u"봐 줘"_s), u"Look"_s);
        const QImage image = QImage::fromData(stub.chat_picture(u"a"_s, u".quorvel/images/20261230-091542-m7q2.jpg"_s));
        // The bytes are decoded and measured: the 64 by 48 of the file must be the size of the
        // real image, not just a stored number.
        QCOMPARE(image.size(), QSize(64, 48));
    }
};

// The test needs an event loop for its connections but no window system. QImage and its readers
// work with the plain core application this creates.
QTEST_GUILESS_MAIN(TestHomeStubHistory)
#include "tst_home_stub_history.moc"
