// The employees' tools against the stand-in home server: the tools dialog's list by kind, its size and
// title, the lines shown instead of a list, switching a tool and its hint, the late answer about a
// previous employee, and the list drawn inline into another screen's column.
#include "store_kit.h"

#include "core/floors.h"
#include "laptop/tool_switch.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString NOTE = QStringLiteral("켜고 끄면 직원이 대화를 이어받아 다시 뜹니다 (일하는 중이면 끝난 뒤).");
} // namespace

class TestEmployeeTools : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreHome> home;

    QDialog* dialog() const { return home->laptop->findChild<QDialog*>(QStringLiteral("tools_dialog")); }
    // The rows under `root` as "id:on" or "id:off", with "+hint"/"-hint" when the hint box shows.
    static QStringList rows(QWidget* root) {
        QStringList out;
        for (QWidget* row : root->findChildren<QWidget*>(QStringLiteral("tool_row"))) {
            auto* on = row->findChild<ToolSwitch*>();
            auto* hint = row->findChild<QCheckBox*>();
            QString r = row->property("tool").toString() + (on->isChecked() ? QStringLiteral(":on") : QStringLiteral(":off"));
            if (StoreHome::shown_in(hint, row))
                r += hint->isChecked() ? QStringLiteral("+hint") : QStringLiteral("-hint");
            out.append(r);
        }
        return out;
    }
    static QWidget* row(QWidget* root, const QString& id) {
        for (QWidget* r : root->findChildren<QWidget*>(QStringLiteral("tool_row")))
            if (r->property("tool").toString() == id)
                return r;
        return nullptr;
    }
    QStringList lines() const { return StoreHome::texts(dialog(), "store_line"); }
    // Opens the dialog for `name` and waits for its list.
    void open(const QString& name) {
        const int before = home->stub.received_types().count(QStringLiteral("employee.tools"));
        home->laptop->_open_tools(name);
        QTRY_COMPARE(home->stub.received_types().count(QStringLiteral("employee.tools")), before + 1);
        QTRY_VERIFY(!lines().isEmpty());
    }

