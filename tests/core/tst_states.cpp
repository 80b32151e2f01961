/*
 * Checks the texts, colours, model lists and walking speeds that States gives out. Most cases are
 * table driven: a _data method fills rows and the method of the same base name runs once per row.
 * States keeps its model lists and speeds in static members, so init() and cleanup() reset them
 * around each row, and no row may count on what an earlier one left. Source texts are Korean, and
 * a case that wants translations calls translate_on() first. Settings go through a temporary user
 * directory set before the first case.
 */
#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/states.h"

#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
// Translates a few source texts of one context, so "translated" and "shown as sent" can be told apart.
class FakeTranslator : public QTranslator {
public:
    QHash<QString, QString> texts; // source text -> translation, context "States"

    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        if (QLatin1String(context) != QLatin1String("States"))
            return QString();
        // A source text not in the table gives a null string, which Qt takes as "no translation"
        // and shows the source text instead.
        return texts.value(QString::fromUtf8(source));
    }
    // The base class calls itself empty when no catalogue was loaded, and installTranslator()
    // would then return false and send no language change event.
    bool isEmpty() const override { return false; }
};

QJsonObject employee(const QString& state, const QString& detail, const QString& code = QString()) {
    QJsonObject e{{QStringLiteral("state"), state}, {QStringLiteral("detail"), detail}};
    // Tests for null, not empty: leaving the argument out gives an object without the key, while
    // an empty but non-null code would still be inserted.
    if (!code.isNull())
        e.insert(QStringLiteral("detailCode"), code);
    return e;
}

// Undefined leaves a key out, which differs from an empty string: item(QString()) has an "id"
// holding "", item(QJsonValue::Undefined) has no "id" at all.
QJsonObject item(const QJsonValue& id, const QJsonValue& label = QJsonValue::Undefined) {
    QJsonObject o;
    if (!id.isUndefined())
        o.insert(QStringLiteral("id"), id);
    if (!label.isUndefined())
        o.insert(QStringLiteral("label"), label);
    return o;
}

QStringList ids(const ModelList& rows) {
    QStringList out;
    for (const ModelRow& r : rows)
        out << r.id;
    return out;
}

QStringList labels(const ModelList& rows) {
    QStringList out;
    for (const ModelRow& r : rows)
        out << r.label;
    return out;
}
} // namespace

class TestStates : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // Qt keeps only a pointer to an installed translator, so this is a member that outlives each
    // case, and cleanup() takes it out again.
    FakeTranslator _tr;

    void translate_on() {
        // Replaces the whole table, so repeated calls leave the same texts. The last entry keeps
        // its %1, since the number is filled into the translated text.
        _tr.texts = {{QStringLiteral("승인 필요!"), QStringLiteral("Needs approval!")},
                     {QStringLiteral("기본 모델"), QStringLiteral("Default model")},
                     {QStringLiteral("기본"), QStringLiteral("Default")},
                     {QStringLiteral("작업 창이 닫힘"), QStringLiteral("Work window closed")},
                     {QStringLiteral("%1배"), QStringLiteral("%1x")}};
        QCoreApplication::installTranslator(&_tr);
    }

