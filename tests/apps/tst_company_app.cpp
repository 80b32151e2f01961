// The company app against the stand-in account service: names, floors (rename, reorder, remove), the
// memberships and the block list, and how editing holds up against reloads and the back key.
#include "apps/company/company_app.h"
#include "apps/office_kit.h"

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

class TestCompanyApp : public QObject {
    Q_OBJECT

    QTemporaryDir _user_dir;
    QTemporaryDir _fixture;
    std::unique_ptr<Office> _o;
    CompanyApp* _app = nullptr;

    void start() {
        _o = std::make_unique<Office>();
        QString why;
        QVERIFY2(_o->start(&why, _fixture.path()), qPrintable(why));
        _app = _o->open_app<CompanyApp>(u"company"_s);
        QVERIFY(_app);
        QTRY_COMPARE(rows().size(), 3);
    }
    QStringList rows() const {
        QStringList out;
        for (QLabel* l : _app->findChildren<QLabel*>(u"floor_row"_s))
            if (l->isVisible())
                out.append(l->text());
        return out;
    }
    QString notice_text() const {
        for (QLabel* l : _app->findChildren<QLabel*>())
            if (l->parentWidget() == _app && l->isVisible())
                return l->text();
        return {};
    }
    // The open name editor, waiting a little for it when `wait`.
    QLineEdit* editor(bool wait = true) const {
        QLineEdit* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QLineEdit* f : _app->findChildren<QLineEdit*>(u"company_name_field"_s))
                    if (f->isVisible())
                        return (found = f) != nullptr;
                return false;
            },
            wait ? 5000 : 0);
        return found;
    }
    QStringList stub_floor_ids() const {
        QStringList out;
        for (const QJsonValue& v : _o->account->floors_document().value(u"floors"_s).toArray())
            out.append(v.toObject().value(u"id"_s).toString());
        return out;
    }
    QStringList client_floor_ids() const {
        QStringList out;
        for (const QJsonValue& v : std::as_const(_o->floors.list))
            out.append(v.toObject().value(u"id"_s).toString());
        return out;
    }

