// The names dialog against the stand-in account service: when it is needed, which names it sends, and
// how a refusal shows under its field.
#include "account/account_stub.h"
#include "core/clock.h"
#include "core/floors.h"
#include "core/text_contrast.h"
#include "setup/names_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestNamesDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStub> _stub;
    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<Floors> _floors;
    std::unique_ptr<NamesDialog> _dialog;

    // PATCH calls the stand-in received, as "METHOD path".
    [[nodiscard]] QStringList patches() const {
        QStringList out;
        // Calls with other methods are passed over, so loading the document cannot disturb the
        // expected lists; the rest keep the order of received().
        for (const AccountStub::Request& r : _stub->received()) {
            if (r.method == "PATCH")
                out << QString::fromLatin1(r.method) + u' ' + r.path;
        }
        return out;
    }

    // Loads the stand-in's document, then leaves the names as the row wants them.
    void load(bool boss_set, bool company_named) {
        // refresh() returns before the answer is in, hence the wait. The names are changed after
        // it, when the loaded document can no longer overwrite them.
        _floors->refresh();
        QTRY_VERIFY(_floors->is_loaded());
        QVERIFY(_floors->names_supported);
        if (!boss_set)
            _floors->boss_name.clear();
        _floors->company_named = company_named;
        // Forget the loading traffic, so that a test counts the calls its own clicks cause.
        _stub->clear_received();
    }

