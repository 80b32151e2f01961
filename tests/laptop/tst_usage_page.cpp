// The laptop's usage report against the stand-in home server: the amounts and model names as text,
// the cards and their bars, the breakdown by day and by model kept across periods, the newest reload
// winning over a late answer, and the failure line.
#include "laptop_kit.h"
#include "core/app_paths.h"
#include "core/lang.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"
#include "laptop/usage_page.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QJsonDocument>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The four token amounts come first, in the order input, output, cache write, cache read.
// Responses and cost are optional and are sent as 0 when left out, so the keys are there in any
// case.
QJsonObject tot(double input, double output, double cache_write, double cache_read, double responses = 0, double cost = 0)
{
    return {{u"input"_s, input},          {u"output"_s, output},       {u"cacheWrite"_s, cache_write},
            {u"cacheRead"_s, cache_read}, {u"responses"_s, responses}, {u"cost"_s, cost}};
}

// A null `shown` leaves "displayName" out, which lets a test check that the card falls back to the
// name. An empty but non-null string would be sent as it is.
QJsonObject person(const QString& name, const QString& shown, const QJsonObject& total, const QJsonObject& by_day = {},
                   const QJsonObject& by_model = {})
{
    QJsonObject e{{u"name"_s, name}, {u"total"_s, total}, {u"byDay"_s, by_day}, {u"byModel"_s, by_model}};
    if (!shown.isNull())
        e.insert(u"displayName"_s, shown);
    return e;
}

// Looks the text up in the page's own translation context, so loading() also recognises it when
// the language is English. If context or source text differed from the page's, the waits would end
// at once.
QString loading_text() { return QCoreApplication::translate("UsagePage", "기록을 세는 중..."); }

} // namespace

// A page test calls start(), sets the answers with script() or the stub, then open_usage(), and
// changes the report through click(), which returns once the new one is there. The three
// data-driven tests at the top call BossLaptop's functions directly and need neither a server nor
// a window. Each reload may replace the cards, so they are looked up again after every click.
class TestUsagePage : public QObject {
    Q_OBJECT

    QTemporaryDir _user_dir;
    // Declared before the laptop, which holds a pointer to this home's bridge: members are
    // destroyed in reverse order, so the laptop goes first.
    std::unique_ptr<AppListHome> home;
    std::unique_ptr<BossLaptop> laptop;

    // Answers `usage.report` with report(days) and notes every period asked for.
    QList<int> asked;
    // Needs start() first, because the handler is set on that home's stub. `report` is copied into
    // the handler, but whatever the caller's lambda captured by reference must live until the last
    // request is answered.
    void script(std::function<QJsonObject(int)> report)
    {
        home->stub.set_handler(u"usage.report"_s, [this, report](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            // A missing or non-numeric period is noted as 0, so it shows up in `asked` as a wrong
            // value.
            const int days = req.value(u"days"_s).toInt();
            asked.append(days);
            return report(days);
        });
    }
    void start()
    {
        home = std::make_unique<AppListHome>();
        QVERIFY(home->start({}));
        laptop = std::make_unique<BossLaptop>();
        // The bridge has to be set before open(), so that the laptop has its connection when it
        // starts to show the employees.
        laptop->bridge = &home->bridge;
        laptop->resize(1000, 720);
        laptop->open(home->stub.employees());
    }
    void open_usage()
    {
        QTest::mouseClick(laptop->dock_icon(u"usage"_s), Qt::LeftButton);
        QCOMPARE(laptop->open_app_id(), u"usage"_s);
        // The status line holds the loading text until an answer or a failure arrives, so this
        // wait ends in both cases.
        QTRY_VERIFY(!loading());
    }

