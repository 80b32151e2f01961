// The factory and market apps of the laptop against the stand-in home server: a card's action chip,
// tags and details by the item's state, the homepage that opens only as a web address, the list's
// messages, and installing and removing through the chips with their failures.
#include "store_kit.h"

#include "core/web_link.h"
#include "laptop/tool_store.h"

#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Fills in an id and a kind only where the row gives none, so a row can leave out whatever it does
// not test. `more` is a copy, and the caller's object stays as it was.
QJsonObject item(QJsonObject more) {
    if (!more.contains(QStringLiteral("id")))
        more.insert(QStringLiteral("id"), QStringLiteral("x"));
    if (!more.contains(QStringLiteral("kind")))
        more.insert(QStringLiteral("kind"), QStringLiteral("factory"));
    return more;
}

// Sets the kind before calling item(), which then finds one present and does not put "factory" in
// its place. A kind already in `more` is overwritten.
QJsonObject market(QJsonObject more) {
    more.insert(QStringLiteral("kind"), QStringLiteral("market"));
    return item(more);
}

// Builds n equal login steps. Two of them let a row check that the login tag is not repeated for
// each step.
QJsonArray oauth_steps(int n) {
    QJsonArray steps;
    for (int i = 0; i < n; ++i)
        steps.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("oauth")}});
    return steps;
}


} // namespace

class TestToolStore : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreHome> home;

    // The cast gives null when the laptop has no widget for the kind or one that is not a
    // ToolStore. lines(), cards() and open() check for that, while notice() needs the page to
    // exist.
    ToolStore* page(const QString& kind) const {
        return qobject_cast<ToolStore*>(home->laptop->app_widget(kind));
    }
    // Opens the store app of `kind` from the dock and waits for its list.
    ToolStore* open(const QString& kind) {
        QTest::mouseClick(home->laptop->dock_icon(kind), Qt::LeftButton);
        ToolStore* p = page(kind);
        if (p)
            [[maybe_unused]] const bool done = QTest::qWaitFor(
                [&] {
                    // The loading line must be gone and there must be at least one line or card.
                    // The second half matters because a page with nothing drawn yet has no loading
                    // line either and would otherwise count as finished. tr() keeps the comparison
                    // right when the pictures are taken in English.
                    return !lines(kind).contains(ToolStore::tr("목록을 받는 중...")) &&
                           !(lines(kind).isEmpty() && cards(kind).isEmpty());
                },
                5000);
        // Comes back after a timeout as well. The wait's result is ignored here, and the caller's
        // own comparisons then report what is missing.
        return p;
    }
    // Returns the message lines of the list, such as the loading, empty and failure texts. The
    // failure of a chip's action is a separate label, read by notice().
    QStringList lines(const QString& kind) const {
        ToolStore* p = page(kind);
        return p ? StoreHome::texts(p->findChild<QWidget*>(QStringLiteral("store_list")), "store_line") : QStringList();
    }
    // Gives an empty list when there is no page. Calling first() on an empty list is not allowed,
    // so a test whose card count is in doubt compares the size before it takes a card.
    QList<QWidget*> cards(const QString& kind) const {
        QList<QWidget*> out;
        if (ToolStore* p = page(kind))
            for (QWidget* w : p->findChildren<QWidget*>(QStringLiteral("store_card")))
                out.append(w);
        return out;
    }
    // Matches the id kept in the card's "item" property, not the name on show, which may differ
    // from it. Null means that no such card exists at this moment, which the polling checks have
    // to allow for.
    QWidget* card(const QString& kind, const QString& id) const {
        for (QWidget* w : cards(kind))
            if (w->property("item").toString() == id)
                return w;
        return nullptr;
    }
    // Both take the null card of a list that is being drawn again.
    static QPushButton* chip(QWidget* card) {
        return card ? card->findChild<QPushButton*>(QStringLiteral("store_action")) : nullptr;
    }
    // A null card and a card without tags both give an empty string. A test that expects no tags
    // must therefore know by other means that the card is there.
    static QString tags(QWidget* card) {
        if (!card)
            return {};
        const QStringList t = StoreHome::texts(card, "store_tags");
        return t.isEmpty() ? QString() : t.first();
    }
    // The text a detail line shows: a label's, or the homepage button's without its doubled ampersands.
    static QString line_text(QWidget* w) {
        // A QPushButton takes a single ampersand as the mark of a shortcut, so a literal one has
        // to be doubled in its text: "?a=1&&b=2" is read back here as "?a=1&b=2". text() returns a
        // copy, and the button itself is not changed.
        if (auto* b = qobject_cast<QPushButton*>(w))
            return b->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        auto* l = qobject_cast<QLabel*>(w);
        // A widget that is neither a button nor a label yields an empty string, which still takes
        // a place in the list details() compares.
        return l ? l->text() : QString();
    }
    // Text counts only while its label is shown in the page, so old text left in a hidden label
    // reads as no notice.
    QString notice(const QString& kind) const {
        auto* msg = page(kind)->findChild<QLabel*>(QStringLiteral("store_message"));
        return StoreHome::shown_in(msg, page(kind)) ? msg->text() : QString();
    }
    // The stand-in answers `store.list` with exactly these items.
    void serve(const QJsonArray& items, const QString& error = {}) {
        // The handler keeps its own copies, since it runs for each later request, long after
        // serve() has returned. It does not look at the kind asked for, so a page can be handed
        // items of the other kind. Call it before open(), which is what sends the request.
        home->stub.set_handler(QStringLiteral("store.list"), [items, error](const QJsonObject&, HomeStub::Session&,
                                                                            QString*, QString*) {
            QJsonObject result{{QStringLiteral("items"), items}};
            // The test is for null, not for empty: the default argument sends no "error" key at
            // all, while an empty but non-null string would be sent.
            if (!error.isNull())
                result.insert(QStringLiteral("error"), error);
            return result;
        });
    }

