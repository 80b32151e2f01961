// The elevator panel as the boss sees it: the pixel-art plate at a whole scale, which button faces
// light for which building, what a press on a floor that cannot be reached says, and that a ride to
// another floor reports that floor once.
#include "core/floors.h"
#include "world/elevator_panel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {

// n floors named 층1 … 층n on nodes n1 … nn; the floors listed in `off` have their PC off.
QJsonArray building_of(int n, const QList<int>& off = {}) {
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out.append(QJsonObject{{QStringLiteral("node"), QStringLiteral("n%1").arg(i)},
                               {QStringLiteral("name"), QStringLiteral("층%1").arg(i)},
                               {QStringLiteral("online"), !off.contains(i)}});
    return out;
}

// The button faces as one letter per floor button: o out of reach, O online, L lit.
QString faces(const ElevatorPanel& panel) {
    QString out;
    for (int n = 1; n <= ElevatorPanel::BUTTONS; ++n)
        out += panel.face(n) == ElevatorPanel::LIT ? u'L' : panel.face(n) == ElevatorPanel::ONLINE ? u'O' : u'o';
    return out;
}

QImage scaled_art(const char* name, int scale) {
    const QImage img = QImage(QStringLiteral(":/assets/ui/%1.png").arg(QLatin1String(name))).convertToFormat(QImage::Format_ARGB32);
    return img.scaled(img.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage grabbed(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether `shown` has the picture's pixels wherever the picture is opaque (a grab fills the rest).
bool same_where_opaque(const QImage& shown, const QImage& picture) {
    if (shown.size() != picture.size())
        return false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255 && shown.pixel(x, y) != picture.pixel(x, y))
                return false;
    return true;
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect drawn_part(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class TestElevatorPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> _screen;
    std::unique_ptr<Floors> _floors;
    std::unique_ptr<ElevatorPanel> _panel;

    ElevatorPanel& open_at(const QJsonArray& list, const QString& current, QSize size = {1000, 800}) {
        _floors->list = list;
        _floors->current = current;
        _screen->resize(size);
        _panel = std::make_unique<ElevatorPanel>(_floors.get(), _screen.get());
        _screen->show();
        _panel->open();
        return *_panel;
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

private slots:
    void init() {
        _screen = std::make_unique<QWidget>();
        // open() asks for a fresh list; with a token it goes to an address where nobody answers, so the
        // floors filled in by hand stay.
        qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9");
        _floors = std::make_unique<Floors>();
        _floors->token_fn = [] { return QStringLiteral("tok"); };
    }
    void cleanup() {
        _panel.reset();
        _screen.reset();
        _floors.reset();
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    void faces_display_and_caption_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("off");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("faces");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("lines");
        QTest::newRow("one floor, here") << 1 << QList<int>{} << QStringLiteral("n1") << QStringLiteral("Looooooooo")
                                         << QStringLiteral("1F") << 1;
        QTest::newRow("three, one off") << 3 << QList<int>{3} << QStringLiteral("N2") << QStringLiteral("OLoooooooo")
                                        << QStringLiteral("2F") << 3;
        QTest::newRow("ten, top here") << 10 << QList<int>{4} << QStringLiteral("n10") << QStringLiteral("OOOoOOOOOL")
                                       << QStringLiteral("10F") << 10;
        QTest::newRow("twelve, above the buttons")
            << 12 << QList<int>{} << QStringLiteral("n12") << QStringLiteral("OOOOOOOOOO") << QStringLiteral("12F") << 12;
        QTest::newRow("current elsewhere") << 2 << QList<int>{} << QStringLiteral("other") << QStringLiteral("OOoooooooo")
                                           << QStringLiteral("F") << 2;
    }
    // Every floor of the building has a caption line, only the first ten a button; every button stays
    // pressable whatever its face, so its explanation can show.
    void faces_display_and_caption() {
        QFETCH(int, count);
        QFETCH(QList<int>, off);
        QFETCH(QString, current);
        QFETCH(QString, faces);
        QFETCH(QString, display);
        QFETCH(int, lines);
        ElevatorPanel& panel = open_at(building_of(count, off), current);
        QCOMPARE(::faces(panel), faces);
        QCOMPARE(panel.display_text(), display);
        const QStringList caption = panel.caption().split(u'\n');
        QCOMPARE(caption.size(), lines);
        QCOMPARE(caption.last(), QStringLiteral("%1F  층%1 · %2").arg(count).arg(
                                     current.compare(QStringLiteral("n%1").arg(count), Qt::CaseInsensitive) == 0
                                         ? QStringLiteral("지금 여기")
                                         : off.contains(count) ? QStringLiteral("PC 꺼짐") : QStringLiteral("켜짐")));
        QCOMPARE(panel.buttons().size(), ElevatorPanel::BUTTONS);
        for (QAbstractButton* b : panel.buttons()) {
            QVERIFY(b->isEnabled());
            QVERIFY(b->isVisible());
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
    }

    void buttons_that_cannot_ride_explain_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("the current floor") << 2 << QStringLiteral("2F · 지금 이 층이에요");
        QTest::newRow("a floor that is not there")
            << 4 << QStringLiteral("4F 는 아직 없어요.\n다른 PC 에 quorvel 를 설치하고 같은 계정으로 로그인하면 이 층이 생겨요.");
        QTest::newRow("a floor whose PC is off") << 3 << QStringLiteral("3F 층3 의 PC 가 꺼져 있어 갈 수 없어요");
    }
    void buttons_that_cannot_ride_explain() {
        QFETCH(int, button);
        QFETCH(QString, caption);
        ElevatorPanel& panel = open_at(building_of(3, {3}), QStringLiteral("n2"));
        QSignalSpy chosen(&panel, &ElevatorPanel::chosen);
        const QString face_before = faces(panel);
        click(panel.buttons().at(button - 1));
        QCOMPARE(panel.caption(), caption);
        QVERIFY(!panel.travelling());
        QVERIFY(panel.isVisible());
        QCOMPARE(faces(panel), face_before);
        QCOMPARE(panel.display_text(), QStringLiteral("2F"));
        // The caption's new lines are laid out below the plate.
        QCOMPARE(panel.caption_widget()->geometry().top(), panel.plate()->geometry().bottom() + 1 + 10);
        QVERIFY(panel.caption_widget()->height() >= 22 * int(caption.count(u'\n') + 1) + 12);
        QTest::qWait(ElevatorPanel::TRAVEL_MS + 100);
        QCOMPARE(chosen.size(), 0);
    }

    // A press on an online floor lights its button and shows the way out of the floor being left;
    // after the wait the panel is gone and the floor is reported once, a second press meanwhile is
    // ignored.
    void riding_to_an_online_floor() {
        ElevatorPanel& panel = open_at(building_of(4), QStringLiteral("n3"));
        QSignalSpy chosen(&panel, &ElevatorPanel::chosen);
        click(panel.buttons().at(0));
        QVERIFY(panel.travelling());
        QCOMPARE(faces(panel), QStringLiteral("LOLOoooooo"));
        QCOMPARE(panel.display_text(), QStringLiteral("v3F"));
        click(panel.buttons().at(3));
        QCOMPARE(panel.display_text(), QStringLiteral("v3F"));
        QVERIFY(chosen.wait(2000));
        QVERIFY(panel.isHidden());
        QTest::qWait(ElevatorPanel::TRAVEL_MS + 100);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("n1"));
    }

    // A press on the plate between its buttons keeps the panel; one on the dim layer or on the caption
    // closes it, and so does the close bar.
    void what_closes_the_panel() {
        ElevatorPanel& panel = open_at(building_of(2), QStringLiteral("n1"));
        QSignalSpy closed(&panel, &ElevatorPanel::closed);
        const int s = panel.scale();
        QTest::mouseClick(panel.plate(), Qt::LeftButton, {}, QPoint(4 * s, 100 * s));
        QVERIFY(panel.isVisible());
        QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.caption_widget()->geometry().center());
        QVERIFY(panel.isHidden());
        panel.open();
        click(panel.close_button());
        QVERIFY(panel.isHidden());
        QCOMPARE(closed.size(), 2);
    }

    void plate_scales_by_a_whole_factor_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("scale");
        // Three caption lines take 22 × 3 + 12 = 78; the plate fits with 24 of margins besides.
        QTest::newRow("roomy") << QSize(1000, 800) << 3;    // (800 - 102) / 184 = 3.8
        QTest::newRow("tall and wide") << QSize(1600, 1400) << 7; // (1400 - 102) / 184 = 7.05
        QTest::newRow("narrow") << QSize(300, 1400) << 4;   // (300 - 24) / 64 = 4.3
        QTest::newRow("tiny") << QSize(200, 200) << 2;      // never below 2
    }
    // The plate, a button face and the display are the pictures enlarged pixel for pixel.
    void plate_scales_by_a_whole_factor() {
        QFETCH(QSize, size);
        QFETCH(int, scale);
        ElevatorPanel& panel = open_at(building_of(3), QStringLiteral("n2"), size);
        QCOMPARE(panel.scale(), scale);
        QCOMPARE(panel.plate()->size(), QSize(ElevatorPanel::PLATE_W, ElevatorPanel::PLATE_H) * scale);
        const QSize plate_size = panel.plate()->size();
        QCOMPARE(panel.plate()->pos(), QPoint((size.width() - plate_size.width()) / 2,
                                              std::max(8, (size.height() - plate_size.height() - 78) / 2)));
        const QImage plate = grabbed(panel.plate());
        const QImage art = scaled_art("elevator_plate", scale);
        // The top band above the display has no parts on it.
        QVERIFY(same_where_opaque(plate.copy(0, 0, plate.width(), 6 * scale), art.copy(0, 0, art.width(), 6 * scale)));
        // Floor 1 shows its online face, floor 2 its lit one, in their places on the plate.
        const int side = ElevatorPanel::BTN * scale;
        const QImage buttons = scaled_art("elevator_buttons", scale);
        QAbstractButton* first = panel.buttons().at(0);
        QCOMPARE(first->geometry(), QRect(ElevatorPanel::button_pos(1) * scale, QSize(side, side)));
        const QImage face = buttons.copy(0, side, side, side);
        QVERIFY(same_where_opaque(grabbed(first), face));
        QVERIFY(same_where_opaque(grabbed(panel.buttons().at(1)), buttons.copy(side, 2 * side, side, side)));
        // The display's "2F" is 2 × 6 − 1 glyph pixels wide, centred.
        const QImage display = panel.findChild<QLabel*>(QStringLiteral("elevator_display"))->pixmap().toImage();
        const QRect text = drawn_part(display);
        QCOMPARE(text.size(), QSize(11 * scale, 7 * scale));
        QCOMPARE(text.left(), (ElevatorPanel::SCREEN_RECT.width() * scale - 11 * scale) / 2);
    }

    // With QUORVEL_SHOT set, the panel over a plain floor colour in Korean and English.
    void screenshot() {
        const QString shot = qEnvironmentVariable("QUORVEL_SHOT");
        if (shot.isEmpty())
            QSKIP("QUORVEL_SHOT names where the pictures go");
        QJsonArray list = building_of(4, {4});
        QJsonObject named = list.at(1).toObject();
        named.insert(QStringLiteral("name"), QStringLiteral("디자인실"));
        list.replace(1, named);
        QPalette floor = _screen->palette();
        floor.setColor(QPalette::Window, QColor(224, 206, 174));
        _screen->setPalette(floor);
        _screen->setAutoFillBackground(true);
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            QTranslator english;
            if (lang == QStringLiteral("en")) {
                QVERIFY(english.load(QStringLiteral(":/i18n/quorvel_en.qm")));
                QCoreApplication::installTranslator(&english);
            }
            ElevatorPanel& panel = open_at(list, QStringLiteral("n2"), QSize(900, 760));
            _screen->grab().save(shot + QStringLiteral(".%1.png").arg(lang));
            click(panel.buttons().at(5));
            _screen->grab().save(shot + QStringLiteral(".%1.missing.png").arg(lang));
            click(panel.buttons().at(2));
            _screen->grab().save(shot + QStringLiteral(".%1.ride.png").arg(lang));
            QCoreApplication::removeTranslator(&english);
        }
    }
};

QTEST_MAIN(TestElevatorPanel)
#include "tst_elevator_panel.moc"