    [[nodiscard]] UsagePage* page() const { return laptop->findChild<UsagePage*>(); }
    [[nodiscard]] bool loading() const { return status() == loading_text(); }
    // An empty result means that nothing is being loaded and nothing went wrong; a failure leaves
    // its message here.
    [[nodiscard]] QString status() const
    {
        auto* l = page()->findChild<QLabel*>(u"usage_status"_s);
        return l ? l->text() : QString();
    }
    [[nodiscard]] QList<QFrame*> cards() const { return page()->findChildren<QFrame*>(u"usage_card"_s); }
    [[nodiscard]] QStringList card_names() const
    {
        QStringList out;
        for (QFrame* c : cards())
            out.append(c->findChild<QLabel*>(u"usage_card_name"_s)->text());
        return out;
    }
    // Searches by the record's name in the "employee" property. card_names() returns the name on
    // show, so the two differ when a display name was sent.
    [[nodiscard]] QFrame* card(const QString& name) const
    {
        for (QFrame* c : cards())
            if (c->property("employee").toString() == name)
                return c;
        return nullptr;
    }
    [[nodiscard]] static QStringList texts(QWidget* in, const QString& object_name)
    {
        QStringList out;
        for (QLabel* l : in->findChildren<QLabel*>(object_name))
            out.append(l->text());
        return out;
    }
    // Waits up to five seconds for a button that is visible and enabled, clicks it and waits for
    // the report that follows. `in` limits the search to one card, which is needed because each
    // card has its own toggle. The card passed in may be gone afterwards.
    void click(const QString& object_name, QWidget* in = nullptr)
    {
        // A report drawn anew shows from the event loop.
        QPushButton* b = nullptr;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         b = (in ? in : page())->findChild<QPushButton*>(object_name);
                         return b && b->isVisible() && b->isEnabled();
                     },
                     5000),
                 qPrintable(object_name));
        QTest::mouseClick(b, Qt::LeftButton);
        // The click puts the loading text up at once, as the_newest_reload_wins() checks, so this
        // cannot pass on the state from before the click.
        QTRY_VERIFY(!loading());
    }
    [[nodiscard]] double chip_opacity(int days) const
    {
        auto* chip = page()->findChild<QPushButton*>(u"usage_chip_%1"_s.arg(days));
        // Relies on every period chip carrying an opacity effect. A disabled effect leaves the
        // chip drawn in full, which is why it counts as 1.0 whatever value it holds.
        const auto* effect = static_cast<QGraphicsOpacityEffect*>(chip->graphicsEffect());
        return effect->isEnabled() ? effect->opacity() : 1.0;
    }

