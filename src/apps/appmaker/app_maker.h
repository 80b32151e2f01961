#pragma once

#include "laptop/boss_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The office apps manager: the owner makes office apps and brings employees onto them, publishes what a
// member changed as a new version, previews and opens an app, rolls it back, decides whether executives
// may use it, answers guests, backs the apps up and deletes an app. An executive who manages an app sees
// its rows with fewer controls. Everything shown comes from the laptop's last office app list; each
// action reloads that list, whose arrival redraws the page.
class AppMaker : public BossApp, public OfficeAppsManager {
    Q_OBJECT

public:
    // The icon colours a new app can take; the first is chosen at first.
    static const QStringList COLORS;
    // The id rule of the home PC: lower-case latin letters, digits and "-", at most 31, not starting with "-".
    [[nodiscard]] static bool is_app_id(const QString& id);

    explicit AppMaker(BossLaptop* host);

    void opened() override;
    void refresh() override;
    bool back() override;
    void show_app(const QString& id) override;
    [[nodiscard]] QString detail_app() const override;
    // Shows page "list", "new", "detail" or "bring"; with keep_scroll the body keeps its scroll position.
    void show_page(const QString& p, bool keep_scroll = false);

    QString _page = QStringLiteral("list");
    QString _app_id;

private:
    [[nodiscard]] bool _owner() const;
    [[nodiscard]] QJsonArray _managed() const;
    [[nodiscard]] QJsonObject _app(const QString& id) const;
    [[nodiscard]] QString _app_name(const QString& id) const;
    // Sends an action; "..." while waiting, the failure or `ok_text` after, and on success the list reloads.
    void _run(const QString& type, const QJsonObject& args, const QString& ok_text);
    [[nodiscard]] QString _when(const QString& ts) const;
    [[nodiscard]] static QWidget* _swatch(const QJsonObject& a, int size);
    [[nodiscard]] static QString _status_line(const QJsonObject& a, bool* notice);

    void _page_list();
    void _page_new();
    void _page_detail();
    void _page_bring();
    void _asks_section();
    void _backup_section();
    void _guests_section(const QJsonObject& a);
    void _member_row(QVBoxLayout* column, const QJsonObject& a, const QJsonObject& m);
    // One check box per employee that can be brought (not fired, not a terminal session's, not of
    // `except_team`), in roster order; "데려올 수 있는 직원이 없어요." without any.
    QList<QCheckBox*> _member_boxes(QVBoxLayout* column, const QString& except_team);
    [[nodiscard]] static QStringList _checked(const QList<QPointer<QCheckBox>>& boxes);
    void _create();
    // Brings the employees one at a time, in order; reports after the last answer.
    void _bring(const QString& app, QStringList left, QStringList done, QStringList failed);

    // A row at the end of the body, right-aligned.
    QHBoxLayout* _end_row();
    // A row inside a section's column.
    static QHBoxLayout* _row(QVBoxLayout* column);

    QWidget* _bar = nullptr;
    QPushButton* _back_pill = nullptr;
    QLabel* _title = nullptr;
    QHBoxLayout* _bar_right = nullptr;
    // The new page's inputs and the bring page's checks, made with their page.
    QPointer<QLineEdit> _name_in;
    QPointer<QLineEdit> _id_in;
    QString _color;
    QList<QPointer<QCheckBox>> _boxes;
    QList<QPointer<QPushButton>> _swatches;
};
