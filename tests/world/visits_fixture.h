#pragma once

// A Visits client against the account stand-in, for the office's visit panels: a standing clock (nothing
// polls or refreshes by itself), a logged-in Floors, and a screen for the panels to sit on.
#include "account/account_stub.h"
#include "core/clock.h"
#include "core/floors.h"
#include "core/visits.h"

#include <QJsonArray>
#include <QStringList>
#include <QWidget>
#include <QtTest>
#include <memory>

class VisitsFixture {
public:
    std::unique_ptr<AccountStub> stub;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<Floors> floors;
    std::unique_ptr<Visits> visits;
    std::unique_ptr<QWidget> screen;

    // False when the stand-in cannot listen.
    bool start() {
        stub = std::make_unique<AccountStub>(AccountStub::Options{});
        if (!stub->listen())
            return false;
        qputenv("OFFICE_ACCOUNT_URL", stub->url().toUtf8());
        clock = std::make_unique<FakeClock>(1);
        floors = std::make_unique<Floors>();
        floors->set_clock(clock.get());
        const QString token = stub->token();
        floors->token_fn = [token] { return token; };
        visits = std::make_unique<Visits>(floors.get());
        visits->set_clock(clock.get());
        screen = std::make_unique<QWidget>();
        screen->resize(1000, 800);
        return true;
    }
    void stop() {
        screen.reset();
        visits.reset();
        floors.reset();
        clock.reset();
        stub.reset();
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    // The knocks and guests of the stand-in's company, as a poll would bring them.
    void take_document() {
        const QJsonObject doc = stub->visits_document();
        visits->knocks = doc.value(QStringLiteral("knocks")).toArray();
        visits->guests = doc.value(QStringLiteral("guests")).toArray();
        emit visits->changed();
    }

    // The calls of visits that reached the stand-in, as "METHOD path".
    [[nodiscard]] QStringList visit_calls() const {
        QStringList out;
        for (const QString& c : stub->received_calls()) {
            if (c.contains(QStringLiteral(" /visits")))
                out << c;
        }
        return out;
    }
};
