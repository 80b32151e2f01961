// Character sheets and looks: the marker recolouring, look codes, the look of an employee, the picker's
// starting look, the 17 animations, and the look picker widget.
#include "core/text_hash.h"
#include "world/character_frames.h"
#include "world/look_picker.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

namespace {

// Decodes the literal as UTF-8, so the Korean roles and the plain ASCII names can share one table.
// An empty literal gives an empty QString.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Puts the pixel into a 1 by 1 image and runs the same recolored() that whole sheets go through.
// ARGB32 stores colour and alpha separately, so the half and fully transparent rows get back
// exactly the bits they put in; a premultiplied format would lose the colour of a pixel with alpha
// 0.
QRgb recolor_pixel(QRgb pixel, QRgb hair, QRgb top) {
    QImage one(1, 1, QImage::Format_ARGB32);
    one.setPixel(0, 0, pixel);
    return CharacterFrames::recolored(one, hair, top).pixel(0, 0);
}

// Loads the untouched sheet straight from the Qt resources, as the reference for the recoloured
// one. The conversion matters because the PNG reader chooses its own format, and two QImages of
// different formats do not compare equal.
QImage base(const QString& name) {
    return QImage(QStringLiteral(":/assets/characters/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
}

// Recognises the current swatch by the text of its style sheet. A change of the picker's border
// width or style has to be repeated here, or the swatch tests fail although the picker still marks
// the right button.
bool has_current_border(const QPushButton* b) {
    return b->styleSheet().contains(QStringLiteral("3px solid"));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. The class has no fields, so a test gets nothing
// from the one before except what CharacterFrames itself keeps, such as its shared sheets.
class TestCharacterFrames : public QObject {
    Q_OBJECT

private slots:
    // ------------------------------------------------------------ recolouring

    void recolour_pixels_data() {
        // The level of a marker pixel divided by 160 scales the target colour: pure green takes
        // the hair colour, equal red and blue without green takes the top colour. Green 200 with
        // hair red 90 gives 200 / 160 * 90 = 112.5, so 113.
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QRgb>("expected");
        // Hair 5a3a24 (90, 58, 36), top 3f8f5a (63, 143, 90).
        QTest::newRow("green 160 is the hair colour") << qRgb(0, 160, 0) << qRgb(90, 58, 36);
        // 1.25 times: 112.5, 72.5, 45 rounded half up.
        QTest::newRow("green 200 is lighter") << qRgb(0, 200, 0) << qRgb(113, 73, 45);
        // 80 / 160 halves all three channels without a remainder: 90, 58, 36 become 45, 29, 18.
        QTest::newRow("green 80 is half") << qRgb(0, 80, 0) << qRgb(45, 29, 18);
        // 0.75 times: 47.25, 107.25, 67.5.
        QTest::newRow("magenta 120 is the top at 0.75") << qRgb(120, 0, 120) << qRgb(47, 107, 68);
        QTest::newRow("magenta 160 is the top colour") << qRgb(160, 0, 160) << qRgb(63, 143, 90);
        // One step between red and blue is enough to make it an ordinary pixel; the match is
        // exact, with no tolerance.
        QTest::newRow("red and blue differ: unchanged") << qRgb(120, 0, 121) << qRgb(120, 0, 121);
        // Alpha 254 already counts as not opaque, so the soft edges of a sheet keep their colour.
        QTest::newRow("not fully opaque: unchanged") << qRgba(0, 160, 0, 254) << qRgba(0, 160, 0, 254);
        QTest::newRow("transparent marker: unchanged") << qRgba(160, 0, 160, 0) << qRgba(160, 0, 160, 0);
        // Black has no marker level at all. Scaling by 0 would give black as well, so the result
        // is the same by either route.
        QTest::newRow("pure black: unchanged") << qRgb(0, 0, 0) << qRgb(0, 0, 0);
        // A single step of red beside the green rules the marker out: red and blue must both be
        // exactly 0.
        QTest::newRow("green with some red: unchanged") << qRgb(1, 160, 0) << qRgb(1, 160, 0);
        QTest::newRow("pure red: unchanged") << qRgb(200, 0, 0) << qRgb(200, 0, 0);
        QTest::newRow("skin: unchanged") << qRgb(244, 198, 160) << qRgb(244, 198, 160);
    }
    void recolour_pixels() {
        QFETCH(QRgb, pixel);
        QFETCH(QRgb, expected);
        // Hair and top differ in all three channels, so a marker sent to the wrong one of the two
        // fails its row.
        QCOMPARE(recolor_pixel(pixel, qRgb(0x5a, 0x3a, 0x24), qRgb(0x3f, 0x8f, 0x5a)), expected);
    }

    // Channels above 255 stop there; a light colour's light shade goes white.
    void recolour_clamps() {
        // 200 / 160 is 1.25. Red 217 becomes 271 and stops at 255, green 119 becomes 148.75 and
        // blue 155 becomes 193.75, rounded to 149 and 194. The top colour is 0 here because a
        // green marker does not use it.
        QCOMPARE(recolor_pixel(qRgb(0, 200, 0), qRgb(0xd9, 0x77, 0x9b), 0), qRgb(255, 149, 194));
        // 255 / 160 is about 1.59, and even the smallest channel, 223, becomes about 355. All
        // three stop at 255 instead of wrapping round to a dark value.
        QCOMPARE(recolor_pixel(qRgb(255, 0, 255), 0, qRgb(0xdf, 0xe2, 0xe8)), qRgb(255, 255, 255));
    }

    // A custom code is drawn from the base sheet its first two characters name, recoloured; the sheet
    // is made once and shared.
    void custom_sheet_from_base_data() {
        // A code has 16 characters: the sex letter, 0 or 1 for glasses, a dash, six hex digits of
        // hair, a dash, six hex digits of top. The four rows cover both letters with both digits,
        // and so all four base sheets.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("base");
        QTest::newRow("male with glasses") << QStringLiteral("m1-5a3a24-3f8f5a") << QStringLiteral("base_m_g");
        QTest::newRow("male") << QStringLiteral("m0-d2a650-3d7fd1") << QStringLiteral("base_m");
        QTest::newRow("female") << QStringLiteral("f0-b0463a-e8873a") << QStringLiteral("base_f");
        QTest::newRow("female with glasses") << QStringLiteral("f1-3f62a8-cc4444") << QStringLiteral("base_f_g");
    }
    void custom_sheet_from_base() {
        QFETCH(QString, code);
        QFETCH(QString, base);
        QCOMPARE(CharacterFrames::base_sheet_name(code), base);
        const QImage sheet = CharacterFrames::sheet(code);
        // Three columns and ten rows of 32 by 32 frames.
        QCOMPARE(sheet.size(), QSize(96, 320));
        // In "m1-5a3a24-3f8f5a" the hair starts at index 3 and the top at index 10. The hex digits
        // hold no alpha, so 0xff is put in front; 5a3a24 becomes 0xff5a3a24, an opaque QRgb.
        const QRgb hair = 0xff000000u | code.mid(3, 6).toUInt(nullptr, 16);
        const QRgb top = 0xff000000u | code.mid(10, 6).toUInt(nullptr, 16);
        // The leading :: is needed: the fetched variable base hides the helper function of the
        // same name.
        QCOMPARE(sheet, CharacterFrames::recolored(::base(base), hair, top));
        // Copies of a QImage that share their data have the same cache key, while a sheet drawn
        // again would get a new one even with equal pixels. This tells a shared sheet from one
        // that merely looks the same.
        QCOMPARE(CharacterFrames::sheet(code).cacheKey(), sheet.cacheKey());
        // No marker survives the recolouring.
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) {
                // Repeats the marker rule from the other side, on opaque pixels. It can hold only
                // for target colours that do not look like markers themselves: hair 00ff00 would
                // come out as pure green again. Keep that in mind when adding rows.
                const QRgb p = sheet.pixel(x, y);
                if (qAlpha(p) == 255)
                    QVERIFY(!(qRed(p) == 0 && qBlue(p) == 0 && qGreen(p) > 0) &&
                            !(qGreen(p) == 0 && qRed(p) == qBlue(p) && qRed(p) > 0));
            }
    }

    void preset_sheets_and_frames() {
        // BOSS is not among LOOKS, the presets for employees, so it is appended to be covered as
        // well.
        for (const QString& look : CharacterFrames::LOOKS + QStringList{CharacterFrames::BOSS}) {
            QCOMPARE(CharacterFrames::sheet(look).size(), QSize(96, 320));
            // Column 1 in row 0 starts 32 pixels from the left edge. The frame is compared with a
            // plain cut from the sheet.
            QCOMPARE(CharacterFrames::frame(look, 1, 0),
                     CharacterFrames::sheet(look).copy(QRect(32, 0, 32, 32)));
        }
        // Column 2 starts at 2 * 32 = 64 and row 9 at 9 * 32 = 288. This is the last cell, which
        // ends exactly at the sheet's edges, 96 and 320.
        QCOMPARE(CharacterFrames::frame_rect(2, 9), QRect(64, 288, 32, 32));
        // 3 and 10 are the first column and row past the end. They have to be refused explicitly,
        // since QImage::copy() beyond the edge returns a transparent picture and not a null one.
        QVERIFY(CharacterFrames::frame(QStringLiteral("dev"), 3, 0).isNull());
        QVERIFY(CharacterFrames::frame(QStringLiteral("dev"), 0, 10).isNull());
        QVERIFY(CharacterFrames::sheet(QStringLiteral("nobody")).isNull());
        QVERIFY(CharacterFrames::sheet(QString()).isNull());
        // An upper-case code is neither a custom code nor a preset name, so there is no sheet for
        // it; it is not converted to lower case.
        QVERIFY(CharacterFrames::sheet(QStringLiteral("M1-5A3A24-3F8F5A")).isNull());
    }

    // ------------------------------------------------------------ look codes

    void is_custom_data() {
        // The refused rows break one rule at a time where they can: case, length, the places of
        // the dashes, the two leading characters and the hex digits.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("custom");
        QTest::newRow("male, glasses") << QStringLiteral("m1-5a3a24-3f8f5a") << true;
        QTest::newRow("female, none") << QStringLiteral("f0-000000-ffffff") << true;
        // With one case allowed, a look has a single spelling, so codes can be compared as plain
        // text.
        QTest::newRow("upper-case digits") << QStringLiteral("m1-5A3A24-3f8f5a") << false;
        QTest::newRow("upper-case sex") << QStringLiteral("M1-5a3a24-3f8f5a") << false;
        QTest::newRow("missing top") << QStringLiteral("m1-5a3a24") << false;
        QTest::newRow("missing dash") << QStringLiteral("m15a3a24-3f8f5a") << false;
        QTest::newRow("one character more") << QStringLiteral("m1-5a3a24-3f8f5a0") << false;
        // One digit was moved from the hair to the top, so the length is still 16. A check of the
        // length alone would let it pass; the second dash is at index 8 instead of 9.
        QTest::newRow("short colour") << QStringLiteral("m1-5a3a2-3f8f5a0") << false;
        QTest::newRow("other sex letter") << QStringLiteral("x1-5a3a24-3f8f5a") << false;
        QTest::newRow("glasses 2") << QStringLiteral("m2-5a3a24-3f8f5a") << false;
        QTest::newRow("underscore") << QStringLiteral("m1_5a3a24-3f8f5a") << false;
        QTest::newRow("not hex") << QStringLiteral("m1-5a3a2g-3f8f5a") << false;
        // Also 16 characters long, but the blank shifts all the parts by one place.
        QTest::newRow("leading blank") << QStringLiteral(" m1-5a3a24-3f8f5") << false;
        QTest::newRow("preset name") << QStringLiteral("dev") << false;
        QTest::newRow("boss") << QStringLiteral("boss") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void is_custom() {
        QFETCH(QString, code);
        QFETCH(bool, custom);
        QCOMPARE(CharacterFrames::is_custom(code), custom);
        // The base sheet's name is empty exactly when the code is not custom, so both functions
        // have to follow the same rule.
        QCOMPARE(CharacterFrames::base_sheet_name(code).isEmpty(), !custom);
    }

    // The four rows are the four combinations of sex and glasses, so swapping the two arguments of
    // make_look() fails on m1 and f0.
    void make_look_round_trip_data() {
        QTest::addColumn<bool>("female");
        QTest::addColumn<bool>("glasses");
        QTest::addColumn<QString>("code");
        QTest::newRow("m1") << false << true << QStringLiteral("m1-5a3a24-3f8f5a");
        QTest::newRow("f0") << true << false << QStringLiteral("f0-b0463a-e8873a");
        QTest::newRow("f1") << true << true << QStringLiteral("f1-d9779b-3a3d48");
        QTest::newRow("m0") << false << false << QStringLiteral("m0-123abc-def456");
    }
    void make_look_round_trip() {
        QFETCH(bool, female);
        QFETCH(bool, glasses);
        QFETCH(QString, code);
        // The colours go in as bare hex digits, without a leading #, in the form they have inside
        // the code.
        QCOMPARE(CharacterFrames::make_look(female, glasses, code.mid(3, 6), code.mid(10, 6)), code);
        // The picker takes the code apart and look() puts it together again, so parsing and
        // building are checked against each other. The widget need not be shown for this.
        LookPicker picker;
        picker.set_look(code);
        QCOMPARE(picker.female(), female);
        QCOMPARE(picker.glasses(), glasses);
        QCOMPARE(picker.look(), code);
    }

    // Random looks are custom codes from the palettes: female about half the time, glasses about a
    // third (a seeded generator, so the counts are fixed).
    void random_looks() {
        // The fixed seed makes the draws repeat in each run. A change in the number or order of
        // the random calls inside random_look() gives other counts, though they should stay within
        // the limits below.
        QRandomGenerator rng(12345);
        const int n = 3000;
        int female = 0, glasses = 0;
        QSet<QString> hairs, tops;
        for (int i = 0; i < n; ++i) {
            const QString code = CharacterFrames::random_look(rng);
            QVERIFY2(CharacterFrames::is_custom(code), qPrintable(code));
            QVERIFY(CharacterFrames::HAIR_COLORS.contains(code.mid(3, 6)));
            QVERIFY(CharacterFrames::TOP_COLORS.contains(code.mid(10, 6)));
            // The comparison gives a bool, which counts as 0 or 1.
            female += code[0] == u'f';
            glasses += code[1] == u'1';
            hairs.insert(code.mid(3, 6));
            tops.insert(code.mid(10, 6));
        }
        // n / 2 is 1500 and n / 20 is 150, so 1351 to 1649 female looks pass.
        QVERIFY2(qAbs(female - n / 2) < n / 20, qPrintable(QString::number(female)));
        // n / 3 is 1000, so 851 to 1149 looks with glasses pass.
        QVERIFY2(qAbs(glasses - n / 3) < n / 20, qPrintable(QString::number(glasses)));
        // Eight different colours have to turn up among the draws. With 3000 draws a missing one
        // means that the choice leaves part of the palette out. A palette of another size needs
        // another number here.
        QCOMPARE(hairs.size(), 8);
        QCOMPARE(tops.size(), 8);
        // The overload without a generator has no seed to fix, so just the form of its result can
        // be checked.
        QVERIFY(CharacterFrames::is_custom(CharacterFrames::random_look()));
    }

    // ------------------------------------------------------------ the look of an employee

    void look_for_data() {
        // The rules are tried in this order: a well-formed custom code, the name as a preset once
        // digits at its end are dropped, keywords in the role, and last the hash of the name. Most
        // rows are built so that a later rule would give something else.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("look");
        QTest::newRow("custom code wins") << s("dev") << s("디자이너") << s("f1-3f62a8-cc4444") << s("f1-3f62a8-cc4444");
        // The capital F makes the code malformed. It counts as no code at all, and the name
        // decides.
        QTest::newRow("malformed custom ignored") << s("dev") << s("") << s("F1-3f62a8-cc4444") << s("dev");
        // "dev3" loses its 3 and matches the preset, so the designer's role is not looked at.
        QTest::newRow("name before role") << s("dev3") << s("디자이너") << s("") << s("dev");
        QTest::newRow("digits at the end") << s("design10") << s("") << s("") << s("design");
        QTest::newRow("plain preset name") << s("mkt") << s("engineer") << s("") << s("mkt");
        // The a after the 2 keeps the digit from being dropped, and "pm2a" is no preset. The look
        // in this row is a placeholder which look_for() replaces with the hashed one.
        QTest::newRow("digits inside") << s("pm2a") << s("") << s("") << s("pm"); // hash of "pm2a", see below
        // Both words are in the role, so the order in which the keywords are tried decides.
        QTest::newRow("design before product") << s("ops") << s("Product Designer") << s("") << s("design");
        QTest::newRow("korean marketing") << s("ops") << s("마케팅 담당") << s("") << s("mkt");
        QTest::newRow("korean planning") << s("ops") << s("서비스 기획") << s("") << s("pm");
        QTest::newRow("korean development") << s("ops") << s("개발자") << s("") << s("dev");
        // Keywords in a role match in either case, unlike preset names, which must be lower case.
        QTest::newRow("pm upper-case") << s("ops") << s("Senior PM") << s("") << s("pm");
        QTest::newRow("engineer") << s("ops") << s("Backend Engineer") << s("") << s("dev");
        QTest::newRow("developer") << s("ops") << s("Developer") << s("") << s("dev");
        QTest::newRow("marketer") << s("ops") << s("Marketer") << s("") << s("mkt");
        QTest::newRow("planner") << s("ops") << s("Planner") << s("") << s("pm");
        // The hash of "ops" leaves 3 when divided by 4, and pm is the preset at index 3. Rows
        // named "ops" whose role has no keyword end up here.
        QTest::newRow("hash of ops") << s("ops") << s("") << s("") << s("pm");
        QTest::newRow("hash of Kim") << s("Kim") << s("") << s("") << s("dev");
        QTest::newRow("hash of 아리") << s("아리") << s("") << s("") << s("mkt");
        // Dropping the digits leaves no preset name and there is no role, so the hash is the rule
        // that remains.
        QTest::newRow("only digits") << s("123") << s("") << s("") << s("pm");
        QTest::newRow("upper-case name is no preset") << s("Dev") << s("") << s("") << s("pm");
        // A home PC's megabyte of a role is read as far as a screen shows it.
        QTest::newRow("long role, keyword at its start") << s("ops") << QString(u"디자이너" + QString(1'000'000, u'x')) << s("") << s("design");
        // The keyword lies behind a million characters and is not reached, so "ops" gets its
        // hashed preset as if the role said nothing.
        QTest::newRow("long role, keyword past what shows") << s("ops") << QString(QString(1'000'000, u'x') + u"디자이너") << s("") << s("pm");
    }
    void look_for() {
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(QString, custom);
        QFETCH(QString, look);
        // Two rows take their expected look from the hash itself. currentDataTag() returns a char
        // pointer; wrapping the other side in a QByteArray compares the text and not the
        // addresses.
        if (QTest::currentDataTag() == QByteArray("digits inside") ||
            QTest::currentDataTag() == QByteArray("upper-case name is no preset"))
            look = CharacterFrames::LOOKS.at(int(TextHash::fnv1a(name) % 4));
        QCOMPARE(CharacterFrames::look_for(name, role, custom), look);
    }

    // The hash rule uses the stable text hash, so the same name gets the same preset in every run.
    void look_for_hash_is_stable() {
        // Fixes the hash to a known value, which repeated calls within one run could not do. The
        // last byte 9b is 155, and 155 modulo 4 is 3, so the name gets the preset at index 3.
        // Changing the hash would give existing employees another look.
        QCOMPARE(TextHash::fnv1a(QStringLiteral("ops")), 0xb822999bu);
        QCOMPARE(CharacterFrames::look_for(QStringLiteral("ops"), QString()), QStringLiteral("pm"));
        for (const QString& n : {QStringLiteral("a"), QStringLiteral("zeta"), QStringLiteral("직원")})
            QCOMPARE(CharacterFrames::look_for(n, QString()), CharacterFrames::look_for(n, QString()));
    }

    // insert() replaces the value under the same key, so the name and role stay as they are while
    // the look goes through a valid code, a number and a preset name.
    void look_for_record() {
        QJsonObject e{{s("name"), s("ops")}, {s("role"), s("Product Designer")}};
        QCOMPARE(CharacterFrames::look_for(e), QStringLiteral("design"));
        e.insert(QStringLiteral("look"), QStringLiteral("m0-a9abb8-cc4444"));
        QCOMPARE(CharacterFrames::look_for(e), QStringLiteral("m0-a9abb8-cc4444"));
        e.insert(QStringLiteral("look"), 42); // not a text: the name and role decide
        QCOMPARE(CharacterFrames::look_for(e), QStringLiteral("design"));
        e.insert(QStringLiteral("look"), QStringLiteral("boss")); // a preset name is no custom code
        QCOMPARE(CharacterFrames::look_for(e), QStringLiteral("design"));
        // An empty record reads as empty texts and still gets a look, by the same rules.
        QCOMPARE(CharacterFrames::look_for(QJsonObject{}), CharacterFrames::look_for(QString(), QString()));
    }

    // The picker can edit custom codes alone, so a preset is translated into the code it starts
    // from. The rows reach their presets by name, by role and by hash, and the last one passes a
    // custom code through although the name is a preset.
    void picker_look_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("look");
        QTest::newRow("mkt") << s("mkt") << s("") << s("") << s("f0-b0463a-e8873a");
        QTest::newRow("dev by role") << s("ops") << s("개발") << s("") << s("m1-5a3a24-3f8f5a");
        QTest::newRow("design") << s("design2") << s("") << s("") << s("f0-2a2230-8c5bc4");
        QTest::newRow("pm by hash") << s("ops") << s("") << s("") << s("m0-d2a650-3d7fd1");
        QTest::newRow("custom") << s("mkt") << s("") << s("m0-a9abb8-dfe2e8") << s("m0-a9abb8-dfe2e8");
    }
    void picker_look() {
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(QString, custom);
        QFETCH(QString, look);
        QCOMPARE(CharacterFrames::picker_look(name, role, custom), look);
    }

    // The boss has a sheet but no starting code, and an empty answer tells the caller that the
    // look has none.
    void preset_picker_only_for_employee_presets() {
        QCOMPARE(CharacterFrames::preset_picker(QStringLiteral("dev")), QStringLiteral("m1-5a3a24-3f8f5a"));
        QVERIFY(CharacterFrames::preset_picker(CharacterFrames::BOSS).isEmpty());
        QVERIFY(CharacterFrames::preset_picker(QString()).isEmpty());
    }

    // ------------------------------------------------------------ animations

    void animations_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("frames"); // frame i is column i mod 3, row i div 3
        QTest::addColumn<double>("fps");
        // The middle column comes twice, so the step swings 0, 1, 2 and back through 1. Four
        // frames at 8 a second make a cycle of half a second.
        QTest::newRow("walk_down") << s("walk_down") << QList<int>{0, 1, 2, 1} << 8.0;
        QTest::newRow("walk_left") << s("walk_left") << QList<int>{3, 4, 5, 4} << 8.0;
        QTest::newRow("walk_right") << s("walk_right") << QList<int>{6, 7, 8, 7} << 8.0;
        QTest::newRow("walk_up") << s("walk_up") << QList<int>{9, 10, 11, 10} << 8.0;
        // Standing still uses the middle walking frame of the same direction, so a figure that
        // stops does not jump to another drawing.
        QTest::newRow("idle_down") << s("idle_down") << QList<int>{1} << 1.0;
        QTest::newRow("idle_left") << s("idle_left") << QList<int>{4} << 1.0;
        QTest::newRow("idle_right") << s("idle_right") << QList<int>{7} << 1.0;
        QTest::newRow("idle_up") << s("idle_up") << QList<int>{10} << 1.0;
        // The three seated sets start at 12, 18 and 24 and take two rows each: one resting frame,
        // two for typing, two for raising. The sixth cell, 17, 23 or 29, belongs to no animation.
        QTest::newRow("sit_rest") << s("sit_rest") << QList<int>{12} << 1.0;
        QTest::newRow("sit_type") << s("sit_type") << QList<int>{13, 14} << 5.0;
        QTest::newRow("sit_raise") << s("sit_raise") << QList<int>{15, 16} << 3.0;
        QTest::newRow("sitb_rest") << s("sitb_rest") << QList<int>{18} << 1.0;
        QTest::newRow("sitb_type") << s("sitb_type") << QList<int>{19, 20} << 5.0;
        QTest::newRow("sitb_raise") << s("sitb_raise") << QList<int>{21, 22} << 3.0;
        QTest::newRow("sits_rest") << s("sits_rest") << QList<int>{24} << 1.0;
        QTest::newRow("sits_type") << s("sits_type") << QList<int>{25, 26} << 5.0;
        QTest::newRow("sits_raise") << s("sits_raise") << QList<int>{27, 28} << 3.0;
    }
    void animations() {
        QFETCH(QString, name);
        QFETCH(QList<int>, frames);
        QFETCH(double, fps);
        // One preset and one custom look, because their sheets come about in different ways but
        // must have the same layout.
        for (const QString& look : {QStringLiteral("boss"), QStringLiteral("f1-3f62a8-cc4444")}) {
            const SpriteFrames set = CharacterFrames::build(look);
            const Animation* a = set.animation(name);
            // A missing name gives a null pointer, so this has to come before the reads below.
            QVERIFY2(a, qPrintable(name));
            QCOMPARE(a->frames, frames);
            QCOMPARE(a->fps, fps);
            QVERIFY(a->loop);
        }
    }

    void animation_set_is_shared() {
        const SpriteFrames a = CharacterFrames::build(QStringLiteral("dev"));
        const SpriteFrames b = CharacterFrames::build(QStringLiteral("dev"));
        // Compares the order of the names too, not just which ones there are.
        QCOMPARE(a.names(), CharacterFrames::ANIMATIONS);
        QCOMPARE(a.sheet().count(), 30);
        // The same sheet (one image cache) for every figure with this look.
        QCOMPARE(a.sheet().atlas().cacheKey(), b.sheet().atlas().cacheKey());
        (void)a.sheet().image(4);
        // Drawing frame 4 through a fills the image cache, and b reports the same count because
        // the two sets use the same one. With separate caches a look would be scaled and stored
        // again for each figure.
        QCOMPARE(b.sheet().cached(), a.sheet().cached());
        QCOMPARE(CharacterFrames::sprite_sheet(QStringLiteral("dev")).atlas().cacheKey(), a.sheet().atlas().cacheKey());
    }

    void seated_animation_data() {
        QTest::addColumn<QString>("pose");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("left working") << s("left") << s("working") << s("sits_type") << false;
        // There are no frames of their own for the right side: it takes those of the left, and
        // seated_mirrored() tells the caller to flip them.
        QTest::newRow("right approval") << s("right") << s("needs_approval") << s("sits_raise") << true;
        QTest::newRow("up idle") << s("up") << s("idle") << s("sitb_rest") << false;
        QTest::newRow("down working") << s("down") << s("working") << s("sit_type") << false;
        // A pose that is not known falls back to the set used for down, unmirrored, and a state
        // without a pose of its own rests.
        QTest::newRow("unknown pose, trust") << s("") << s("needs_trust") << s("sit_rest") << false;
    }
    void seated_animation() {
        QFETCH(QString, pose);
        QFETCH(QString, state);
        QFETCH(QString, name);
        QFETCH(bool, mirrored);
        QCOMPARE(CharacterFrames::seated_animation(pose, state), name);
        QCOMPARE(CharacterFrames::seated_mirrored(pose), mirrored);
    }

    // ------------------------------------------------------------ the look picker

    void picker_toggles() {
        LookPicker picker;
        QVERIFY(CharacterFrames::is_custom(picker.look())); // complete once created
        // The tests find the buttons by object name, so these names must stay when the picker's
        // layout changes.
        auto* male = picker.findChild<QPushButton*>(QStringLiteral("look_male"));
        auto* female = picker.findChild<QPushButton*>(QStringLiteral("look_female"));
        auto* glasses = picker.findChild<QPushButton*>(QStringLiteral("look_glasses"));
        QVERIFY(male && female && glasses);
        // Starts from a known code, since the look a new picker begins with is not fixed here.
        picker.set_look(QStringLiteral("m0-5a3a24-3f8f5a"));
        female->click();
        // A plain checkable button would switch itself off on the second click, so the picker has
        // to keep the current sex pressed.
        female->click(); // twice: still female, still shown pressed
        QVERIFY(picker.female());
        QVERIFY(female->isChecked());
        QVERIFY(!male->isChecked());
        male->click();
        QVERIFY(!picker.female());
        QVERIFY(male->isChecked());
        QVERIFY(!female->isChecked());
        glasses->click();
        QVERIFY(picker.glasses());
        QVERIFY(glasses->isChecked());
        glasses->click();
        QVERIFY(!picker.glasses());
        QVERIFY(!glasses->isChecked());
        // After all the clicks the code is back where it began, so the toggles have left the two
        // colours alone.
        QCOMPARE(picker.look(), QStringLiteral("m0-5a3a24-3f8f5a"));
    }

    void picker_swatches() {
        LookPicker picker;
        picker.set_look(QStringLiteral("f1-5a3a24-3f8f5a"));
        // A swatch carries its colour in its object name, so these lookups also need the two
        // colours to be in the palettes.
        auto* hair = picker.findChild<QPushButton*>(QStringLiteral("hair_d9779b"));
        auto* top = picker.findChild<QPushButton*>(QStringLiteral("top_3a3d48"));
        QVERIFY(hair && top);
        QVERIFY(has_current_border(picker.findChild<QPushButton*>(QStringLiteral("hair_5a3a24"))));
        hair->click();
        top->click();
        // Each click replaced its own six digits and left the sex and the glasses in place.
        QCOMPARE(picker.look(), QStringLiteral("f1-d9779b-3a3d48"));
        QVERIFY(has_current_border(hair));
        QVERIFY(has_current_border(top));
        QVERIFY(!has_current_border(picker.findChild<QPushButton*>(QStringLiteral("hair_5a3a24"))));
        // Measured while the swatch is current, so the thick border must not make the button
        // larger and move its neighbours.
        QCOMPARE(hair->size(), QSize(34, 34));
        // A click on a swatch leaves the keyboard focus where it was, for example in a text field
        // beside the picker.
        QCOMPARE(hair->focusPolicy(), Qt::NoFocus);
    }

    // Colours outside the palettes are kept, and no swatch shows as current.
    void picker_keeps_other_colours() {
        LookPicker picker;
        picker.set_look(QStringLiteral("m1-010203-fefefe"));
        QCOMPARE(picker.look(), QStringLiteral("m1-010203-fefefe"));
        // The search returns all the buttons, so the toggles have to be filtered out by name
        // before the border is checked.
        for (const QPushButton* b : picker.findChildren<QPushButton*>())
            if (b->objectName().startsWith(QStringLiteral("hair_")) || b->objectName().startsWith(QStringLiteral("top_")))
                QVERIFY2(!has_current_border(b), qPrintable(b->objectName()));
        auto* preview = picker.findChild<QLabel*>(QStringLiteral("look_preview"));
        QVERIFY(preview);
        // 96 is three times the 32 pixels of a frame.
        QCOMPARE(preview->pixmap().size(), QSize(96, 96));
    }

    void picker_rejects_other_codes_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("preset") << QStringLiteral("dev");
        QTest::newRow("empty") << QString();
        QTest::newRow("upper-case") << QStringLiteral("M1-5A3A24-3F8F5A");
        QTest::newRow("missing part") << QStringLiteral("m1-5a3a24");
    }
    void picker_rejects_other_codes() {
        QFETCH(QString, code);
        // A new picker already has a complete look. A code it cannot use must leave it with a
        // valid one whose colours are in the palettes, so look() can be stored at any moment.
        LookPicker picker;
        picker.set_look(code);
        const QString look = picker.look();
        QVERIFY(CharacterFrames::is_custom(look));
        QVERIFY(CharacterFrames::HAIR_COLORS.contains(picker.hair()));
        QVERIFY(CharacterFrames::TOP_COLORS.contains(picker.top()));
    }
};

// Widgets need a QApplication, which this macro sets up before it runs the slots. The moc file
// comes after it because a class with Q_OBJECT in a .cpp file needs its generated code included
// there.
QTEST_MAIN(TestCharacterFrames)
#include "tst_character_frames.moc"