private slots:
    // Qt Test runs this before each test and each data row, so handlers, failures and request
    // counts start afresh. If it fails, the test body is not run.
    void init() {
        home = std::make_unique<StoreHome>();
        QVERIFY(home->start());
    }
    void cleanup() {
        home.reset();
        // homepage() installs an opener that holds a reference to one of its local lists. It has
        // to go before another test could call it, and cleanup() also runs after a test that
        // stopped at a failed check.
        WebLink::opener = {};
    }

    // The rows pin down three chips. An item without an installed version offers to be fetched.
    // One whose catalogue version differs from the installed one offers an update. One with the
    // same version, or with no catalogue version, offers removal, which is disabled while someone
    // uses it.
    void card_state_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("tags");
        // Goes with a disabled chip; rows whose chip is enabled expect an empty tooltip.
        const QString in_use = QStringLiteral("쓰는 직원이 있으면 지울 수 없습니다");
        const QJsonArray two{QStringLiteral("alice"), QStringLiteral("dave")};
        QTest::newRow("not installed") << item({{QStringLiteral("name"), QStringLiteral("Docs")}, {QStringLiteral("version"), QStringLiteral("1.0")}})
                                       << QStringLiteral("Docs") << QStringLiteral("받기") << true << QString() << QString();
        // An empty installed version must count as not installed, just like a missing key. With no
        // name given, the id "x" stands in for it.
        QTest::newRow("no name shows the id") << item({{QStringLiteral("installed"), QString()}})
                                              << QStringLiteral("x") << QStringLiteral("받기") << true << QString() << QString();
        // Version and installed are both "2.0", so there is nothing to update and the chip
        // removes. The two users disable it and are counted in the tag.
        QTest::newRow("latest with two users")
            << item({{QStringLiteral("version"), QStringLiteral("2.0")}, {QStringLiteral("installed"), QStringLiteral("2.0")}, {QStringLiteral("users"), two}})
            << QStringLiteral("x") << QStringLiteral("지우기") << false << in_use << QStringLiteral("받음 v2.0 · 쓰는 직원 2명");
        // Installed "1.0" differs from the empty version, but an empty version is nothing to
        // update to, so the chip must remove. No "users" key counts as 0 users.
        QTest::newRow("no catalogue version")
            << item({{QStringLiteral("version"), QString()}, {QStringLiteral("installed"), QStringLiteral("1.0")}})
            << QStringLiteral("x") << QStringLiteral("지우기") << true << QString() << QStringLiteral("받음 v1.0 · 쓰는 직원 0명");
        // Being used blocks removal but not an update: alice uses 1.0, yet the chip for 1.1 stays
        // enabled and has no tooltip.
        QTest::newRow("older installed")
            << item({{QStringLiteral("version"), QStringLiteral("1.1")}, {QStringLiteral("installed"), QStringLiteral("1.0")},
                     {QStringLiteral("users"), QJsonArray{QStringLiteral("alice")}}})
            << QStringLiteral("x") << QStringLiteral("업데이트") << true << QString() << QStringLiteral("받음 v1.0 · 쓰는 직원 1명");
        // Fixes both the order and the separators: two spaces on either side of the dot between
        // tags, one space inside the installed tag.
        QTest::newRow("installs on first use")
            << item({{QStringLiteral("requires"), QJsonArray{QStringLiteral("pandoc")}}, {QStringLiteral("installed"), QStringLiteral("3")}})
            << QStringLiteral("x") << QStringLiteral("지우기") << true << QString() << QStringLiteral("처음 쓸 때 설치  ·  받음 v3 · 쓰는 직원 0명");
        // The cost text "없음" means none, so a cost being present does not by itself make the item
        // paid.
        QTest::newRow("market: no paid, cost none")
            << market({{QStringLiteral("cost"), QStringLiteral("없음")}}) << QStringLiteral("x") << QStringLiteral("받기") << true << QString() << QString();
        // An explicit false wins over a cost text that would otherwise earn the paid tag, as the
        // next row shows.
        QTest::newRow("market: paid false whatever the cost")
            << market({{QStringLiteral("paid"), false}, {QStringLiteral("cost"), QStringLiteral("월 10달러")}})
            << QStringLiteral("x") << QStringLiteral("받기") << true << QString() << QString();
        QTest::newRow("market: a cost makes it paid")
            << market({{QStringLiteral("cost"), QStringLiteral("월 10달러")}}) << QStringLiteral("x") << QStringLiteral("받기") << true << QString()
            << QStringLiteral("유료");
        QTest::newRow("market: paid without a cost") << market({{QStringLiteral("paid"), true}}) << QStringLiteral("x") << QStringLiteral("받기")
                                                     << true << QString() << QStringLiteral("유료");
        QTest::newRow("market: two oauth steps, one tag")
            << market({{QStringLiteral("setup"), oauth_steps(2)}}) << QStringLiteral("x") << QStringLiteral("받기") << true << QString()
            << QStringLiteral("로그인 필요");
        QTest::newRow("market: a step that is no login")
            << market({{QStringLiteral("setup"), QJsonArray{QJsonObject{{QStringLiteral("kind"), QStringLiteral("env")}}}}})
            << QStringLiteral("x") << QStringLiteral("받기") << true << QString() << QString();
        // The same key gives a factory item its "처음 쓸 때 설치" tag, so this row fails if the kind is
        // not checked.
        QTest::newRow("market: requires is the factory's tag")
            << market({{QStringLiteral("requires"), QJsonArray{QStringLiteral("node")}}}) << QStringLiteral("x") << QStringLiteral("받기") << true
            << QString() << QString();
        // Holds the full order of the market tags: login, paid, then the installed version with
        // its user count.
        QTest::newRow("market: every tag")
            << market({{QStringLiteral("setup"), oauth_steps(1)}, {QStringLiteral("paid"), true}, {QStringLiteral("installed"), QStringLiteral("2")},
                       {QStringLiteral("version"), QStringLiteral("2")}, {QStringLiteral("users"), two}})
            << QStringLiteral("x") << QStringLiteral("지우기") << false << in_use
            << QStringLiteral("로그인 필요  ·  유료  ·  받음 v2 · 쓰는 직원 2명");
        QTest::newRow("markup is text") << item({{QStringLiteral("name"), QStringLiteral("<b>x</b>")}}) << QStringLiteral("<b>x</b>")
                                        << QStringLiteral("받기") << true << QString() << QString();
    }
    void card_state() {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, name);
        QFETCH(QString, action);
        QFETCH(bool, enabled);
        QFETCH(QString, tooltip);
        QFETCH(QString, tags);
        serve({entry});
        // The app to open follows from the item itself, since a page leaves out items of the other
        // kind.
        const QString kind = entry.value(QStringLiteral("kind")).toString();
        open(kind);
        QCOMPARE(cards(kind).size(), 1);
        QWidget* c = cards(kind).first();
        QCOMPARE(StoreHome::texts(c, "store_name"), QStringList{name});
        // text() returns the same string whether or not it is drawn as markup. QLabel guesses the
        // format by default and would draw "<b>x</b>" in bold, so the format has to be checked as
        // well.
        QCOMPARE(c->findChild<QLabel*>(QStringLiteral("store_name"))->textFormat(), Qt::PlainText);
        QCOMPARE(chip(c)->text(), action);
        QCOMPARE(chip(c)->isEnabled(), enabled);
        QCOMPARE(chip(c)->toolTip(), tooltip);
        // The fetched column `tags` hides the helper of the same name, hence the class name in
        // front.
        QCOMPARE(TestToolStore::tags(c), tags);
    }

    void details_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QStringList>("lines");
        // The cost line is there even for an item without a single detail; the other lines depend
        // on their keys.
        QTest::newRow("nothing but the cost") << item({}) << QStringList{QStringLiteral("비용: 없음")};
        // Five keys give six lines. The permissions share one line, joined by commas, while each
        // requirement gets its own. The address has no prefix and keeps its angle brackets.
        QTest::newRow("every line")
            << market({{QStringLiteral("permissions"), QJsonArray{QStringLiteral("페이지 읽기"), QStringLiteral("검색")}},
                       {QStringLiteral("cost"), QStringLiteral("월 8달러")},
                       {QStringLiteral("requires"), QJsonArray{QStringLiteral("node 20"), QStringLiteral("npx")}},
                       {QStringLiteral("license"), QStringLiteral("MIT")},
                       {QStringLiteral("homepage"), QStringLiteral("https://a.example/mcp?x=<b>")}})
            << QStringList{QStringLiteral("하는 일: 페이지 읽기, 검색"), QStringLiteral("비용: 월 8달러"), QStringLiteral("필요: node 20"),
                           QStringLiteral("필요: npx"), QStringLiteral("라이선스: MIT"), QStringLiteral("https://a.example/mcp?x=<b>")};
        // An empty cost falls back to "없음" instead of dropping the line, unlike the other empty
        // values here.
        QTest::newRow("empty texts and lists leave their lines out")
            << item({{QStringLiteral("permissions"), QJsonArray()}, {QStringLiteral("license"), QString()}, {QStringLiteral("homepage"), QString()},
                     {QStringLiteral("cost"), QString()}})
            << QStringList{QStringLiteral("비용: 없음")};
    }
    // The details show and hide under their chip, one line each.
    void details() {
        QFETCH(QJsonObject, entry);
        QFETCH(QStringList, lines);
        serve({entry});
        const QString kind = entry.value(QStringLiteral("kind")).toString();
        open(kind);
        QWidget* c = cards(kind).first();
        auto* box = c->findChild<QWidget*>(QStringLiteral("store_details"));
        // The box exists from the start and is merely hidden, so its visibility is checked, not
        // its presence.
        QVERIFY(!StoreHome::shown_in(box, c));
        QTest::mouseClick(c->findChild<QPushButton*>(QStringLiteral("store_more")), Qt::LeftButton);
        QVERIFY(StoreHome::shown_in(box, c));
        QStringList shown;
        // The search goes through all levels below the box. A wrapper widget or icon added to the
        // details would add an entry of its own and fail the comparison.
        for (QWidget* w : box->findChildren<QWidget*>())
            shown.append(line_text(w));
        QCOMPARE(shown, lines);
        QTest::mouseClick(c->findChild<QPushButton*>(QStringLiteral("store_more")), Qt::LeftButton);
        QVERIFY(!StoreHome::shown_in(box, c));
    }

    void homepage_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << QStringLiteral("https://github.com/github/github-mcp-server") << true;
        QTest::newRow("http") << QStringLiteral("http://a.example/docs") << true;
        QTest::newRow("a file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("a script") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("another scheme") << QStringLiteral("ftp://a.example/") << false;
        QTest::newRow("no scheme") << QStringLiteral("a.example") << false;
        // A web scheme is not enough; an address without a host must stay plain text.
        QTest::newRow("no host") << QStringLiteral("https://") << false;
        QTest::newRow("an ampersand") << QStringLiteral("https://a.example/?a=1&b=2") << true;
    }
    // A tap on the homepage opens it only when it is a web address.
    void homepage() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        // Clicks that would open an address are recorded in the local list instead, which is why
        // cleanup() clears the opener.
        WebLink::opener = [&opened](const QUrl& url) { opened.append(url); };
        serve({item({{QStringLiteral("homepage"), address}})});
        open(QStringLiteral("factory"));
        QWidget* c = cards(QStringLiteral("factory")).first();
        QTest::mouseClick(c->findChild<QPushButton*>(QStringLiteral("store_more")), Qt::LeftButton);
        // Looked up as a plain QWidget because its class depends on the address: a button if it
        // opens, a label if not.
        auto* line = c->findChild<QWidget*>(QStringLiteral("store_homepage"));
        QCOMPARE(line_text(line), address);
        // A web address is a button, whose text is never markup; anything else a plain text line.
        QCOMPARE(qobject_cast<QPushButton*>(line) != nullptr, opens);
        if (auto* link = qobject_cast<QPushButton*>(line))
            QVERIFY(link->shortcut().isEmpty()); // an ampersand of the address is shown, not a shortcut
        if (auto* label = qobject_cast<QLabel*>(line))
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(line->cursor().shape() == Qt::PointingHandCursor, opens); // drawn as a link only when it opens
        // The click goes to the plain label too. For those rows the list must still be empty
        // afterwards.
        QTest::mouseClick(line, Qt::LeftButton);
        QCOMPARE(opened, opens ? QList<QUrl>{QUrl(address)} : QList<QUrl>());
    }

    // The page keeps the items of its own kind; an unreachable catalogue is said above what is left.
    void list_messages_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("lines");
        // The failure comes first and carries the server's reason in brackets. The empty line
        // follows because the one item served belongs to the other app.
        QTest::newRow("factory, catalogue down")
            << QStringLiteral("factory") << QStringLiteral("timed out")
            << QStringList{QStringLiteral("팩토리 목록을 받지 못해 받아 둔 것만 보입니다 (timed out)"), QStringLiteral("아직 항목이 없습니다.")};
        QTest::newRow("market, catalogue down")
            << QStringLiteral("market") << QStringLiteral("503")
            << QStringList{QStringLiteral("마켓 목록을 받지 못해 받아 둔 것만 보입니다 (503)"), QStringLiteral("아직 항목이 없습니다.")};
        // The null error makes serve() leave the key out, so the empty line stands alone.
        QTest::newRow("nothing of the kind") << QStringLiteral("market") << QString() << QStringList{QStringLiteral("아직 항목이 없습니다.")};
    }
    void list_messages() {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QFETCH(QStringList, lines);
        // Serves a single installed item of the opposite kind: the market row gets a factory item
        // and the other way round. A page that did not filter by kind would show a card for it.
        serve({item({{QStringLiteral("installed"), QStringLiteral("1")}, {QStringLiteral("kind"), kind == QLatin1String("market") ? QStringLiteral("factory") : QStringLiteral("market")}})},
              error);
        open(kind);
        // `this->` reaches the helper, which the fetched column `lines` hides.
        QCOMPARE(this->lines(kind), lines);
        QVERIFY(cards(kind).isEmpty());
    }

    void the_real_catalogue_down_lists_what_is_installed() {
        home->stub.set_store_error(QStringLiteral("catalogue.example: timed out"));
        open(QStringLiteral("factory"));
        QCOMPARE(lines(QStringLiteral("factory")),
                 QStringList{QStringLiteral("팩토리 목록을 받지 못해 받아 둔 것만 보입니다 (catalogue.example: timed out)")});
        QStringList shown;
        for (QWidget* c : cards(QStringLiteral("factory"))) {
            shown.append(c->property("item").toString());
            QCOMPARE(chip(c)->text(), QStringLiteral("지우기")); // no catalogue version to update to
        }
        // The extra parentheses keep the macro from splitting the braced list at its commas. The
        // comparison covers the order of the cards as well as their number.
        QCOMPARE(shown, (QStringList{QStringLiteral("frontend-design"), QStringLiteral("pdf"), QStringLiteral("xlsx")}));
    }

    void a_failed_list_shows_only_its_failure() {
        // Here the request itself fails and brings no items, unlike the "error" key of serve(),
        // which arrives beside a list.
        home->stub.set_failure(QStringLiteral("store.list"), QStringLiteral("디스크 오류"));
        open(QStringLiteral("market"));
        // The whole list is compared, so the line that says there are no items must not appear
        // next to the failure.
        QCOMPARE(lines(QStringLiteral("market")), QStringList{QStringLiteral("목록을 받지 못했습니다: 디스크 오류")});
        QVERIFY(cards(QStringLiteral("market")).isEmpty());
    }

    // Each opening fetches the list again; the chips install, update and remove on the home PC and
    // the card is drawn again in its new state.
    void install_update_and_remove_through_the_chips() {
        const QString factory = QStringLiteral("factory");
        open(factory);
        // First of the five list requests counted at the end of this test.
        QCOMPARE(home->stub.received_types().count(QStringLiteral("store.list")), 1);
        QCOMPARE(home->last_args(QStringLiteral("store.list")),
                 (QJsonObject{{QStringLiteral("kind"), factory}, {QStringLiteral("fresh"), false}}));
        QCOMPARE(cards(factory).size(), 6);
        QVERIFY(cards(QStringLiteral("market")).isEmpty());

        // Holding the answer keeps the chip in its busy state for as long as the checks below
        // need. Without it the card could be redrawn first.
        home->stub.set_hold(QStringLiteral("store.install"));
        QPushButton* get = chip(card(factory, QStringLiteral("docx")));
        QCOMPARE(get->text(), QStringLiteral("받기"));
        QTest::mouseClick(get, Qt::LeftButton);
        // `get` is still the old chip here. Once the answer is released the card is drawn again,
        // so the later checks look the chip up by id.
        QCOMPARE(get->text(), QStringLiteral("받는 중..."));
        QVERIFY(!get->isEnabled());
        // The request travels over the connection, so its arguments may not have arrived right
        // after the click.
        QTRY_COMPARE(home->last_args(QStringLiteral("store.install")),
                     (QJsonObject{{QStringLiteral("kind"), factory}, {QStringLiteral("item"), QStringLiteral("docx")}}));
        home->stub.release_held(QStringLiteral("store.install"));
        // card() is asked for first in the condition because it can be null while the list is
        // redrawn, and the check is then simply tried again.
        QTRY_VERIFY(card(factory, QStringLiteral("docx")) && chip(card(factory, QStringLiteral("docx")))->text() == QStringLiteral("지우기"));
        QCOMPARE(tags(card(factory, QStringLiteral("docx"))), QStringLiteral("처음 쓸 때 설치  ·  받음 v1.1.0 · 쓰는 직원 0명"));
        QCOMPARE(notice(factory), QString());

        // An update of a tool in use ends on a remove chip that waits for its users.
        QPushButton* update = chip(card(factory, QStringLiteral("frontend-design")));
        QCOMPARE(update->text(), QStringLiteral("업데이트"));
        QTest::mouseClick(update, Qt::LeftButton);
        QTRY_COMPARE(tags(card(factory, QStringLiteral("frontend-design"))), QStringLiteral("받음 v1.3.0 · 쓰는 직원 1명"));
        QVERIFY(!chip(card(factory, QStringLiteral("frontend-design")))->isEnabled());

        // Nobody uses docx, so its remove chip is enabled, unlike the one of frontend-design just
        // above.
        QTest::mouseClick(chip(card(factory, QStringLiteral("docx"))), Qt::LeftButton);
        QTRY_VERIFY(card(factory, QStringLiteral("docx")) && chip(card(factory, QStringLiteral("docx")))->text() == QStringLiteral("받기"));
        QCOMPARE(home->last_args(QStringLiteral("store.remove")),
                 (QJsonObject{{QStringLiteral("kind"), factory}, {QStringLiteral("item"), QStringLiteral("docx")}}));

        home->laptop->close_app();
        open(factory);
        // One request for the first opening, one each after the install, the update and the
        // removal, and one for the second opening: 1 + 3 + 1 = 5. The reloads after an action
        // count too.
        QCOMPARE(home->stub.received_types().count(QStringLiteral("store.list")), 5);
    }

    // The list keeps its place when it is drawn again after an install or removal.
    void the_list_keeps_its_scroll() {
        // A window this low makes the list taller than its view; without overflow there would be
        // no scroll position to keep.
        home->reopen(QSize(1000, 380));
        const QString factory = QStringLiteral("factory");
        ToolStore* p = open(factory);
        QVERIFY(p);
        auto* scroll = p->findChild<QScrollArea*>(QStringLiteral("store_page"));
        QVERIFY(scroll);
        QScrollBar* bar = scroll->verticalScrollBar();
        // The range is 0 until the cards are laid out, and a scroll bar clamps its value to its
        // range, so setting it earlier would leave it at 0.
        QTRY_VERIFY(bar->maximum() > 0);
        // The bottom is the strictest place to test: if the list became shorter even for a moment,
        // the bar would be clamped and its value would change.
        bar->setValue(bar->maximum());
        const int at = bar->value();
        QWidget* docx = card(factory, QStringLiteral("docx"));
        QVERIFY(docx);
        QTest::mouseClick(chip(docx), Qt::LeftButton);
        QTRY_VERIFY(card(factory, QStringLiteral("docx")) && chip(card(factory, QStringLiteral("docx")))->text() == QStringLiteral("지우기"));
        QTest::qWait(50); // the scroll area's own layout pass over the new cards
        QCOMPARE(bar->value(), at);
        QTest::mouseClick(chip(card(factory, QStringLiteral("docx"))), Qt::LeftButton);
        QTRY_VERIFY(card(factory, QStringLiteral("docx")) && chip(card(factory, QStringLiteral("docx")))->text() == QStringLiteral("받기"));
        QTest::qWait(50);
        QCOMPARE(bar->value(), at);
    }

    void failures_stay_above_the_reloaded_list_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        // An install failure gets an introduction before the reason, whereas a removal, in the
        // next row, shows the reason as the server sent it.
        QTest::newRow("install") << QStringLiteral("factory") << QStringLiteral("docx") << QStringLiteral("store.install")
                                 << QStringLiteral("받지 못했습니다: 네트워크 끊김");
        QTest::newRow("remove: the reason alone") << QStringLiteral("market") << QStringLiteral("github")
                                                  << QStringLiteral("store.remove") << QStringLiteral("네트워크 끊김");
    }
    void failures_stay_above_the_reloaded_list() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(QString, shown);
        open(kind);
        const QString before = chip(card(kind, id))->text();
        // Set after the opening and just for the chip's own request, so the list reload that
        // follows still succeeds.
        home->stub.set_failure(type, QStringLiteral("네트워크 끊김"));
        QTest::mouseClick(chip(card(kind, id)), Qt::LeftButton);
        // The opening made the first request; the second shows that the list is fetched again even
        // though the action failed.
        QTRY_COMPARE(home->stub.received_types().count(QStringLiteral("store.list")), 2);
        // The request is counted before its answer has been drawn, so the card may be missing for
        // a moment.
        QTRY_VERIFY(card(kind, id));
        QCOMPARE(chip(card(kind, id))->text(), before);
        QVERIFY(chip(card(kind, id))->isEnabled());
        QCOMPARE(notice(kind), shown);
        // A new opening starts without the old failure.
        home->laptop->close_app();
        open(kind);
        QCOMPARE(notice(kind), QString());
    }

    // Offscreen pictures of both stores, the market with one card's details open, in Korean and
    // English, into the folder QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        // An unset variable and a folder that cannot be created both skip the pictures, so an
        // ordinary run passes without them.
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            QVERIFY(home->speak(lang));
            open(QStringLiteral("factory"));
            QTest::qWait(50);
            home->laptop->grab().save(dir + QStringLiteral("/store_factory.%1.png").arg(lang));
            home->laptop->close_app();
            open(QStringLiteral("market"));
            QWidget* github = card(QStringLiteral("market"), QStringLiteral("github"));
            QTest::mouseClick(github->findChild<QPushButton*>(QStringLiteral("store_more")), Qt::LeftButton);
            QTest::qWait(50);
            // The opened details make the card taller, so it is scrolled into view after the
            // layout has had its 50 ms.
            page(QStringLiteral("market"))->findChild<QScrollArea*>()->ensureWidgetVisible(github, 0, 0);
            QTest::qWait(50);
            home->laptop->grab().save(dir + QStringLiteral("/store_market.%1.png").arg(lang));
            // A narrow window for the third picture. The card pointer from before is not used past
            // this point.
            home->reopen(QSize(420, 760));
            open(QStringLiteral("market"));
            QTest::qWait(50);
            home->laptop->grab().save(dir + QStringLiteral("/store_market_narrow.%1.png").arg(lang));
        }
        // Ends in Korean, the language of the texts the other tests expect.
        QVERIFY(home->speak(QStringLiteral("ko")));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class is
// declared in a .cpp file, so its moc output has to be included at the end.
QTEST_MAIN(TestToolStore)
#include "tst_tool_store.moc"
