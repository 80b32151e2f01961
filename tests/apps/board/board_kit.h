// Set-up shared by the work board's tests: the laptop with the board installed, a stand-in home server
// it talks to, and a reader of what the board shows, in order.
#pragma once

#include "apps/board/board_app.h"
#include "apps/board/work_card.h"
#include "apps/boss_apps.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

inline QStringList texts_below(const QWidget* root, bool buttons) {
    QStringList out;
    for (QObject* o : root->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isHidden())
            continue;
        if (auto* card = qobject_cast<WorkCard*>(w)) {
            out += card->texts();
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            out.append(l->text());
            continue;
        }
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (buttons)
                out.append(b->text());
            continue;
        }
        out += texts_below(w, buttons);
    }
    return out;
}

// Every text the widget shows, in the order of the widget tree: labels, work cards (each line) and,
// with `buttons`, buttons. Hidden widgets are left out; widgets just placed in a layout show first.
inline QStringList shown_texts(const QWidget* root, bool buttons = false) {
    QCoreApplication::processEvents();
    return texts_below(root, buttons);
}

inline QList<WorkCard*> cards_of(const BoardApp* board) {
    QList<WorkCard*> out;
    for (WorkCard* c : board->body()->findChildren<WorkCard*>())
        if (!c->isHidden())
            out.append(c);
    return out;
}

inline QPushButton* button_named(const QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (!b->isHidden() && b->text() == text)
            return b;
    return nullptr;
}

// Chooses the column on the board and taps the card of the work with that title; false when none shows.
inline bool open_work(BoardApp* board, const QString& column, const QString& title) {
    QPushButton* pill = nullptr;
    if (!QTest::qWaitFor([&] {
            pill = board->findChild<QPushButton*>(QStringLiteral("board_col_") + column);
            return pill && !board->_loading;
        }, 5000))
        return false;
    QTest::mouseClick(pill, Qt::LeftButton);
    WorkCard* card = nullptr;
    const bool found = QTest::qWaitFor([&] {
        for (WorkCard* c : cards_of(board))
            if (c->texts().value(0) == title)
                card = c;
        return card != nullptr;
    }, 5000);
    if (!found) {
        for (WorkCard* c : cards_of(board))
            qWarning() << "card" << c->texts();
        return false;
    }
    QTest::mouseClick(card, Qt::LeftButton);
    return !board->_detail.isEmpty();
}

struct BoardHome {
    HomeStub stub;
    BridgeClient bridge;
    BossLaptop laptop;

    explicit BoardHome(HomeStub::Options o = make_options()) : stub(std::move(o)) {}

    static HomeStub::Options make_options() {
        HomeStub::Options o;
        o.work_ms = 0; // work lasts until the test finishes it
        return o;
    }

    bool start(const QString& token = QStringLiteral("demo-key")) {
        if (!stub.listen())
            return false;
        QSignalSpy up(&bridge, &BridgeClient::connected);
        if (bridge.open(QStringLiteral("127.0.0.1"), stub.port(), token) != BridgeClient::OpenError::Ok)
            return false;
        if (!up.wait(5000))
            return false;
        laptop.bridge = &bridge;
        BossApps::install(&laptop);
        laptop.resize(800, 600);
        laptop.open(stub.employees(), stub.teams());
        return true;
    }

    BoardApp* open_board() {
        laptop.open_app(QStringLiteral("board"));
        return qobject_cast<BoardApp*>(laptop.app_widget(QStringLiteral("board")));
    }

    [[nodiscard]] int requests(const QString& type) const { return int(stub.received_types().count(type)); }

    // Sends an instruction as the owner and waits for its answer.
    bool send(const QString& name, const QString& text) {
        bool done = false;
        bool ok = false;
        bridge.request(QStringLiteral("send"), {{QStringLiteral("name"), name}, {QStringLiteral("text"), text}},
                       [&](const QJsonObject& res) {
                           done = true;
                           ok = res.value(QStringLiteral("ok")).toBool();
                       });
        return QTest::qWaitFor([&] { return done; }, 5000) && ok;
    }
};