private slots:
    void initTestCase()
    {
        // Points the app's user folder at a temporary one, so the run neither reads nor changes
        // the real one.
        AppPaths::set_user_dir(_user_dir.path());
        Lang::choose(u"ko"_s);
    }
    void cleanup()
    {
        // The laptop has to go before the home whose bridge it points to.
        laptop.reset();
        home.reset();
        asked.clear();
        // token_amounts() and shots() change the language, while the other tests compare Korean
        // text.
        Lang::choose(u"ko"_s);
    }

    void token_amounts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<double>("n");
        QTest::addColumn<QString>("text");
        // 12345678 / 10000 = 1234.5678, shown without a decimal and with a thousands separator.
        QTest::newRow("ko ten-thousands rounded") << "ko" << 12345678.0 << u"1,235만"_s;
        QTest::newRow("ko one decimal of ten-thousands") << "ko" << 23456.0 << u"2.3만"_s;
        QTest::newRow("ko ten thousand") << "ko" << 10000.0 << u"1.0만"_s;
        // Below ten thousand the number is written out in full; from 10000 on the unit takes over
        // with one decimal.
        QTest::newRow("ko just below ten thousand") << "ko" << 9999.0 << u"9,999"_s;
        QTest::newRow("ko ten million") << "ko" << 10000000.0 << u"1,000만"_s;
        // 99995000 / 10000 = 9999.5, which rounds up to 10,000. The unit is picked from the amount
        // before rounding, so this stays in 만 and does not turn into 1.0억.
        QTest::newRow("ko rounds up to 10,000만") << "ko" << 99995000.0 << u"10,000만"_s;
        QTest::newRow("ko a hundred million") << "ko" << 100000000.0 << u"1.0억"_s;
        // 123456789012 / 100000000 = 1234.57 or so. This unit keeps its decimal and takes no
        // thousands separator, unlike large amounts in 만.
        QTest::newRow("ko far above") << "ko" << 123456789012.0 << u"1234.6억"_s;
        // Small amounts are cut, not rounded: rounding would give 1,000.
        QTest::newRow("ko fraction cut") << "ko" << 999.9 << u"999"_s;
        QTest::newRow("ko zero") << "ko" << 0.0 << u"0"_s;
        QTest::newRow("ko negative") << "ko" << -1234.5 << u"-1,234"_s;
        // Cutting -0.4 leaves zero, which must not be written with a minus sign.
        QTest::newRow("ko small negative") << "ko" << -0.4 << u"0"_s;
        QTest::newRow("en millions") << "en" << 2500000.0 << u"2.5M"_s;
        QTest::newRow("en exactly a million") << "en" << 1000000.0 << u"1.0M"_s;
        // At a million the decimal is still there; at ten million, in the row above, it is gone.
        QTest::newRow("ko exactly a million") << "ko" << 1000000.0 << u"100.0만"_s;
        QTest::newRow("en thousands") << "en" << 12300.0 << u"12.3K"_s;
        // English has the same limit: 9999 is written out instead of becoming 10.0K.
        QTest::newRow("en just below ten thousand") << "en" << 9999.0 << u"9,999"_s;
        QTest::newRow("en ten thousand") << "en" << 10000.0 << u"10.0K"_s;
        QTest::newRow("en billions") << "en" << 1000000000.0 << u"1.0B"_s;
        QTest::newRow("en ten million is no 만") << "en" << 12345678.0 << u"12.3M"_s;
    }
    void token_amounts()
    {
        QFETCH(QString, lang);
        QFETCH(double, n);
        QFETCH(QString, text);
        Lang::choose(lang);
        // If the language was not taken, this fails first and names the cause, before a wrong text
        // does.
        QCOMPARE(Lang::current(), lang);
        QCOMPARE(BossLaptop::_fmt_tok(n), text);
    }

    void model_names_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        // Drops "claude-", capitalises the first word and joins the remaining parts with dots:
        // "opus-4-1" becomes "Opus 4.1".
        QTest::newRow("family and version") << u"claude-opus-4-1"_s << u"Opus 4.1"_s;
        QTest::newRow("one word") << u"haiku"_s << u"Haiku"_s;
        // The date gets no special treatment and is joined with a dot like any other part.
        QTest::newRow("dated") << u"claude-sonnet-4-5-20250929"_s << u"Sonnet 4.5.20250929"_s;
        QTest::newRow("prefix only dropped at the start") << u"opus-claude-4"_s << u"Opus claude.4"_s;
        QTest::newRow("family alone after the prefix") << u"claude-opus"_s << u"Opus"_s;
        // The empty part after the last dash must leave neither a space nor a dot behind.
        QTest::newRow("trailing dash") << u"claude-opus-"_s << u"Opus"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void model_names()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(BossLaptop::_model_name(id), name);
    }

    void usage_sizes_data()
    {
        QTest::addColumn<QJsonObject>("t");
        QTest::addColumn<double>("size");
        // Each amount fills a different decimal place, 1 + 20 + 300 + 4000 = 4321, so a wrong sum
        // shows which amount was left out or added.
        QTest::newRow("four amounts, not responses or cost") << tot(1, 20, 300, 4000, 99, 12.5) << 4321.0;
        QTest::newRow("missing keys count 0") << QJsonObject{{u"output"_s, 7}} << 7.0;
        // The string "5" is not converted to a number, while the fraction 2.5 is kept.
        QTest::newRow("text counts 0") << QJsonObject{{u"input"_s, u"5"_s}, {u"cacheRead"_s, 2.5}} << 2.5;
        QTest::newRow("empty") << QJsonObject() << 0.0;
    }
    void usage_sizes()
    {
        QFETCH(QJsonObject, t);
        QFETCH(double, size);
        QCOMPARE(BossLaptop::_usage_sum(t), size);
    }

    // Cards for the employees who used something, in the server's order, each bar against the heaviest.
    void cards_scale_to_the_heaviest()
    {
        start();
        const QJsonObject opus{{u"claude-opus-4-1"_s, tot(0, 0, 0, 0, 4, 0.5)}};
        script([&](int) {
            // The totals are 1000 for alice, 0 for bob, 250 for carol and 1 for dave. The last
            // entry is a string, not a record, and has to be passed over.
            return QJsonObject{{u"employees"_s,
                                QJsonArray{person(u"alice"_s, u"민지"_s, tot(100, 200, 300, 400, 12, 1.234)),
                                           person(u"bob"_s, u"준호"_s, tot(0, 0, 0, 0, 4, 0.5), {}, opus),
                                           person(u"carol"_s, u"<b>서연</b>"_s, tot(0, 250, 0, 0, 3, 0.2)),
                                           person(u"dave"_s, {}, tot(1, 0, 0, 0)), u"not a record"_s}},
                               {u"priceNote"_s, u"API 가격"_s}};
        });
        open_usage();
        QCOMPARE(asked, QList<int>{7}); // the first period
        // bob has responses and a cost but no tokens, so he gets no card. dave was sent without a
        // display name and appears under his name.
        QCOMPARE(card_names(), (QStringList{u"민지"_s, u"<b>서연</b>"_s, u"dave"_s}));
        QCOMPARE(cards().at(1)->findChild<QLabel*>(u"usage_card_name"_s)->textFormat(), Qt::PlainText);
        QFrame* alice = card(u"alice"_s);
        QCOMPARE(texts(alice, u"usage_card_amount"_s), QStringList{u"사용량 1,000"_s});
        // The note has its own order: output, cache read, cache write, input, responses. Four
        // different amounts make a mix-up visible.
        QCOMPARE(texts(alice, u"usage_card_note"_s),
                 QStringList{u"답한 양 200 · 다시 읽은 양 400 · 기억해 둔 양 300 · 읽은 양 100 · 응답 12번"_s});
        QCOMPARE(texts(alice, u"usage_card_cost"_s), QStringList{u"참고 금액 약 $1.23"_s});
        QCOMPARE(alice->findChild<UsageBar*>()->ratio(), 1.0);
        // 250 of the heaviest 1000 is 0.25. The bars are scaled to the top employee, not to the
        // sum of all.
        QCOMPARE(card(u"carol"_s)->findChild<UsageBar*>()->ratio(), 0.25);
        // One token of a thousand still shows a sliver.
        UsageBar* thin = card(u"dave"_s)->findChild<UsageBar*>();
        // The fill is measured in pixels, so the bar needs its laid-out width first.
        QTRY_VERIFY(thin->width() > 100);
        // In a window 1000 wide, a thousandth of the bar is less than a pixel, so 3 is the
        // smallest fill and not the ratio.
        QCOMPARE(thin->fill_width(), 3);
        QCOMPARE(texts(page(), u"usage_note"_s).size(), 2);
        QCOMPARE(texts(page(), u"usage_note"_s).last(), u"API 가격"_s);
        QVERIFY(texts(page(), u"usage_empty"_s).isEmpty());
    }

    void a_quiet_period_shows_only_the_notes()
    {
        start();
        const QJsonObject opus{{u"claude-opus-4-1"_s, tot(0, 0, 0, 0, 2, 0)}};
        // Responses alone are not usage: two answers without tokens still make the period an empty
        // one.
        script([&](int) {
            return QJsonObject{{u"employees"_s, QJsonArray{person(u"alice"_s, u"민지"_s, tot(0, 0, 0, 0, 2), {}, opus)}}};
        });
        open_usage();
        QVERIFY(cards().isEmpty());
        QCOMPARE(texts(page(), u"usage_empty"_s), QStringList{u"이 기간에 쓴 기록이 없습니다."_s});
        const QStringList notes = texts(page(), u"usage_note"_s);
        // The label for the price note exists even when the server sends none; its text is then
        // empty.
        QCOMPARE(notes.size(), 2);
        QVERIFY(notes.first().startsWith(u"Claude 직원의 대화 기록에서 세어요"_s));
        QCOMPARE(notes.last(), QString()); // no price note from the server
    }

    // The days in date order as month/day with bars against the busiest day, then the models; the open
    // breakdown stays open when the period changes and the app is opened again.
    void the_breakdown_stays_open_across_periods()
    {
        start();
        // The dates cross a year, and the days add up to 500, 2000 and 1 tokens, so 31 December is
        // the busiest.
        const QJsonObject by_day{{u"2026-01-10"_s, tot(0, 0, 0, 500)},
                                 {u"2025-12-31"_s, tot(0, 1000, 0, 1000)},
                                 {u"2026-01-02"_s, tot(0, 0, 0, 1)}};
        const QJsonObject by_model{{u"claude-opus-4-1"_s, tot(0, 1000, 0, 11000, 3, 0.5)},
                                   {u"claude-haiku-4-5"_s, tot(0, 0, 0, 500, 1, 0.004)}};
        script([&](int days) {
            // The total depends on the period: 1000 + 1501 * 7 = 11507 for a week and 1000 + 1501
            // * 30 = 46030 for thirty days.
            return QJsonObject{{u"employees"_s, QJsonArray{person(u"alice"_s, u"민지"_s, tot(0, 1000, 0, 1501 * days), by_day, by_model),
                                                           person(u"dave"_s, u"도윤"_s, tot(5, 5, 5, 5))}}};
        });
        open_usage();
        QCOMPARE(chip_opacity(7), 1.0);
        // The chips of the periods not chosen are dimmed.
        QCOMPARE(chip_opacity(1), 0.55);
        QVERIFY(texts(page(), u"usage_day_date"_s).isEmpty());
        QCOMPARE(card(u"alice"_s)->findChild<QPushButton*>(u"usage_toggle"_s)->text(), u"▾ 날짜·모델별"_s);

        click(u"usage_toggle"_s, card(u"alice"_s));
        QCOMPARE(asked, (QList<int>{7, 7})); // the whole report again
        // Looked up again because the toggle has reloaded the report.
        QFrame* alice = card(u"alice"_s);
        QCOMPARE(alice->findChild<QPushButton*>(u"usage_toggle"_s)->text(), u"▴ 접기"_s);
        // Sorted by the full date: 12/31 belongs to 2025 and comes first, though as month/day
        // alone it would come last.
        QCOMPARE(texts(alice, u"usage_day_date"_s), (QStringList{u"12/31"_s, u"01/02"_s, u"01/10"_s}));
        QCOMPARE(texts(alice, u"usage_day_amount"_s), (QStringList{u"2,000"_s, u"1"_s, u"500"_s}));
        QList<double> ratios;
        for (UsageBar* bar : alice->findChildren<UsageBar*>(u"usage_day_bar"_s))
            ratios.append(bar->ratio());
        // Against the busiest day's 2000 tokens: 2000 / 2000, 1 / 2000 and 500 / 2000.
        QCOMPARE(ratios, (QList<double>{1.0, 0.0005, 0.25}));
        // The smallest fill of a day's bar is 2 pixels, one less than that of a card's bar.
        QCOMPARE(alice->findChildren<UsageBar*>(u"usage_day_bar"_s).at(1)->fill_width(), 2);
        // Haiku stands first with far fewer tokens, so the models are not sorted by size. 1000 +
        // 11000 = 12000 reads as 1.2만, and a cost of 0.004 rounds to $0.00.
        QCOMPARE(texts(alice, u"usage_model"_s),
                 (QStringList{u"Haiku 4.5 · 응답 1번 · 사용량 500 · 참고 약 $0.00"_s,
                              u"Opus 4.1 · 응답 3번 · 사용량 1.2만 · 참고 약 $0.50"_s}));
        QVERIFY(texts(card(u"dave"_s), u"usage_day_date"_s).isEmpty()); // only hers is open

        click(u"usage_chip_30"_s);
        QCOMPARE(asked.last(), 30);
        QCOMPARE(chip_opacity(30), 1.0);
        QCOMPARE(chip_opacity(7), 0.55);
        QCOMPARE(texts(card(u"alice"_s), u"usage_day_date"_s).size(), 3);
        // 46030 tokens are 4.603 ten-thousands, shown as 4.6만. This proves the thirty-day report
        // is on show while the breakdown stayed open.
        QCOMPARE(texts(card(u"alice"_s), u"usage_card_amount"_s), QStringList{u"사용량 4.6만"_s});

        // Every opening reloads, with the period and the open breakdown kept.
        laptop->close_app();
        open_usage();
        QCOMPARE(asked.last(), 30);
        QVERIFY(page()->is_open(u"alice"_s));
        QCOMPARE(texts(card(u"alice"_s), u"usage_day_date"_s).size(), 3);

        // The same button closes the breakdown again, and its rows are gone from the card.
        click(u"usage_toggle"_s, card(u"alice"_s));
        QVERIFY(texts(card(u"alice"_s), u"usage_day_date"_s).isEmpty());
        QCOMPARE(card(u"alice"_s)->findChild<QPushButton*>(u"usage_toggle"_s)->text(), u"▾ 날짜·모델별"_s);
    }

    // Whatever shape the answer has, the page draws what it can read and cuts long texts before layout.
    void a_malformed_report_draws_what_it_can()
    {
        start();
        const QString long_name(20000, u'가');
        script([&](int) {
            // One broken shape per field: an entry that is text, a total that is text, a cost that
            // is text, days as an array, a model as a number, a negative amount, a huge amount and
            // two overlong names.
            return QJsonObject{
                {u"employees"_s,
                 QJsonArray{u"x"_s,
                            QJsonObject{{u"name"_s, u"a"_s}, {u"total"_s, u"lots"_s}},
                            QJsonObject{{u"name"_s, u"b"_s},
                                        {u"total"_s, QJsonObject{{u"output"_s, 5}, {u"cost"_s, u"free"_s}}},
                                        {u"byDay"_s, QJsonArray{1, 2}},
                                        {u"byModel"_s, QJsonObject{{u"m"_s, 7}}}},
                            QJsonObject{{u"name"_s, long_name}, {u"total"_s, QJsonObject{{u"input"_s, -5}}}},
                            QJsonObject{{u"name"_s, u"c"_s}, {u"displayName"_s, long_name}, {u"total"_s, tot(1e300, 0, 0, 0)}}}},
                {u"priceNote"_s, QJsonArray{u"not text"_s}}};
        });
        open_usage();
        // Just "b" and "c" have an amount above zero. The text total counts as 0 and the one of -5
        // is below it, so neither gets a card.
        QCOMPARE(cards().size(), 2);
        QCOMPARE(card_names().first(), u"b"_s);
        // The 20000 characters are cut to 201 at most.
        QVERIFY(card_names().last().size() <= 201);
        QCOMPARE(texts(page(), u"usage_note"_s).last(), QString());
        click(u"usage_toggle"_s, card(u"b"_s));
        QVERIFY(texts(card(u"b"_s), u"usage_day_date"_s).isEmpty());
        // A model whose value is no object keeps its row, with every number read as 0.
        QCOMPARE(texts(card(u"b"_s), u"usage_model"_s), QStringList{u"M · 응답 0번 · 사용량 0 · 참고 약 $0.00"_s});
        QCOMPARE(texts(card(u"b"_s), u"usage_card_cost"_s), QStringList{u"참고 금액 약 $0.00"_s});
    }

    // Opening a card's breakdown far down the list counts everything again but keeps the place.
    void a_breakdown_opens_where_the_card_is()
    {
        start();
        script([](int) {
            QJsonArray employees;
            for (int i = 0; i < 8; ++i)
                employees.append(person(u"e%1"_s.arg(i), {}, tot(1, 1, 1, 100 - i), {{u"2026-01-01"_s, tot(1, 1, 1, 1)}}));
            return QJsonObject{{u"employees"_s, employees}};
        });
        open_usage();
        QScrollBar* bar = page()->findChild<QScrollArea*>()->verticalScrollBar();
        // The list must overflow by more than 200 pixels; otherwise the place chosen next would be
        // close to the top and prove little.
        QTRY_VERIFY(bar->maximum() > 200);
        // Stops 20 short of the end, so a jump to either end would change the value.
        bar->setValue(bar->maximum() - 20);
        const int place = bar->value();
        const int before = bar->maximum();
        click(u"usage_toggle"_s, card(u"e6"_s));
        QVERIFY(page()->is_open(u"e6"_s));
        // The growth of the range shows that the new rows are laid out; comparing the place before
        // that would say nothing about the redraw.
        QTRY_VERIFY(bar->maximum() > before); // laid out with the breakdown's rows
        QCOMPARE(bar->value(), place);
        // A new period starts at the top.
        click(u"usage_chip_1"_s);
        QTRY_COMPARE(bar->value(), 0);
    }

    // A reload's answer that comes after a newer reload was started is dropped, whatever the order.
    void the_newest_reload_wins()
    {
        start();
        script([](int days) {
            // The display name carries the period, so the card tells which answer was drawn.
            return QJsonObject{{u"employees"_s, QJsonArray{person(u"alice"_s, u"%1일"_s.arg(days), tot(1, 1, 1, 1))}}};
        });
        open_usage();
        QCOMPARE(card_names(), QStringList{u"7일"_s});

        home->stub.set_drop(u"usage.report"_s); // the one-day answer is kept back, to be sent last by hand
        // Clicked directly, since click() would wait for an answer that is being withheld.
        QTest::mouseClick(page()->findChild<QPushButton*>(u"usage_chip_1"_s), Qt::LeftButton);
        QVERIFY(loading());
        // The request must have reached the stub before the drop is lifted, or it would be
        // answered in the normal way.
        QTRY_COMPARE(home->stub.received_types().count(u"usage.report"_s), 2);
        home->stub.set_drop(u"usage.report"_s, false);
        click(u"usage_chip_30"_s);
        QCOMPARE(card_names(), QStringList{u"30일"_s});

        QJsonValue late_id;
        // Finds the id of the withheld request by its period, because the bridge matches an answer
        // to its request by that id.
        for (const QJsonObject& f : home->stub.received())
            if (f.value(u"type"_s) == u"usage.report"_s && f.value(u"days"_s).toInt() == 1)
                late_id = f.value(u"id"_s);
        QVERIFY(!late_id.isUndefined());
        const QJsonObject late{{u"id"_s, late_id},
                               {u"ok"_s, true},
                               {u"result"_s, QJsonObject{{u"employees"_s, QJsonArray{person(u"alice"_s, u"1일"_s, tot(9, 9, 9, 9))}}}}};
        home->stub.send_raw(QString::fromUtf8(QJsonDocument(late).toJson(QJsonDocument::Compact)));
        // Frames arrive in order: once this event is in, so is the late answer.
        QSignalSpy events(&home->bridge, &BridgeClient::event_received);
        home->stub.push_event({{u"event"_s, u"marker"_s}});
        QVERIFY(events.wait(5000));
        QCOMPARE(card_names(), QStringList{u"30일"_s});
        // The late answer must leave the chosen period alone as well as the cards.
        QCOMPARE(page()->days(), 30);
    }

    void a_failure_leaves_its_line_and_the_chips()
    {
        start();
        home->stub.set_failure(u"usage.report"_s, u"기록 폴더를 읽지 못했어요"_s);
        // The wait inside ends here because the failure text replaces the loading text.
        open_usage();
        QCOMPARE(status(), u"사용량을 불러오지 못했습니다: 기록 폴더를 읽지 못했어요"_s);
        QVERIFY(cards().isEmpty());
        QVERIFY(texts(page(), u"usage_note"_s).isEmpty());
        // Removes the scripted failure, so the same page can recover through a chip without being
        // opened again.
        home->stub.clear_script();
        click(u"usage_chip_1"_s);
        QCOMPARE(status(), QString());
        QVERIFY(!cards().isEmpty()); // the stand-in's own records: today always has some
    }

    // Offscreen pictures of the report with one breakdown open, in Korean and English, into the folder
    // QUORVEL_SHOT names.
    void shots()
    {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {u"ko"_s, u"en"_s}) {
            // Chosen before start(), so the windows are built in that language from the beginning.
            Lang::choose(lang);
            start();
            open_usage();
            click(u"usage_toggle"_s, card(u"alice"_s));
            // Lets the pending layout and redraw run before the picture is taken.
            QCoreApplication::processEvents();
            laptop->grab().save(dir + u"/usage.%1.png"_s.arg(lang));
            // The bar clamps the value to its maximum, so this goes to the end of the list if that
            // is less than 10000 pixels down.
            page()->findChild<QScrollArea*>()->verticalScrollBar()->setValue(10000);
            QCoreApplication::processEvents();
            laptop->grab().save(dir + u"/usage_end.%1.png"_s.arg(lang));
            // start() runs again for the next language, so the old laptop has to be gone before
            // its home is replaced.
            laptop.reset();
            home.reset();
        }
    }
};

// This file has its own main() and so builds into a test program apart from the store's.
QTEST_MAIN(TestUsagePage)
#include "tst_usage_page.moc"
