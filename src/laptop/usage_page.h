#pragma once

#include "laptop/boss_app.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A painted bar: a faint track across the widget and a violet fill of `ratio` of its width, never
// narrower than `min_fill` pixels.
class UsageBar : public QWidget {
    Q_OBJECT

public:
    UsageBar(double ratio, int min_fill, int height, QWidget* parent = nullptr);
    [[nodiscard]] double ratio() const { return _ratio; }
    // The fill's width at the bar's current width.
    [[nodiscard]] int fill_width() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double _ratio;
    int _min_fill;
};

// The laptop's usage report: what each employee's AI engine consumed on the floor over the last day,
// 7 days or 30 days, one card per employee with a bar scaled to the heaviest user, and on request a
// breakdown by day and by model. The period and the open breakdowns outlive reloads; every opening
// reloads, and of overlapping reloads only the newest one draws.
class UsagePage : public BossApp {
    Q_OBJECT

public:
    explicit UsagePage(BossLaptop* host, QWidget* parent = nullptr);

    void refresh() override { _refresh_usage(); }

    [[nodiscard]] int days() const { return _days; }
    [[nodiscard]] bool is_open(const QString& name) const { return _open.contains(name); }

private:
    void _refresh_usage();
    void _set_days(int days);
    void _toggle(const QString& name);
    void _clear();
    QLabel* _line(const QString& text, int size, const QColor& color, const char* object_name);
    void _draw(const QJsonObject& report);
    QWidget* _card(const QJsonObject& e, double scale);
    void _breakdown(QVBoxLayout* column, const QJsonObject& e);

    int _days = 7;
    QSet<QString> _open; // employees whose breakdown is open
    int _serial = 0; // counts reloads; only the newest one's answer draws
    bool _keep_place = false; // the next reload keeps the scroll position
    QHash<int, QPushButton*> _chips;
};