private slots:
    void init() {
        home = std::make_unique<StoreHome>();
        QVERIFY(home->start());
    }
    void cleanup() { home.reset(); }

    void lists_the_tools_by_kind() {
        open(QStringLiteral("alice"));
        QDialog* d = dialog();
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), QStringLiteral("민지의 도구"));
        // Named inside the window as well, for window managers that draw no title.
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("tools_title"))->property("full_text").toString(), QStringLiteral("민지의 도구"));
        QCOMPARE(StoreHome::texts(d, "tools_heading"), (QStringList{QStringLiteral("팩토리"), QStringLiteral("마켓 (켜면 [연결]에서 로그인)")}));
        QCOMPARE(rows(d), (QStringList{QStringLiteral("frontend-design:on+hint"), QStringLiteral("pdf:off"), QStringLiteral("xlsx:off"),
                                       QStringLiteral("notion:on-hint"), QStringLiteral("github:off")}));
        QCOMPARE(row(d, QStringLiteral("pdf"))->findChild<ToolSwitch*>()->text(), QStringLiteral("PDF 읽기·쓰기"));
        QCOMPARE(lines(), QStringList{NOTE});
        // The column in its order: each heading over the rows of its kind, the note last.
        QStringList order;
        auto* column = d->findChild<QVBoxLayout*>(QStringLiteral("tools_column"));
        for (int i = 0; i < column->count(); ++i) {
            QWidget* w = column->itemAt(i)->widget();
            order.append(w->objectName() == QLatin1String("tool_row") ? w->property("tool").toString()
                                                                       : static_cast<QLabel*>(w)->text());
        }
        QCOMPARE(order, (QStringList{QStringLiteral("팩토리"), QStringLiteral("frontend-design"), QStringLiteral("pdf"), QStringLiteral("xlsx"),
                                     QStringLiteral("마켓 (켜면 [연결]에서 로그인)"), QStringLiteral("notion"), QStringLiteral("github"), NOTE}));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("tools_close")), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    }

    void size_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("size");
        QTest::newRow("room to spare") << QSize(1000, 700) << QSize(400, 460);
        QTest::newRow("a phone") << QSize(360, 500) << QSize(336, 400);
    }
    void size() {
        QFETCH(QSize, screen);
        QFETCH(QSize, size);
        home->reopen(screen);
        open(QStringLiteral("dave"));
        QCOMPARE(dialog()->size(), size);
        QCOMPARE(dialog()->maximumSize(), size);
    }

    void lines_instead_of_a_list_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("another engine") << QStringLiteral("bob") << QString() << false
                                        << QStringList{QStringLiteral("지금은 Claude 직원만 도구를 쓸 수 있습니다.")};
        QTest::newRow("a failure") << QStringLiteral("alice") << QStringLiteral("권한 없음") << false
                                   << QStringList{QStringLiteral("도구를 불러오지 못했습니다: 권한 없음")};
        QTest::newRow("nothing installed")
            << QStringLiteral("alice") << QString() << true
            << QStringList{QStringLiteral("받아 둔 도구가 없습니다. 사장 OS의 [팩토리]나 [마켓]에서 먼저 받으세요."), NOTE};
    }
    void lines_instead_of_a_list() {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        QFETCH(bool, empty);
        QFETCH(QStringList, shown);
        if (!failure.isEmpty())
            home->stub.set_failure(QStringLiteral("employee.tools"), failure);
        if (empty)
            home->stub.set_handler(QStringLiteral("employee.tools"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
                return QJsonObject{{QStringLiteral("supported"), true}, {QStringLiteral("tools"), QJsonArray()}};
            });
        open(name);
        QCOMPARE(lines(), shown);
        QVERIFY(rows(dialog()).isEmpty());
        QVERIFY(StoreHome::texts(dialog(), "tools_heading").isEmpty());
    }

    // A change disables the switch and sends both controls' states; the hint box of a tool switched on
    // shows only once the list is drawn again from the home PC's answer.
    void switching_a_tool_and_its_hint() {
        open(QStringLiteral("alice"));
        home->stub.set_hold(QStringLiteral("employee.tools.set"));
        auto* on = row(dialog(), QStringLiteral("pdf"))->findChild<ToolSwitch*>();
        QTest::mouseClick(on, Qt::LeftButton);
        QVERIFY(on->isChecked());
        QVERIFY(!on->isEnabled());
        QVERIFY(!StoreHome::shown_in(row(dialog(), QStringLiteral("pdf"))->findChild<QCheckBox*>(), dialog()));
        QTRY_COMPARE(home->last_args(QStringLiteral("employee.tools.set")),
                     (QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("item"), QStringLiteral("pdf")},
                                  {QStringLiteral("enabled"), true}, {QStringLiteral("hint"), true}}));
        home->stub.release_held(QStringLiteral("employee.tools.set"));
        QTRY_VERIFY(rows(dialog()).contains(QStringLiteral("pdf:on+hint")));
        // She is at work: the change waits for the end of it.
        QCOMPARE(lines(), (QStringList{QStringLiteral("저장했습니다. 직원이 일을 끝내면 적용됩니다."), NOTE}));
        QVERIFY(row(dialog(), QStringLiteral("pdf"))->findChild<ToolSwitch*>()->isEnabled());

        QVERIFY(home->stub.finish_work(QStringLiteral("alice")));
        QTest::mouseClick(row(dialog(), QStringLiteral("pdf"))->findChild<QCheckBox*>(), Qt::LeftButton);
        QTRY_COMPARE(lines(), (QStringList{QStringLiteral("적용했습니다 (직원을 다시 띄웠습니다)."), NOTE}));
        QVERIFY(rows(dialog()).contains(QStringLiteral("pdf:on-hint")));
        QCOMPARE(home->last_args(QStringLiteral("employee.tools.set")),
                 (QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("item"), QStringLiteral("pdf")},
                              {QStringLiteral("enabled"), true}, {QStringLiteral("hint"), false}}));
    }

    // A refused change draws the list again as the home PC kept it, with the failure under it.
    void a_refused_change_shows_the_kept_state() {
        open(QStringLiteral("alice"));
        home->stub.set_failure(QStringLiteral("employee.tools.set"), QStringLiteral("설정 파일이 잠겨 있습니다"));
        QTest::mouseClick(row(dialog(), QStringLiteral("notion"))->findChild<ToolSwitch*>(), Qt::LeftButton);
        QTRY_COMPARE(lines(), (QStringList{QStringLiteral("바꾸지 못했습니다: 설정 파일이 잠겨 있습니다"), NOTE}));
        QVERIFY(rows(dialog()).contains(QStringLiteral("notion:on-hint")));
        QVERIFY(row(dialog(), QStringLiteral("notion"))->findChild<ToolSwitch*>()->isEnabled());
    }

    // The dialog, opened for bob while it shows alice, is retitled; alice's answer arriving after his is
    // dropped.
    void a_late_answer_about_the_previous_employee_is_dropped() {
        home->stub.set_drop(QStringLiteral("employee.tools"));
        home->laptop->_open_tools(QStringLiteral("alice"));
        QTRY_VERIFY(!home->last_args(QStringLiteral("employee.tools")).isEmpty());
        const QJsonValue alice_id = home->stub.received().last().value(QStringLiteral("id"));
        home->stub.set_drop(QStringLiteral("employee.tools"), false);
        QPointer<QDialog> first = dialog();
        open(QStringLiteral("bob"));
        QCOMPARE(dialog(), first.data());
        QCOMPARE(dialog()->windowTitle(), QStringLiteral("준호의 도구"));
        const QStringList bob = lines();
        QCOMPARE(bob, QStringList{QStringLiteral("지금은 Claude 직원만 도구를 쓸 수 있습니다.")});

        const QJsonObject late{{QStringLiteral("id"), alice_id},
                               {QStringLiteral("ok"), true},
                               {QStringLiteral("result"), QJsonObject{{QStringLiteral("supported"), true},
                                                                      {QStringLiteral("tools"), home->stub.tools(QStringLiteral("alice"))}}}};
        home->stub.send_raw(QString::fromUtf8(QJsonDocument(late).toJson(QJsonDocument::Compact)));
        // Answers come in order: once a later one is back, the late one has been handled.
        bool synced = false;
        home->bridge.request(QStringLiteral("employee.tools"), {{QStringLiteral("name"), QStringLiteral("bob")}},
                             [&synced](const QJsonObject&) { synced = true; });
        QTRY_VERIFY(synced);
        QCOMPARE(lines(), bob);
        QVERIFY(rows(dialog()).isEmpty());
    }

    // The detail page's column becomes the current one; opening the dialog takes that role back, and
    // a reload for a column that is gone is dropped.
    void one_current_list_at_a_time() {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        home->laptop->_tools_inline(QStringLiteral("dave"), column);
        QTRY_VERIFY(rows(&page).contains(QStringLiteral("xlsx:on")));
        QVERIFY(!dialog());

        open(QStringLiteral("alice"));
        const QStringList daves = rows(&page);
        QTest::mouseClick(row(dialog(), QStringLiteral("xlsx"))->findChild<ToolSwitch*>(), Qt::LeftButton);
        QTRY_VERIFY(rows(dialog()).contains(QStringLiteral("xlsx:on")));
        QCOMPARE(rows(&page), daves); // drawn once, then left alone

        auto* gone = new QWidget;
        home->laptop->_tools_inline(QStringLiteral("dave"), new QVBoxLayout(gone));
        delete gone;
        home->laptop->_reload_tools(QStringLiteral("x"));
        QTest::qWait(0);
        QCOMPARE(rows(dialog()).size(), 5); // the dialog is not the current list any more
    }

    // A switch in the dialog still works after a page's column became the current list: its answer
    // draws the dialog again, the page is left alone.
    void a_dialog_row_after_a_page_list() {
        open(QStringLiteral("alice"));
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        home->laptop->_tools_inline(QStringLiteral("dave"), column);
        QTRY_VERIFY(rows(&page).contains(QStringLiteral("xlsx:on")));
        const QStringList daves = rows(&page);
        QTest::mouseClick(row(dialog(), QStringLiteral("pdf"))->findChild<ToolSwitch*>(), Qt::LeftButton);
        QTRY_VERIFY(rows(dialog()).contains(QStringLiteral("pdf:on+hint")));
        QCOMPARE(home->last_args(QStringLiteral("employee.tools.set")).value(QStringLiteral("name")).toString(), QStringLiteral("alice"));
        QVERIFY(row(dialog(), QStringLiteral("pdf"))->findChild<ToolSwitch*>()->isEnabled());
        QCOMPARE(lines(), (QStringList{QStringLiteral("저장했습니다. 직원이 일을 끝내면 적용됩니다."), NOTE}));
        QCOMPARE(rows(&page), daves);
    }

    // A floor switch closes the tools dialog and the connections popup and drops the detail page; the
    // answers still on their way for the old floor's employee draw nothing, and nothing more is asked
    // about that employee, also when the laptop is opened again on the new floor.
    void a_floor_switch_closes_what_is_bound_to_the_old_floor() {
        Floors floors;
        home->laptop->set_floors(&floors);
        floors.set_current(QStringLiteral("floor-1"));
        open(QStringLiteral("alice"));
        home->laptop->_open_mcp(QStringLiteral("alice"));
        auto* popup = home->laptop->findChild<QDialog*>(QStringLiteral("mcp_popup"));
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("mcp_title"))->property("full_text").toString(),
                 QStringLiteral("민지의 외부 연결"));

        home->stub.set_hold(QStringLiteral("employee.tools"));
        home->stub.set_hold(QStringLiteral("employee.mcp.list"));
        QTest::mouseClick(home->laptop->dock_icon(QStringLiteral("sheet")), Qt::LeftButton);
        QWidget* card = nullptr;
        for (QWidget* w : home->laptop->findChildren<QWidget*>(QStringLiteral("sheet_card")))
            if (w->property("employee").toString() == QLatin1String("alice"))
                card = w;
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        QTRY_VERIFY(home->laptop->findChild<QWidget*>(QStringLiteral("detail_page")));
        QTRY_COMPARE(home->stub.received_types().count(QStringLiteral("employee.mcp.list")), 2);
        const int tools = int(home->stub.received_types().count(QStringLiteral("employee.tools")));
        const int lists = int(home->stub.received_types().count(QStringLiteral("employee.mcp.list")));

        home->laptop->close();
        floors.set_current(QStringLiteral("floor-2"));
        QVERIFY(!dialog()->isVisible());
        QVERIFY(!popup->isVisible());
        QTRY_VERIFY(!home->laptop->findChild<QWidget*>(QStringLiteral("detail_page")));
        home->stub.release_held(QStringLiteral("employee.tools"));
        home->stub.release_held(QStringLiteral("employee.mcp.list"));
        bool back = false;
        home->bridge.request(QStringLiteral("info"), {}, [&back](const QJsonObject&) { back = true; });
        QTRY_VERIFY(back);
        QVERIFY(home->laptop->findChildren<QWidget*>(QStringLiteral("tool_row")).isEmpty());
        QVERIFY(home->laptop->findChildren<QWidget*>(QStringLiteral("mcp_row")).isEmpty());

        // The new floor has an alice too: the laptop opens on its card list, not on the old page.
        home->laptop->open(home->stub.employees());
        QTest::mouseClick(home->laptop->dock_icon(QStringLiteral("sheet")), Qt::LeftButton);
        QTRY_VERIFY(!home->laptop->findChildren<QWidget*>(QStringLiteral("sheet_card")).isEmpty());
        QVERIFY(!home->laptop->findChild<QWidget*>(QStringLiteral("detail_page")));
        QCOMPARE(home->stub.received_types().count(QStringLiteral("employee.tools")), tools);
        QCOMPARE(home->stub.received_types().count(QStringLiteral("employee.mcp.list")), lists);
    }

    void a_long_name_is_cut_to_the_row() {
        home->stub.set_handler(QStringLiteral("employee.tools"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            const QJsonObject tool{{QStringLiteral("id"), QStringLiteral("long")},   {QStringLiteral("name"), QString(5000, u'가')},
                                   {QStringLiteral("kind"), QStringLiteral("factory")}, {QStringLiteral("enabled"), true},
                                   {QStringLiteral("hasHint"), true},               {QStringLiteral("hint"), QStringLiteral("yes")}};
            return QJsonObject{{QStringLiteral("supported"), true}, {QStringLiteral("tools"), QJsonArray{tool}}};
        });
        open(QStringLiteral("alice"));
        auto* on = dialog()->findChild<ToolSwitch*>();
        QTRY_VERIFY(on->width() > 0 && on->width() <= dialog()->width());
        QVERIFY(on->text().size() < 300);
        QVERIFY(on->shown_text().endsWith(QChar(0x2026)));
        QCOMPARE(rows(dialog()), QStringList{QStringLiteral("long:on+hint")}); // a hint that is no bool counts as on
    }

    // Offscreen pictures of the tools dialog in Korean and English, into the folder QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            QVERIFY(home->speak(lang));
            open(QStringLiteral("alice"));
            QTest::mouseClick(row(dialog(), QStringLiteral("pdf"))->findChild<ToolSwitch*>(), Qt::LeftButton);
            QTRY_VERIFY(rows(dialog()).contains(QStringLiteral("pdf:on+hint")));
            QTest::qWait(50);
            dialog()->grab().save(dir + QStringLiteral("/tools_dialog.%1.png").arg(lang));
            // Back as it was for the next language.
            QTest::mouseClick(row(dialog(), QStringLiteral("pdf"))->findChild<ToolSwitch*>(), Qt::LeftButton);
            QTRY_VERIFY(rows(dialog()).contains(QStringLiteral("pdf:off")));
        }
        QVERIFY(home->speak(QStringLiteral("ko")));
    }
};

QTEST_MAIN(TestEmployeeTools)
#include "tst_employee_tools.moc"
