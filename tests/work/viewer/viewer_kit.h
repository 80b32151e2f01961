// What the laptop viewer's tests share: a viewer on the stand-in, taps on visible widgets, files put
// into place.
#pragma once

#include "core/clock.h"
#include "work/laptop_viewer.h"
#include "work/work_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>

// A viewer on the fixture's bridge, `width` wide, opened at alice's work folder.
inline std::unique_ptr<LaptopViewer> make_viewer(WorkFixture& f, const Clock* clock, int width) {
    auto v = std::make_unique<LaptopViewer>(nullptr, clock);
    v->bridge = f.bridge.get();
    v->resize(width, 700);
    v->open(QStringLiteral("alice"));
    return v;
}

inline void tap(QWidget* w) {
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible()); // a row laid out just now shows at the next turn of the event loop
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

inline void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
