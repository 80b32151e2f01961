/*
 * Checks how Failure turns error replies and account error codes into texts for the user, and how
 * it recognises a reply from a server that does not know a request. Most tests are table-driven: a
 * slot ending in _data supplies the rows, and the slot of the same name runs once for each. The
 * slots share no state, so a row can be run alone.
 */
#include "core/failure.h"

#include <QtTest>

class TestFailure : public QObject {
    Q_OBJECT

private slots:
    // The extra fields are merged in, but they can never turn a failure into a success or replace
    // its reason.
    void answer_keeps_ok_and_error() {
        const QJsonObject a = Failure::answer(QStringLiteral("x"), {{QStringLiteral("timeout"), true}});
        // QJsonObject returns its keys sorted, so the order of insertion does not matter.
        QCOMPARE(a.keys(), (QStringList{QStringLiteral("error"), QStringLiteral("ok"), QStringLiteral("timeout")}));
        const QJsonObject b = Failure::answer(QStringLiteral("why"),
                                              {{QStringLiteral("ok"), true}, {QStringLiteral("error"), 5}});
        // The default of true makes the check fail if "ok" is missing or not a boolean.
        QCOMPARE(b.value(QStringLiteral("ok")).toBool(true), false);
        QCOMPARE(b.value(QStringLiteral("error")).toString(), QStringLiteral("why"));
    }

    void reason_and_of_data() {
        QTest::addColumn<QJsonObject>("res");
        QTest::addColumn<QString>("reason");
        const QString unknown = QStringLiteral("알 수 없는 오류");
        QTest::newRow("text") << QJsonObject{{QStringLiteral("error"), QStringLiteral("연결 끊김")}}
                              << QStringLiteral("연결 끊김");
        QTest::newRow("empty text") << QJsonObject{{QStringLiteral("error"), QString()}} << unknown;
        QTest::newRow("missing") << QJsonObject{} << unknown;
        // An error that is not a string is not converted: 42 gives the general text, just like a
        // missing one.
        QTest::newRow("not a text") << QJsonObject{{QStringLiteral("error"), 42}} << unknown;
    }
    void reason_and_of() {
        QFETCH(QJsonObject, res);
        QFETCH(QString, reason);
        QCOMPARE(Failure::reason(res), reason);
        QCOMPARE(Failure::of(res, QStringLiteral("보내지 못했어요")), QStringLiteral("보내지 못했어요: ") + reason);
        // The fallback replaces only the general text. The row with a real reason keeps it, and
        // the other three give "fb".
        QCOMPARE(Failure::reason(res, QStringLiteral("fb")),
                 reason == QStringLiteral("알 수 없는 오류") ? QStringLiteral("fb") : reason);
    }

    void from_old_server_data() {
        QTest::addColumn<QJsonObject>("res");
        QTest::addColumn<bool>("old");
        // A reply with ok true is never taken for an old server, even if it carries both the code
        // and the error text.
        QTest::newRow("ok never") << QJsonObject{{QStringLiteral("ok"), true},
                                                 {QStringLiteral("code"), QStringLiteral("unsupported")},
                                                 {QStringLiteral("error"), QStringLiteral("unknown type: x")}}
                                  << false;
        QTest::newRow("code") << QJsonObject{{QStringLiteral("ok"), false},
                                             {QStringLiteral("code"), QStringLiteral("unsupported")}}
                              << true;
        // The name of the refused type follows the prefix, so the text as a whole varies.
        QTest::newRow("unknown type") << QJsonObject{{QStringLiteral("ok"), false},
                                                     {QStringLiteral("error"), QStringLiteral("unknown type: seats.set")}}
                                      << true;
        // The message Failure itself shows for an old server is recognised too, so a reply can be
        // tested again after its error was replaced.
        QTest::newRow("already rewritten")
            << QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), Failure::tr(Failure::OLD_SERVER)}}
            << true;
        // Different capitals and no type name after it, so this is an ordinary error.
        QTest::newRow("other") << QJsonObject{{QStringLiteral("ok"), false},
                                              {QStringLiteral("error"), QStringLiteral("Unknown Type")}}
                               << false;
    }
    void from_old_server() {
        QFETCH(QJsonObject, res);
        QFETCH(bool, old);
        QCOMPARE(Failure::from_old_server(res), old);
    }

    void account_texts_data() {
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("table"); // 0 none, 1 visiting, 2 joining
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("account_of");
        const QString what = QStringLiteral("하지 못했어요");
        // A row of the override table replaces the whole message, so the opening phrase is
        // dropped. account_of() takes no such table and shows the bare code.
        QTest::newRow("override") << QStringLiteral("own_company") << 1 << QStringLiteral("우리 회사 주소예요.")
                                  << what + QStringLiteral(": own_company");
        // A code without a text of its own is still shown: account() puts it in brackets,
        // account_of() after a colon.
        QTest::newRow("no override table") << QStringLiteral("own_company") << 0
                                           << what + QStringLiteral(" (own_company)")
                                           << what + QStringLiteral(": own_company");
        // This code has a text in both tables: account() takes the one for visiting, account_of()
        // the general one.
        QTest::newRow("override beats account")
            << QStringLiteral("too_many_requests") << 1 << QStringLiteral("노크를 너무 자주 했어요. 잠시 뒤 다시 해 주세요.")
            << what + QStringLiteral(": 너무 자주 요청했어요. 잠시 뒤 다시 해 주세요.");
        // The joining table is passed but does not decide here: both calls end with the same
        // general text.
        QTest::newRow("account row") << QStringLiteral("knock_gone") << 2
                                     << QStringLiteral("그 노크는 이미 끝났어요 (손님이 그만뒀거나 시간이 지났어요).")
                                     << what + QStringLiteral(": 그 노크는 이미 끝났어요 (손님이 그만뒀거나 시간이 지났어요).");
        // A status number is handled like any code that has no text.
        QTest::newRow("http status") << QStringLiteral("403") << 0 << what + QStringLiteral(" (403)")
                                     << what + QStringLiteral(": 403");
    }
    void account_texts() {
        QFETCH(QString, err);
        QFETCH(int, table);
        QFETCH(QString, account);
        QFETCH(QString, account_of);
        // An empty span stands for "no table", so the call below is the same for all rows.
        const std::span<const FailureRow> here = table == 1   ? Failure::WHEN_VISITING
                                                 : table == 2 ? Failure::WHEN_JOINING
                                                              : std::span<const FailureRow>{};
        const QString what = QStringLiteral("하지 못했어요");
        QCOMPARE(Failure::account(err, what, here), account);
        QCOMPARE(Failure::account_of(err, what), account_of);
    }

    void tables_are_complete() {
        // The sizes are fixed on purpose: whoever adds or removes a row has to change the number
        // here as well. The first and last codes also reveal a reordering at either end.
        QCOMPARE(Failure::ACCOUNT.size(), size_t(24));
        QCOMPARE(QLatin1String(Failure::ACCOUNT.front().code), QLatin1String("not_logged_in"));
        QCOMPARE(QLatin1String(Failure::ACCOUNT.back().code), QLatin1String("too_many_guests"));
        QCOMPARE(Failure::WHEN_VISITING.size(), size_t(2));
        QCOMPARE(Failure::WHEN_JOINING.size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"
