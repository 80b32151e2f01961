/*
 * Checks how Legacy derives codes, flags and names from JSON objects that come in two generations:
 * newer ones carry a dedicated field, older ones only a Korean sentence to be recognised. Each
 * _data function lists the objects with the expected answer, and its test feeds them one by one to
 * a single question, or to two in the case of names. The recurring rule is that a newer field
 * decides as soon as it is there, even when it is empty. The functions are called on the objects
 * alone, with no set-up between them.
 */
#include "core/legacy.h"

#include <QtTest>

namespace {
// Builds a row's object in one expression. Inserting a key that is already there replaces its
// value, so of two pairs with the same key the later one would count.
QJsonObject obj(std::initializer_list<QPair<QString, QJsonValue>> kv) {
    QJsonObject o;
    for (const auto& [k, v] : kv)
        o.insert(k, v);
    return o;
}
// The keys come in pairs, a newer field and the older text it replaces: why and feedback, toGone
// and toText, detailCode and detail, off and reason. A row that sets both shows which one is
// believed.
const QString K_WHY = QStringLiteral("why");
const QString K_FEEDBACK = QStringLiteral("feedback");
const QString K_TO_GONE = QStringLiteral("toGone");
const QString K_TO_TEXT = QStringLiteral("toText");
const QString K_CODE = QStringLiteral("detailCode");
const QString K_DETAIL = QStringLiteral("detail");
const QString K_OFF = QStringLiteral("off");
const QString K_REASON = QStringLiteral("reason");
} // namespace

class TestLegacy : public QObject {
    Q_OBJECT

private slots:
    // Maps the feedback sentence to a short code, or to an empty text when it is not one of the
    // known sentences.
    void card_why_data() {
        QTest::addColumn<QJsonObject>("card");
        QTest::addColumn<QString>("why");
        QTest::newRow("closed") << obj({{K_FEEDBACK, QStringLiteral("사장님이 카드를 닫음")}}) << "closed";
        QTest::newRow("replaced") << obj({{K_FEEDBACK, QStringLiteral("새 보고로 대체됨")}}) << "replaced";
        // The reset words stand in the middle of the sentence and are found there, unlike the
        // closing sentence, which has to match as a whole.
        QTest::newRow("reset anywhere") << obj({{K_FEEDBACK, QStringLiteral("팀 흐름이 초기화되어 닫힘")}}) << "reset";
        QTest::newRow("redo") << obj({{K_FEEDBACK, QStringLiteral("앞 단계부터 다시 진행")}}) << "redo";
        // One added full stop is enough to make it an ordinary feedback text with no code.
        QTest::newRow("closed needs exact text")
            << obj({{K_FEEDBACK, QStringLiteral("사장님이 카드를 닫음.")}}) << QString();
        QTest::newRow("other text") << obj({{K_FEEDBACK, QStringLiteral("좋아요")}}) << QString();
        // A null value is treated like a missing field.
        QTest::newRow("feedback null") << obj({{K_FEEDBACK, QJsonValue::Null}}) << QString();
        QTest::newRow("nothing") << QJsonObject() << QString();
        // The two fields disagree on purpose: the old sentence alone would give "closed".
        QTest::newRow("newer field wins") << obj({{K_WHY, QStringLiteral("redo")},
                                                  {K_FEEDBACK, QStringLiteral("사장님이 카드를 닫음")}})
                                          << "redo";
        // An empty why is an answer, "no special reason", and must not send the code back to the
        // old sentence.
        QTest::newRow("newer field empty still decides")
            << obj({{K_WHY, QString()}, {K_FEEDBACK, QStringLiteral("사장님이 카드를 닫음")}}) << QString();
        // Here the fallback does happen: 3 is not a text, so why is ignored and the sentence gives
        // "replaced".
        QTest::newRow("newer field not a text")
            << obj({{K_WHY, 3}, {K_FEEDBACK, QStringLiteral("새 보고로 대체됨")}}) << "replaced";
    }
    void card_why() {
        QFETCH(QJsonObject, card);
        QFETCH(QString, why);
        // An empty and a null QString compare equal, so the rows without a code do not tell the
        // two apart.
        QCOMPARE(Legacy::card_why(card), why);
    }