private slots:
    void initTestCase() {
        QVERIFY(_dir.isValid());
        // Has to come before any case asks for settings_file(), because the cases write to that
        // file and cleanup() deletes it.
        AppPaths::set_user_dir(_dir.path());
    }
    // Runs before every data row too, so a list set by one row cannot change the counts of the
    // next.
    void init() { States::forget_models(); }
    // Qt Test calls this even when a case fails, so a failed check leaves no translator, settings
    // file or changed speed behind. Removing a translator that was not installed, or a file that
    // does not exist, does nothing.
    void cleanup() {
        QCoreApplication::removeTranslator(&_tr);
        QFile::remove(AppPaths::settings_file());
        States::boss_walk = States::emp_walk = States::WALK_DEFAULT;
    }

    void labels_and_colours_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::newRow("starting") << "starting" << QStringLiteral("출근 중") << 0.55 << 0.6 << 0.72;
        QTest::newRow("needs_trust") << "needs_trust" << QStringLiteral("폴더 신뢰 필요") << 0.98 << 0.62 << 0.2;
        QTest::newRow("idle") << "idle" << QStringLiteral("대기") << 0.36 << 0.8 << 0.46;
        QTest::newRow("working") << "working" << QStringLiteral("작업 중") << 0.32 << 0.6 << 1.0;
        QTest::newRow("needs_approval") << "needs_approval" << QStringLiteral("승인 필요!") << 1.0 << 0.32 << 0.32;
        QTest::newRow("offline") << "offline" << QStringLiteral("퇴근") << 0.38 << 0.38 << 0.42;
        // A state outside the known six is shown under its own name in opaque white. The match is
        // exact, so "Idle" counts as unknown as well.
        QTest::newRow("unknown is its own name, white") << "on_break" << QStringLiteral("on_break") << 1.0 << 1.0 << 1.0;
        QTest::newRow("case matters") << "Idle" << QStringLiteral("Idle") << 1.0 << 1.0 << 1.0;
        QTest::newRow("empty") << "" << QString() << 1.0 << 1.0 << 1.0;
    }
    void labels_and_colours() {
        QFETCH(QString, state);
        QFETCH(QString, label);
        QFETCH(double, r);
        QFETCH(double, g);
        QFETCH(double, b);
        QCOMPARE(States::label(state), label);
        const QColor c = States::color(state);
        // The tolerance leaves room for colours rounded to 8 bits per channel, which are off by at
        // most 1/510, about 0.00196. For example, 0.55 becomes 140/255, about 0.549.
        QVERIFY2(qAbs(c.redF() - r) < 0.002 && qAbs(c.greenF() - g) < 0.002 && qAbs(c.blueF() - b) < 0.002,
                 qPrintable(c.name()));
        QCOMPARE(c.alphaF(), 1.0f);
    }

    void label_is_translated() {
        translate_on();
        QCOMPARE(States::label(QStringLiteral("needs_approval")), QStringLiteral("Needs approval!"));
        QCOMPARE(States::label(QStringLiteral("on_break")), QStringLiteral("on_break"));
    }

    void engine_labels_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("label");
        QTest::newRow("agy") << "agy" << "Google (agy)";
        QTest::newRow("codex") << "codex" << "Codex";
        QTest::newRow("claude") << "claude" << "Claude";
        // An empty or unlisted engine gets the same label as "claude"; the model list and the help
        // text fall back the same way.
        QTest::newRow("empty") << "" << "Claude";
        QTest::newRow("other") << "gemini" << "Claude";
    }
    void engine_labels() {
        QFETCH(QString, engine);
        QFETCH(QString, label);
        QCOMPARE(States::engine_label(engine), label);
    }

    void built_in_models_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("labels");
        // The first row has an empty id and stands for the default model. Only its label goes
        // through translation here; the others are the same in both languages.
        const QStringList claude_ids{QString(), u"fable"_s, u"opus"_s, u"sonnet"_s, u"haiku"_s};
        const QStringList claude_labels{u"Default model"_s, u"Fable"_s, u"Opus"_s, u"Sonnet"_s, u"Haiku"_s};
        QTest::newRow("claude") << "claude" << claude_ids << claude_labels;
        QTest::newRow("agy") << "agy" << QStringList{QString()} << QStringList{u"Default"_s};
        QTest::newRow("codex") << "codex" << QStringList{QString()} << QStringList{u"Default"_s};
        QTest::newRow("other uses claude") << "other" << claude_ids << claude_labels;
        QTest::newRow("empty uses claude") << "" << claude_ids << claude_labels;
    }
    void built_in_models() {
        QFETCH(QString, engine);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, labels);
        translate_on();
        const ModelList rows = States::models_for(engine);
        // The :: is needed because the fetched locals ids and labels hide the helper functions of
        // the same names.
        QCOMPARE(::ids(rows), ids);
        QCOMPARE(::labels(rows), labels);
        // Reading a built-in list must not mark the engine as fetched; only set_remote_models()
        // does that.
        QVERIFY(States::models_fetched.isEmpty());
    }

    void built_in_default_in_korean() {
        QCOMPARE(States::models_for(QStringLiteral("claude")).first().label, QStringLiteral("기본 모델"));
        QCOMPARE(States::models_for(QStringLiteral("codex")).first().label, QStringLiteral("기본"));
    }

    void set_remote_models_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("labels");
        // An item with an empty id adds no row of its own; its label replaces that of the default
        // row, and no translation touches it.
        QTest::newRow("named default shown as sent, label falls back to id")
            << "codex" << QJsonArray{item(QString(), QStringLiteral("Auto")), item(QStringLiteral("gpt-5"))}
            << QStringList{QString(), u"gpt-5"_s} << QStringList{u"Auto"_s, u"gpt-5"_s};
        // An empty list still replaces the built-in one: claude drops from five rows to the
        // default row alone, and the engine still counts as fetched.
        QTest::newRow("claude, empty list: only the default row")
            << "claude" << QJsonArray() << QStringList{QString()} << QStringList{u"Default model"_s};
        QTest::newRow("order as received, default first")
            << "agy"
            << QJsonArray{item(QStringLiteral("z"), QStringLiteral("Zed")), item(QStringLiteral("a"), QStringLiteral("Ay"))}
            << QStringList{QString(), u"z"_s, u"a"_s} << QStringList{u"Default"_s, u"Zed"_s, u"Ay"_s};
        QTest::newRow("missing id relabels the default")
            << "agy" << QJsonArray{item(QJsonValue::Undefined, QStringLiteral("Auto")), item(QStringLiteral("m1"))}
            << QStringList{QString(), u"m1"_s} << QStringList{u"Auto"_s, u"m1"_s};
        // The text and the number are not objects. The item with an empty id has no label, so the
        // default keeps its own. The numeric id 3 drops its item entirely; read as an empty id, it
        // would have renamed the default to "Three". The numeric label 5 is ignored and the id
        // "opus" shown, not the built-in "Opus".
        QTest::newRow("junk items are dropped")
            << "claude"
            << QJsonArray{QStringLiteral("opus"), 7, item(QString()), item(3, QStringLiteral("Three")),
                          item(QStringLiteral("opus"), 5)}
            << QStringList{QString(), u"opus"_s} << QStringList{u"Default model"_s, u"opus"_s};
    }
    void set_remote_models() {
        QFETCH(QString, engine);
        QFETCH(QJsonArray, items);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, labels);
        translate_on();
        States::set_remote_models(engine, items);
        QVERIFY(States::models_fetched.contains(engine));
        QCOMPARE(States::models_fetched.size(), 1);
        QCOMPARE(::ids(States::models_for(engine)), ids);
        QCOMPARE(::labels(States::models_for(engine)), labels);
    }

    void remote_list_stays_per_engine_until_forgotten() {
        States::set_remote_models(QStringLiteral("codex"), {item(QStringLiteral("gpt-5"), QStringLiteral("GPT-5"))});
        QCOMPARE(States::models_for(QStringLiteral("agy")).size(), 1);
        QCOMPARE(States::models_for(QStringLiteral("claude")).size(), 5);
        QCOMPARE(States::model_label(QStringLiteral("gpt-5"), QStringLiteral("codex")), QStringLiteral("GPT-5"));
        // Without an engine the claude list is searched, and an id not found there comes back
        // unchanged.
        QCOMPARE(States::model_label(QStringLiteral("gpt-5")), QStringLiteral("gpt-5")); // claude list
        QCOMPARE(States::model_label(QStringLiteral("opus")), QStringLiteral("Opus"));
        // Clears both the fetched marks and the lists, so codex is back to its single default row
        // and "gpt-5" loses its label.
        States::forget_models();
        QVERIFY(States::models_fetched.isEmpty());
        QCOMPARE(::ids(States::models_for(QStringLiteral("codex"))), QStringList{QString()});
        QCOMPARE(States::model_label(QStringLiteral("gpt-5"), QStringLiteral("codex")), QStringLiteral("gpt-5"));
    }

    void model_help() {
        // Two line feeds mean three lines of help.
        QCOMPARE(States::model_help(QStringLiteral("claude")).count(u'\n'), 2);
        QCOMPARE(States::model_help(QStringLiteral("other")), States::model_help(QStringLiteral("claude")));
        QVERIFY(States::model_help(QStringLiteral("agy")).startsWith(QStringLiteral("사장님 agy 계정에서")));
        QVERIFY(States::model_help(QStringLiteral("codex")).startsWith(QStringLiteral("사장님 ChatGPT 계정에서")));
    }

    void detail_text_data() {
        QTest::addColumn<QJsonObject>("e");
        QTest::addColumn<QString>("text");
        const QString w = QStringLiteral("working");
        const QString off = QStringLiteral("offline");
        const QString appr = QStringLiteral("needs_approval");
        QTest::newRow("working as sent") << employee(w, QStringLiteral("빌드 중")) << QStringLiteral("빌드 중");
        QTest::newRow("empty") << employee(w, QString()) << QString();
        QTest::newRow("missing") << QJsonObject{{QStringLiteral("state"), w}} << QString();
        // "ready", "released" and "adopted" are status words rather than text for the user, so
        // they give an empty result.
        QTest::newRow("ready") << employee(w, QStringLiteral("ready")) << QString();
        QTest::newRow("released") << employee(off, QStringLiteral("released")) << QString();
        QTest::newRow("adopted") << employee(QStringLiteral("idle"), QStringLiteral("adopted")) << QString();
        // While approval is needed only the part before the first line feed is shown;
        // approval_more() gives the rest.
        QTest::newRow("approval: first line")
            << employee(appr, QStringLiteral("Bash: rm -rf build\n자세히\n더")) << QStringLiteral("Bash: rm -rf build");
        QTest::newRow("approval: single line") << employee(appr, QStringLiteral("Edit a.txt")) << QStringLiteral("Edit a.txt");
        QTest::newRow("offline: no session")
            << employee(off, QStringLiteral("tmux 세션 없음")) << QStringLiteral("작업 창이 닫힘");
        QTest::newRow("offline: agent ended") << employee(off, QStringLiteral("AI 종료")) << QStringLiteral("AI가 종료됨");
        QTest::newRow("offline: login as sent")
            << employee(off, QStringLiteral("로그인 필요")) << QStringLiteral("로그인 필요");
        // The text alone would give the closed window message, but detailCode is looked at first
        // and "ai_exited" decides.
        QTest::newRow("offline: code wins over text")
            << employee(off, QStringLiteral("tmux 세션 없음"), QStringLiteral("ai_exited")) << QStringLiteral("AI가 종료됨");
        QTest::newRow("offline: other as sent") << employee(off, QStringLiteral("점심")) << QStringLiteral("점심");
        // A detail that is not a string reads as empty instead of being turned into "3".
        QTest::newRow("wrong type") << QJsonObject{{QStringLiteral("state"), w}, {QStringLiteral("detail"), 3}}
                                    << QString();
    }
    void detail_text() {
        QFETCH(QJsonObject, e);
        QFETCH(QString, text);
        QCOMPARE(States::detail_text(e), text);
    }

    void offline_reason_is_translated() {
        translate_on();
        QCOMPARE(States::detail_text(employee(QStringLiteral("offline"), QStringLiteral("tmux 세션 없음"))),
                 QStringLiteral("Work window closed"));
    }

    void approval_parts_data() {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("more");
        QTest::newRow("one line") << "Bash: ls" << "Bash: ls" << "";
        // The split is at the first line feed only. The rest, "\n  -la \n\t", then loses the white
        // space at both ends and leaves "-la".
        QTest::newRow("more trimmed") << "Bash: ls\n\n  -la \n\t" << "Bash: ls" << "-la";
        QTest::newRow("empty head") << "\nrest" << "" << "rest";
        QTest::newRow("only a line feed") << "x\n" << "x" << "";
    }
    void approval_parts() {
        QFETCH(QString, detail);
        QFETCH(QString, head);
        QFETCH(QString, more);
        QCOMPARE(States::approval_head(detail), head);
        QCOMPARE(States::approval_more(detail), more);
    }

    void snap_walk_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("snapped");
        QTest::newRow("below min") << 0.2 << 1.0;
        // Speeds snap to steps of 0.5 between 1 and 5: 2.74 is 5.48 steps, which rounds to 5 and
        // gives 2.5, while 2.76 is 5.52 steps and gives 3.0.
        QTest::newRow("down") << 2.74 << 2.5;
        QTest::newRow("up") << 2.76 << 3.0;
        // 2.25 is exactly 4.5 steps and must go up to 5. Rounding halves to the even step would
        // give 2.0 here, whereas 1.75, at 3.5 steps, gives 2.0 either way.
        QTest::newRow("half goes up") << 2.25 << 2.5;
        QTest::newRow("half goes up at 1.75") << 1.75 << 2.0;
        QTest::newRow("above max") << 9.0 << 5.0;
        QTest::newRow("negative") << -3.0 << 1.0;
        QTest::newRow("exact") << 4.5 << 4.5;
        // Comparisons with NaN are false, so limits alone might let it through; it has to end at
        // the minimum.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 5.0;
    }
    void snap_walk() {
        QFETCH(double, v);
        QFETCH(double, snapped);
        QCOMPARE(States::_snap_walk(v), snapped);
    }

    void walk_label_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("label");
        // Whole speeds are written without a decimal part, so 2.0 reads "2" and not "2.0".
        QTest::newRow("whole") << 2.0 << QStringLiteral("2배");
        QTest::newRow("half") << 2.5 << QStringLiteral("2.5배");
        QTest::newRow("min") << 1.0 << QStringLiteral("1배");
        QTest::newRow("max") << 5.0 << QStringLiteral("5배");
    }
    void walk_label() {
        QFETCH(double, v);
        QFETCH(QString, label);
        QCOMPARE(States::walk_label(v), label);
    }

    void walk_label_is_translated() {
        translate_on();
        QCOMPARE(States::walk_label(3.0), QStringLiteral("3x"));
        QCOMPARE(States::walk_label(1.5), QStringLiteral("1.5x"));
    }

    void load_walk_snaps_what_is_saved() {
        const QString file = AppPaths::settings_file();
        QVERIFY(ConfigFile::write(file, QStringLiteral("walk"), QStringLiteral("boss"), QStringLiteral("3.3")));
        // A value that load_walk() must overwrite: the file has no employee key yet, and a missing
        // key gives the minimum rather than keeping 4.0. The saved 3.3 is 6.6 steps, rounds to 7
        // and loads as 3.5.
        States::emp_walk = 4.0;
        States::load_walk();
        QCOMPARE(States::boss_walk, 3.5);
        QCOMPARE(States::emp_walk, 1.0); // missing key

        QVERIFY(ConfigFile::write(file, QStringLiteral("walk"), QStringLiteral("employee"), QStringLiteral("fast")));
        States::emp_walk = 4.0;
        States::load_walk();
        QCOMPARE(States::emp_walk, 1.0); // not a number
    }

    void load_walk_without_file_keeps_memory() {
        States::boss_walk = 2.5;
        States::emp_walk = 4.0;
        // cleanup() has removed any settings file, so nothing is loaded and both speeds stay. This
        // differs from a file that exists but lacks a key, which resets that speed to 1.
        States::load_walk();
        QCOMPARE(States::boss_walk, 2.5);
        QCOMPARE(States::emp_walk, 4.0);
    }

    void save_walk_keeps_other_sections() {
        const QString file = AppPaths::settings_file();
        // Puts a foreign section in the file first, so that a save which rewrote the file with
        // only the speeds would be noticed.
        QVERIFY(ConfigFile::write(file, QStringLiteral("bridge"), QStringLiteral("host"), QStringLiteral("pc.local")));
        States::boss_walk = 2.5;
        States::emp_walk = 5.0;
        QVERIFY(States::save_walk());
        QCOMPARE(ConfigFile::read(file, QStringLiteral("bridge"), QStringLiteral("host")).toString(),
                 QStringLiteral("pc.local"));
        // Both speeds are changed in memory after the save, so the values compared below can only
        // have come from the file.
        States::boss_walk = States::emp_walk = 1.0;
        States::load_walk();
        QCOMPARE(States::boss_walk, 2.5);
        QCOMPARE(States::emp_walk, 5.0);
    }
};

QTEST_GUILESS_MAIN(TestStates)
#include "tst_states.moc"