private slots:
    void init() {
        _stub = std::make_unique<AccountStub>(AccountStub::Options{});
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
        qputenv("OFFICE_ACCOUNT_URL", _stub->url().toUtf8());
        _clock = std::make_unique<FakeClock>(1);
        _floors = std::make_unique<Floors>();
        _floors->set_clock(_clock.get());
        _floors->token_fn = [] { return QStringLiteral("demo-account-token"); };
        _dialog = std::make_unique<NamesDialog>(_floors.get());
    }
    void cleanup() {
        // Users go before what they use: the dialog was given a pointer to Floors, and Floors one
        // to the clock. The clock stays until the next init() replaces it, when no Floors refers
        // to it any more.
        _dialog.reset();
        _floors.reset();
        _stub.reset();
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    void needed_data() {
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("names_supported");
        QTest::addColumn<QString>("boss");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("needed");
        QTest::newRow("both set") << true << true << "김사장" << true << false;
        QTest::newRow("no boss name") << true << true << "" << true << true;
        QTest::newRow("company not named") << true << true << "김사장" << false << true;
        // In this row and the next both names are missing as well, yet the answer is no: without
        // names support or a token, a missing name does not count.
        QTest::newRow("names not reported") << true << false << "" << false << false;
        QTest::newRow("no token") << false << true << "" << false << false;
    }
    void needed() {
        QFETCH(bool, token);
        QFETCH(bool, names_supported);
        QFETCH(QString, boss);
        QFETCH(bool, named);
        QFETCH(bool, needed);
        if (!token)
            _floors->token_fn = [] { return QString(); };
        _floors->names_supported = names_supported;
        _floors->boss_name = boss;
        _floors->company_named = named;
        QCOMPARE(_dialog->needed(), needed);
    }

    void open_fills_from_the_service() {
        // The boss keeps the name the service gave and the company has none, so the first field is
        // filled and locked while the second is empty and open for typing.
        load(true, false);
        _floors->company_address = QStringLiteral("apple-banana-orange");
        _dialog->open();
        QVERIFY(!_dialog->isHidden());
        QCOMPARE(_dialog->boss_field->text(), QStringLiteral("김사장"));
        QVERIFY(_dialog->boss_field->isReadOnly());
        QVERIFY(_dialog->company_field->text().isEmpty());
        QVERIFY(!_dialog->company_field->isReadOnly());
        QCOMPARE(_dialog->address_text(), QStringLiteral("우리 회사 주소: apple-banana-orange (다른 사장님이 찾아올 때 써요)"));
        QCOMPARE(_dialog->boss_field->maxLength(), 30);
        QVERIFY(_dialog->boss_field->placeholderText().startsWith(QStringLiteral("예: ")));
    }

    void only_the_company_goes_when_the_boss_has_a_name() {
        load(true, false);
        _dialog->open();
        // The spaces around the name are deliberate: it must arrive trimmed, with the space inside
        // it kept.
        _dialog->company_field->setText(QStringLiteral("  새 상사 "));
        _dialog->ok_button->click();
        // The dialog hides when the company name has gone through, so the list of calls is
        // complete once this wait ends.
        QTRY_VERIFY(_dialog->isHidden());
        QCOMPARE(patches(), QStringList{QStringLiteral("PATCH /company")});
        QCOMPARE(_stub->received().last().json().value(QStringLiteral("name")).toString(), QStringLiteral("새 상사"));
    }

    void empty_names_send_nothing() {
        load(false, false);
        _dialog->open();
        _dialog->company_field->setText(QStringLiteral("새 상사"));
        // Three spaces count as an empty name, just like the cleared field further down.
        _dialog->boss_field->setText(QStringLiteral("   "));
        _dialog->ok_button->click();
        QCOMPARE(_dialog->boss_error(), QStringLiteral("사장 이름을 적어 주세요"));
        _dialog->boss_field->setText(QStringLiteral("정사장"));
        _dialog->company_field->clear();
        // Return in a field submits as the button does. This second try has a boss name but no
        // company name, so the first error must go and the other one appear.
        emit _dialog->company_field->returnPressed();
        QVERIFY(_dialog->boss_error().isEmpty());
        QCOMPARE(_dialog->company_error(), QStringLiteral("회사 이름을 적어 주세요"));
        // A call that must not happen cannot be awaited, so give a stray one 50 ms to arrive
        // before looking.
        QTest::qWait(50);
        QVERIFY(patches().isEmpty());
        QVERIFY(_dialog->ok_button->isEnabled());
    }

    void a_refused_boss_name_keeps_the_company_back() {
        load(false, false);
        _stub->set_failure("PATCH", QStringLiteral("/me"), QStringLiteral("name_taken"), 409);
        _dialog->open();
        _dialog->boss_field->setText(QStringLiteral("정사장"));
        _dialog->company_field->setText(QStringLiteral("새 상사"));
        _dialog->ok_button->click();
        QVERIFY(!_dialog->ok_button->isEnabled()); // while the request runs
        QTRY_VERIFY(_dialog->ok_button->isEnabled());
        QCOMPARE(_dialog->boss_error(), QStringLiteral("이미 다른 사장님이 쓰고 있는 이름이에요. 다른 이름을 골라 주세요."));
        // The boss name goes first and its refusal ends the round, so no company call follows. The
        // field stays editable for another name.
        QCOMPARE(patches(), QStringList{QStringLiteral("PATCH /me")});
        QVERIFY(!_dialog->boss_field->isReadOnly());
        QVERIFY(!_dialog->isHidden());
    }

    void a_refused_company_name_is_sent_alone_next_time() {
        load(false, false);
        _stub->set_failure("PATCH", QStringLiteral("/company"), QStringLiteral("name_taken"), 409);
        _dialog->open();
        _dialog->boss_field->setText(QStringLiteral("정사장"));
        _dialog->company_field->setText(QStringLiteral("새 상사"));
        _dialog->ok_button->click();
        QTRY_VERIFY(!_dialog->company_error().isEmpty());
        QVERIFY(_dialog->ok_button->isEnabled());
        QCOMPARE(patches(), (QStringList{QStringLiteral("PATCH /me"), QStringLiteral("PATCH /company")}));
        // The boss name was accepted before the company name failed, so it is locked now. That is
        // why the second click below sends the company alone.
        QVERIFY(_dialog->boss_field->isReadOnly());
        QVERIFY(!_dialog->isHidden());

        // Drops the scripted refusal, and then the calls of the first round, so that the next list
        // shows the second click by itself.
        _stub->clear_script();
        _stub->clear_received();
        _dialog->ok_button->click();
        QTRY_VERIFY(_dialog->isHidden());
        QCOMPARE(patches(), QStringList{QStringLiteral("PATCH /company")});
        QCOMPARE(_floors->boss_name, QStringLiteral("정사장"));
    }

    void later_sends_nothing() {
        load(false, false);
        _dialog->open();
        _dialog->boss_field->setText(QStringLiteral("정사장"));
        _dialog->later_button->click();
        QVERIFY(_dialog->isHidden());
        QTest::qWait(50);
        QVERIFY(patches().isEmpty());
    }

    // Its buttons and fields are the dark panel's, their texts readable on their fills.
    void buttons_and_fields_read_on_the_dark_panel() {
        load(false, false);
        _dialog->resize(420, 420);
        _dialog->open();
        // The picture is taken once the window is on screen, laid out at the size set above.
        QVERIFY(QTest::qWaitForWindowExposed(_dialog.get()));
        _dialog->boss_field->setText(QStringLiteral("정사장"));
        const QImage shot = _dialog->grab().toImage();
        for (QWidget* w : std::initializer_list<QWidget*>{_dialog->later_button, _dialog->ok_button, _dialog->boss_field}) {
            // mapTo() turns the widget's own corner into dialog coordinates, since the picture
            // covers the whole dialog.
            const double contrast = text_contrast(shot, QRect(w->mapTo(_dialog.get(), QPoint()), w->size()));
            QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        }
        // The field is not the light box of the default style.
        const QRect field(_dialog->boss_field->mapTo(_dialog.get(), QPoint()), _dialog->boss_field->size());
        // Four pixels in from the left edge at half height lies on the field's fill, past its
        // border. Lightness runs from 0 to 255, so a default white field would fail clearly.
        QVERIFY(shot.pixelColor(field.left() + 4, field.center().y()).lightness() < 100);
    }
};

QTEST_MAIN(TestNamesDialog)
#include "tst_names_dialog.moc"