    void card_to_gone_data() {
        QTest::addColumn<QJsonObject>("card");
        QTest::addColumn<bool>("gone");
        // The mark for somebody who has left stands at the end of the name. The same text is used
        // below against a newer field that says otherwise.
        const QString left = QStringLiteral("디자이너 (퇴사)");
        QTest::newRow("older text") << obj({{K_TO_TEXT, left}}) << true;
        // The same mark in front of the name does not count.
        QTest::newRow("older text not at end") << obj({{K_TO_TEXT, QStringLiteral("(퇴사) 디자이너")}}) << false;
        QTest::newRow("newer true") << obj({{K_TO_GONE, true}, {K_TO_TEXT, QStringLiteral("디자이너")}}) << true;
        QTest::newRow("newer false beats text") << obj({{K_TO_GONE, false}, {K_TO_TEXT, left}}) << false;
        // Presence alone decides here, whatever the type: a null toGone reads as false and the
        // text is not consulted. That differs from card_why, where a value of the wrong type falls
        // back to the sentence.
        QTest::newRow("newer null beats text") << obj({{K_TO_GONE, QJsonValue::Null}, {K_TO_TEXT, left}}) << false;
        QTest::newRow("nothing") << QJsonObject() << false;
    }
    void card_to_gone() {
        QFETCH(QJsonObject, card);
        QFETCH(bool, gone);
        QCOMPARE(Legacy::card_to_gone(card), gone);
    }

    // The detail text is searched for known words, and the order of the tests matters when a text
    // holds more than one of them.
    void offline_code_data() {
        QTest::addColumn<QJsonObject>("employee");
        QTest::addColumn<QString>("code");
        QTest::newRow("no session") << obj({{K_DETAIL, QStringLiteral("tmux 세션 없음")}}) << "no_session";
        // This text names both the missing session and the ended AI. The session is tested first,
        // so the answer is "no_session" and not "ai_exited".
        QTest::newRow("first test wins")
            << obj({{K_DETAIL, QStringLiteral("tmux 세션 없음 (AI 종료)")}}) << "no_session";
        QTest::newRow("ai exited") << obj({{K_DETAIL, QStringLiteral("AI가 종료됨")}}) << "ai_exited";
        QTest::newRow("login") << obj({{K_DETAIL, QStringLiteral("로그인이 필요합니다")}}) << "login";
        // An unknown detail gives no code rather than a general one.
        QTest::newRow("other") << obj({{K_DETAIL, QStringLiteral("released")}}) << QString();
        // The old text alone would point to "ai_exited"; the newer code overrides it.
        QTest::newRow("newer code") << obj({{K_CODE, QStringLiteral("login")}, {K_DETAIL, QStringLiteral("종료")}})
                                    << "login";
        // With the code present but empty, the text that gave "no_session" in the first row is no
        // longer read.
        QTest::newRow("newer code empty still decides")
            << obj({{K_CODE, QString()}, {K_DETAIL, QStringLiteral("tmux 세션 없음")}}) << QString();
    }
    void offline_code() {
        QFETCH(QJsonObject, employee);
        QFETCH(QString, code);
        QCOMPARE(Legacy::offline_code(employee), code);
    }

    // An approval counts as risky through its code or, when that field is absent, through the
    // wording of the older text.
    void approval_risky_data() {
        QTest::addColumn<QJsonObject>("employee");
        QTest::addColumn<bool>("risky");
        QTest::newRow("irreversible") << obj({{K_DETAIL, QStringLiteral("되돌릴 수 없는 작업: rm -rf build")}}) << true;
        QTest::newRow("danger tag") << obj({{K_DETAIL, QStringLiteral("[위험] git push --force")}}) << true;
        // The tag is honoured only at the start of the text; further on it may belong to the
        // command being quoted.
        QTest::newRow("tag not at start") << obj({{K_DETAIL, QStringLiteral("Bash [위험]")}}) << false;
        QTest::newRow("plain") << obj({{K_DETAIL, QStringLiteral("Bash: ls")}}) << false;
        // The plain "ls" would not be risky by its text, so the answer comes from the code alone.
        QTest::newRow("newer risky") << obj({{K_CODE, QStringLiteral("risky")}, {K_DETAIL, QStringLiteral("ls")}})
                                     << true;
        // The text starts with the tag, yet the empty code has already answered "not risky".
        QTest::newRow("newer empty still decides")
            << obj({{K_CODE, QString()}, {K_DETAIL, QStringLiteral("[위험] rm")}}) << false;
    }
    void approval_risky() {
        QFETCH(QJsonObject, employee);
        QFETCH(bool, risky);
        QCOMPARE(Legacy::approval_risky(employee), risky);
    }

