#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

// The one owner of the current floor's employee records, keyed by `name` and kept in the server's
// order. The lists every screen reads (all employees, and those not let go) are views of it, so a patch
// made on a `state` or `question` event reaches every reader.
class EmployeeStore {
public:
    // Replaces every record; records without a text `name` are skipped, a repeated name keeps the last.
    void set(const QJsonArray& list);
    void clear();

    // Every record, fired ones included, in order.
    [[nodiscard]] QJsonArray all() const;
    // The records whose `fired` is not true, in order.
    [[nodiscard]] QJsonArray active() const;
    [[nodiscard]] int size() const { return int(_order.size()); }

    // The record of an employee who is not let go; empty when there is none.
    [[nodiscard]] QJsonObject find(const QString& name) const;
    [[nodiscard]] bool is_active(const QString& name) const;
    // Changes the record of an active employee in place; false when there is none.
    bool patch(const QString& name, const std::function<void(QJsonObject&)>& change);
    // `displayName` of any record with that name when it is not empty, else the name itself.
    [[nodiscard]] QString display_name(const QString& name) const;

private:
    QStringList _order;
    QHash<QString, QJsonObject> _records;
};