private slots:
    void initTestCase() {
        AppPaths::set_user_dir(_user_dir.path());
        Lang::choose(u"ko"_s);
        // The demo company with a third floor, its first node written in capitals.
        QFile demo(QStringLiteral(QUORVEL_FIXTURES_DIR "/account/demo.json"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(demo.readAll()).object();
        root.insert(u"floors"_s,
                    QJsonArray{QJsonObject{{u"id"_s, u"fl-a"_s}, {u"node"_s, u"Quorvel-Home-HOMEPC"_s}, {u"online"_s, true}, {u"name"_s, u"본사"_s}},
                               QJsonObject{{u"id"_s, u"fl-b"_s}, {u"node"_s, u"quorvel-home-labpc"_s}, {u"online"_s, true}, {u"name"_s, u"연구소"_s}},
                               QJsonObject{{u"id"_s, u"fl-c"_s}, {u"node"_s, u"quorvel-home-barn"_s}, {u"online"_s, false}, {u"name"_s, u"창고"_s}}});
        QFile out(_fixture.path() + u"/demo.json"_s);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(root).toJson());
    }
    void cleanup() {
        _app = nullptr;
        _o.reset();
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    // The floor the app is connected to reads "지금 여기" whatever the case of its node; the first
    // floor has no "▲".
    void floor_rows() {
        start();
        QTRY_COMPARE(rows(), (QStringList{u"1F  본사  · 지금 여기"_s, u"2F  연구소  · 켜짐"_s, u"3F  창고  · PC 꺼짐"_s}));
        QCOMPARE(buttons_called(_app, u"floor_up"_s, 2).size(), 2);
        QTRY_VERIFY(shows_text(_app, u"apple-banana-orange"_s));
        QVERIFY(shows_text(_app, u"· 강변 상회 (박사장 사장님) 임원"_s));
    }

    // "▲" on the third floor: order 2 for it, then, only after that answer, order 3 for the one that was
    // second.
    void swap_sends_the_second_move_after_the_first_answer() {
        start();
        _o->account->set_delay("PATCH", u"/floors/fl-c"_s, 1200);
        QStringList seen; // each PATCH as it arrives, with what the client held then
        connect(_o->account.get(), &AccountStub::request_received, this, [&](const QByteArray& method, const QString& path) {
            if (method == "PATCH")
                seen.append(path + u" after "_s + client_floor_ids().join(u","_s));
        });
        QTest::mouseClick(buttons_called(_app, u"floor_up"_s, 2).last(), Qt::LeftButton);
        QTRY_COMPARE(seen.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 5000);
        QCOMPARE(seen, (QStringList{u"/floors/fl-c after fl-a,fl-b,fl-c"_s, u"/floors/fl-b after fl-a,fl-c,fl-b"_s}));
        QList<QJsonObject> bodies;
        for (const AccountStub::Request& r : _o->account->received())
            if (r.method == "PATCH")
                bodies.append(r.json());
        QCOMPARE(bodies, (QList<QJsonObject>{{{u"order"_s, 2}}, {{u"order"_s, 3}}}));
        QTRY_COMPARE(rows().value(1), u"2F  창고  · PC 꺼짐"_s);
        QCOMPARE(stub_floor_ids(), (QStringList{u"fl-a"_s, u"fl-c"_s, u"fl-b"_s}));
    }

    // A failed first move sends no second one; the failure shows and the list is read again.
    void failed_first_move() {
        start();
        _o->account->set_failure("PATCH", u"/floors/fl-c"_s, u"too_many_requests"_s, 429);
        _o->account->clear_received();
        QTest::mouseClick(buttons_called(_app, u"floor_up"_s, 2).last(), Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"너무 자주 요청했어요. 잠시 뒤 다시 해 주세요."_s);
        QTRY_VERIFY(_o->account->received_calls().contains(u"GET /floors"_s));
        QTest::qWait(CompanyApp::SWAP_GAP_MS + 100);
        QCOMPARE(_o->account->received_calls().filter(u"PATCH"_s), QStringList{u"PATCH /floors/fl-c"_s});
        QCOMPARE(stub_floor_ids(), (QStringList{u"fl-a"_s, u"fl-b"_s, u"fl-c"_s}));
    }

    // A rename while the floor list is being read waits for it and is sent then.
    void rename_while_busy_is_not_lost() {
        start();
        _o->account->set_delay("GET", u"/floors"_s, 400);
        _o->floors.refresh();
        QTest::mouseClick(buttons_called(_app, u"floor_rename"_s, 3).at(1), Qt::LeftButton);
        QLineEdit* f = editor();
        QVERIFY(f);
        QCOMPARE(f->text(), u"연구소"_s);
        f->clear();
        f->insert(u"실험실"_s);
        QTest::keyClick(f, Qt::Key_Return);
        QVERIFY(!editor(false));
        QTRY_COMPARE(_o->account->floors_document().value(u"floors"_s).toArray().at(1).toObject().value(u"name"_s).toString(),
                     u"실험실"_s);
        QTRY_COMPARE(rows().value(1), u"2F  실험실  · 켜짐"_s);
    }

    // Saving a floor's name down the list leaves the list where it was.
    void rename_keeps_the_place() {
        start();
        _o->laptop->resize(800, 600);
        auto* scroll = _app->findChild<QScrollArea*>(u"company_list"_s);
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const int at = scroll->verticalScrollBar()->value();
        QTest::mouseClick(buttons_called(_app, u"floor_rename"_s, 3).at(2), Qt::LeftButton);
        QLineEdit* f = editor();
        QVERIFY(f);
        QTRY_VERIFY(f->hasFocus());
        f->clear();
        f->insert(u"헛간"_s);
        QTest::keyClick(f, Qt::Key_Return);
        QTRY_COMPARE(rows().value(2), u"3F  헛간  · PC 꺼짐"_s);
        QTest::qWait(50);
        QCOMPARE(scroll->verticalScrollBar()->value(), at);
    }

    // In a narrow window a floor's chips go under its name, so nothing leaves the list at the side; a wide
    // window puts them back beside it.
    void narrow_window() {
        start();
        auto* scroll = _app->findChild<QScrollArea*>(u"company_list"_s);
        const auto fits = [&] {
            const QWidget* up = buttons_called(_app, u"floor_up"_s, 2).last();
            const QPoint right = up->mapTo(scroll->viewport(), QPoint(up->width(), 0));
            return right.x() <= scroll->viewport()->width();
        };
        _o->laptop->resize(380, 700);
        QTRY_VERIFY(_app->width() < CompanyApp::NARROW_WIDTH);
        QTRY_VERIFY(fits());
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        const QWidget* row = _app->findChildren<QLabel*>(u"floor_row"_s).value(2);
        QVERIFY(buttons_called(_app, u"floor_up"_s, 2).last()->mapTo(_app, QPoint()).y() > row->mapTo(_app, QPoint()).y() + row->height() - 1);
        _o->laptop->resize(1000, 720);
        QTRY_VERIFY(_app->width() >= CompanyApp::NARROW_WIDTH);
        QTRY_VERIFY(qAbs(buttons_called(_app, u"floor_up"_s, 2).last()->mapTo(_app, QPoint()).y() -
                         _app->findChildren<QLabel*>(u"floor_row"_s).value(2)->mapTo(_app, QPoint()).y()) < 20);
    }

    // An open editor keeps its text through a reload of the floors, and the back key closes it first.
    void editing_survives_reload_and_back_closes_it() {
        start();
        QTest::mouseClick(buttons_called(_app, u"company_name_edit"_s, 1).first(), Qt::LeftButton);
        QLineEdit* f = editor();
        QVERIFY(f);
        QCOMPARE(f->text(), u"데모 상사"_s);
        f->insert(u" 2호"_s);
        QSignalSpy changed(&_o->floors, &Floors::changed);
        _o->floors.refresh();
        QVERIFY(changed.wait(5000));
        QCOMPARE(editor(), f);
        QCOMPARE(f->text(), u"데모 상사 2호"_s);
        _o->laptop->back();
        QVERIFY(!editor(false));
        QCOMPARE(_o->laptop->open_app_id(), u"company"_s);
        _o->laptop->back();
        QVERIFY(_o->laptop->open_app_id().isEmpty());
    }

    // A block list that arrives while a name is edited leaves the editor and its text alone.
    void late_block_list_while_editing() {
        start();
        _o->account->set_delay("GET", u"/blocks"_s, 400);
        _o->laptop->close_app();
        _o->open_app<CompanyApp>(u"company"_s);
        QTest::mouseClick(buttons_called(_app, u"company_boss_edit"_s, 1).first(), Qt::LeftButton);
        QLineEdit* f = editor();
        QVERIFY(f);
        f->insert(u"님"_s);
        QTRY_COMPARE(_o->account->received_calls().count(u"GET /blocks"_s), 2);
        QTest::qWait(600); // past the held answer
        QCOMPARE(editor(false), f);
        QCOMPARE(f->text(), u"김사장님"_s);
        QTest::mouseClick(buttons_called(_app, u"company_cancel"_s, 1).first(), Qt::LeftButton);
        QTRY_VERIFY(shows_text(_app, u"장난꾼 (수상한 상사)"_s));
    }

    // A refused name opens the editor again with the tried name and the service's reason.
    void refused_name() {
        start();
        QTest::mouseClick(buttons_called(_app, u"company_name_edit"_s, 1).first(), Qt::LeftButton);
        QLineEdit* f = editor();
        f->clear();
        f->insert(u"강변 상회"_s);
        QTest::mouseClick(buttons_called(_app, u"company_save"_s, 1).first(), Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"이미 다른 사장님이 쓰고 있는 이름이에요. 다른 이름을 골라 주세요."_s);
        QVERIFY(editor());
        QCOMPARE(editor()->text(), u"강변 상회"_s);
        QCOMPARE(_app->editing(), u"company"_s);
        // An empty name is not sent.
        editor()->clear();
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(notice_text(), u"이름을 적어 주세요"_s);
    }

    // Unblocking takes the person off; a failure shows the plain account text.
    void unblocking() {
        start();
        QCOMPARE(buttons_called(_app, u"block_remove"_s, 2).size(), 2);
        QTRY_VERIFY(shows_text(_app, u"장난꾼 (수상한 상사)"_s));
        QVERIFY(shows_text(_app, u"익명"_s)); // no company: the name alone
        _o->account->set_failure("DELETE", u"/blocks/acct-spam-2"_s, u"too_many_requests"_s, 429);
        QTest::mouseClick(buttons_called(_app, u"block_remove"_s, 2).at(1), Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"너무 자주 요청했어요. 잠시 뒤 다시 해 주세요."_s);
        QTest::mouseClick(buttons_called(_app, u"block_remove"_s, 2).at(0), Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"차단을 풀었어요"_s);
        QTRY_COMPARE(buttons_called(_app, u"block_remove"_s).size(), 1);
        QCOMPARE(_o->account->blocks(), QStringList{u"acct-spam-2"_s});
    }

    // "빼기" asks first; confirming takes the floor off the account.
    void remove_floor() {
        start();
        QTest::mouseClick(buttons_called(_app, u"floor_remove"_s, 3).at(2), Qt::LeftButton);
        auto* dialog = _app->findChild<QDialog*>();
        QTRY_VERIFY(dialog && dialog->isVisible());
        QVERIFY(shows_text_part(dialog, u"창고 층을 뺄까요?"_s));
        QTest::mouseClick(buttons_named(dialog, u"빼기"_s).first(), Qt::LeftButton);
        QTRY_COMPARE(rows().size(), 2);
        QCOMPARE(stub_floor_ids(), (QStringList{u"fl-a"_s, u"fl-b"_s}));
    }

    // A service without names shows no boss name, no "회사 이름" label and no uniqueness note, but the
    // company's name with its chip; a company not yet named reads "아직 정하지 않았어요" with "정하기",
    // and its editor starts empty.
    void without_names_and_unnamed() {
        QTemporaryDir dir;
        QFile demo(_fixture.path() + u"/demo.json"_s);
        QVERIFY(demo.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(demo.readAll()).object();
        root.remove(u"boss_name"_s);
        QJsonObject company = root.value(u"company"_s).toObject();
        company.insert(u"named"_s, false);
        root.insert(u"company"_s, company);
        QFile out(dir.path() + u"/demo.json"_s);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(root).toJson());
        out.close();

        _o = std::make_unique<Office>();
        QString why;
        QVERIFY2(_o->start(&why, dir.path()), qPrintable(why));
        _app = _o->open_app<CompanyApp>(u"company"_s);
        QTRY_COMPARE(rows().size(), 3);
        QVERIFY(!_app->findChild<QLabel*>(u"company_boss_name"_s));
        QVERIFY(!_app->findChild<QLabel*>(u"company_name_label"_s));
        QVERIFY(!shows_text_part(_app, u"겹칠 수 없어요"_s));
        QTRY_VERIFY(shows_text(_app, u"아직 정하지 않았어요"_s));
        QPushButton* chip = buttons_called(_app, u"company_name_edit"_s, 1).first();
        QCOMPARE(chip->text(), u"정하기"_s);
        QTest::mouseClick(chip, Qt::LeftButton);
        QLineEdit* f = editor();
        QVERIFY(f);
        QVERIFY(f->text().isEmpty());
    }

    // A block list answered late, after an unblocking answered with the shorter list, does not bring the
    // unblocked person back.
    void late_block_list_after_unblocking() {
        start();
        QCOMPARE(buttons_called(_app, u"block_remove"_s, 2).size(), 2);
        _o->account->set_delay("GET", u"/blocks"_s, 500);
        _o->laptop->close_app();
        _o->open_app<CompanyApp>(u"company"_s);
        QTRY_COMPARE(_o->account->received_calls().count(u"GET /blocks"_s), 2);
        QTest::mouseClick(buttons_called(_app, u"block_remove"_s, 2).first(), Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"차단을 풀었어요"_s);
        QTRY_COMPARE(buttons_called(_app, u"block_remove"_s).size(), 1);
        QTest::qWait(700);
        QCOMPARE(buttons_called(_app, u"block_remove"_s).size(), 1);
        QVERIFY(!shows_text(_app, u"장난꾼 (수상한 상사)"_s));
    }

    // Without an account only the sign-in line shows, and no block list is asked for.
    void without_account() {
        start();
        QTRY_VERIFY(_o->account->received_calls().contains(u"GET /blocks"_s));
        _o->floors.token_fn = [] { return QString(); };
        _o->account->clear_received();
        _o->laptop->close_app();
        _o->open_app<CompanyApp>(u"company"_s);
        QTRY_VERIFY(shows_text(_app, u"quorvel 계정(구글·애플)으로 로그인해야 쓸 수 있습니다."_s));
        QVERIFY(rows().isEmpty());
        QTest::qWait(50);
        QVERIFY(_o->account->received_calls().filter(u"/blocks"_s).isEmpty());
    }
};

QTEST_MAIN(TestCompanyApp)
#include "tst_company_app.moc"