    // Two generations of wording exist for each of the two answers, and both must go on being
    // understood.
    void isolation_off_data() {
        QTest::addColumn<QJsonObject>("iso");
        QTest::addColumn<QString>("off");
        // A changing remark about the time follows the sentence, so this wording cannot be
        // compared as a whole.
        QTest::newRow("boss old wording") << obj({{K_REASON, QStringLiteral("사장이 격리를 껐습니다 (3분 전)")}}) << "boss";
        QTest::newRow("boss new wording") << obj({{K_REASON, QStringLiteral("안전 모드 꺼짐: 사장님")}}) << "boss";
        QTest::newRow("next old wording") << obj({{K_REASON, QStringLiteral("다시 띄우면 격리됩니다")}}) << "next";
        QTest::newRow("next new wording")
            << obj({{K_REASON, QStringLiteral("다음에 다시 출근하면 안전 모드가 켜져요")}}) << "next";
        // The wording for "next", by contrast, has to match exactly: the added full stop makes it
        // unknown.
        QTest::newRow("next needs exact text") << obj({{K_REASON, QStringLiteral("다시 띄우면 격리됩니다.")}})
                                               << QString();
        QTest::newRow("other") << obj({{K_REASON, QStringLiteral("?")}}) << QString();
        // The reason alone would give "boss", so "next" can only come from the newer field.
        QTest::newRow("newer") << obj({{K_OFF, QStringLiteral("next")}, {K_REASON, QStringLiteral("안전 모드 꺼짐")}})
                               << "next";
        QTest::newRow("newer empty still decides")
            << obj({{K_OFF, QString()}, {K_REASON, QStringLiteral("안전 모드 꺼짐")}}) << QString();
    }
    void isolation_off() {
        QFETCH(QJsonObject, iso);
        QFETCH(QString, off);
        QCOMPARE(Legacy::isolation_off(iso), off);
    }

    // Tells a server that does not know a request from one that knows it and refused or failed.
    void unsupported_data() {
        QTest::addColumn<QJsonObject>("res");
        QTest::addColumn<bool>("unsupported");
        const QString ok = QStringLiteral("ok");
        const QString code = QStringLiteral("code");
        const QString error = QStringLiteral("error");
        // ok is looked at first: a successful answer is not called unsupported, even with both the
        // code and the error text present.
        QTest::newRow("success never")
            << obj({{ok, true}, {code, QStringLiteral("unsupported")}, {error, QStringLiteral("unknown type x")}})
            << false;
        QTest::newRow("code") << obj({{ok, false}, {code, QStringLiteral("unsupported")}}) << true;
        // The request's name follows the known words, so the text is recognised without knowing
        // which request it was.
        QTest::newRow("unknown type") << obj({{ok, false}, {error, QStringLiteral("unknown type: seats.set")}}) << true;
        // An error that already starts with the prefix shown for old servers must still be
        // recognised, so asking again about a rewritten answer gives the same result. The prefix
        // is a UTF-8 C string, hence fromUtf8().
        QTest::newRow("already rewritten")
            << obj({{ok, false}, {error, QString(QString::fromUtf8(Legacy::OLD_SERVER_PREFIX) + QStringLiteral(" 이 기능이 없어요"))}})
            << true;
        QTest::newRow("other failure") << obj({{ok, false}, {error, QStringLiteral("not found")}}) << false;
        // A different code is an ordinary failure, just like an unrelated error text.
        QTest::newRow("other code") << obj({{ok, false}, {code, QStringLiteral("denied")}}) << false;
    }
    void unsupported() {
        QFETCH(QJsonObject, res);
        QFETCH(bool, unsupported);
        QCOMPARE(Legacy::unsupported(res), unsupported);
    }

    void names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("real");
        QTest::addColumn<QString>("label");
        // The expected label goes through the same tr() as the code, so the row holds in whichever
        // language is loaded.
        QTest::newRow("real person") << QStringLiteral("김철수") << QStringLiteral("김철수")
                                     << Legacy::tr("임원 %1").arg(QStringLiteral("김철수"));
        // This and the next two rows are role words standing in the name field. They count as no
        // name, and all of them get the same general label.
        QTest::newRow("executive placeholder") << QStringLiteral("임원") << QString() << Legacy::tr("임원");
        QTest::newRow("guest placeholder") << QStringLiteral("손님") << QString() << Legacy::tr("임원");
        QTest::newRow("boss placeholder") << QStringLiteral("사장") << QString() << Legacy::tr("임원");
        QTest::newRow("missing") << QString() << QString() << Legacy::tr("임원");
    }
    void names() {
        QFETCH(QString, name);
        QFETCH(QString, real);
        QFETCH(QString, label);
        // A null name gives an object without the key, which is the missing case; obj() would have
        // stored an empty text instead.
        const QJsonObject person = name.isNull() ? QJsonObject() : obj({{QStringLiteral("name"), name}});
        QCOMPARE(Legacy::real_name(person), real);
        QCOMPARE(Legacy::exec_label(person), label);
    }

    // The Korean source texts themselves, so a wrong placeholder shows while no catalogue is loaded.
    void exec_label_in_korean() {
        // Spelled out instead of built with tr(), so %1 has to have been replaced by the name for
        // the two to be equal.
        QCOMPARE(Legacy::exec_label(obj({{QStringLiteral("name"), QStringLiteral("박")}})), QStringLiteral("임원 박"));
        QCOMPARE(Legacy::exec_label(obj({{QStringLiteral("name"), QStringLiteral("임원")}})), QStringLiteral("임원"));
    }
};

QTEST_GUILESS_MAIN(TestLegacy)
#include "tst_legacy.moc"
