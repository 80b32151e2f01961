/*
 * Keeps employee records by name in _records and the order of their names in _order, both filled
 * together by set. Fired employees still appear in all and display_name, while active, find,
 * is_active and patch treat them as absent.
 */
#include "core/employee_store.h"

namespace {
bool fired(const QJsonObject& e) { return e.value(QStringLiteral("fired")).toBool(); }
} // namespace

void EmployeeStore::set(const QJsonArray& list) {
    clear();
    for (const QJsonValue& v : list) {
        const QJsonObject e = v.toObject();
        // An entry that is not an object has turned into an empty one by now, so it is dropped for
        // want of a name.
        const QJsonValue name = e.value(QStringLiteral("name"));
        if (!name.isString() || name.toString().isEmpty())
            continue;
        // A repeated name keeps its first place but takes the later record: A, B, A gives the
        // order A, B with the second A's data.
        if (!_records.contains(name.toString()))
            _order.append(name.toString());
        _records.insert(name.toString(), e);
    }
}

void EmployeeStore::clear() {
    _order.clear();
    _records.clear();
}

QJsonArray EmployeeStore::all() const {
    QJsonArray out;
    for (const QString& name : _order)
        out.append(_records.value(name));
    return out;
}

QJsonArray EmployeeStore::active() const {
    QJsonArray out;
    for (const QString& name : _order) {
        const QJsonObject& e = _records[name];
        if (!fired(e))
            out.append(e);
    }
    return out;
}

QJsonObject EmployeeStore::find(const QString& name) const {
    const auto it = _records.constFind(name);
    return (it == _records.constEnd() || fired(*it)) ? QJsonObject() : *it;
}

bool EmployeeStore::is_active(const QString& name) const { return !find(name).isEmpty(); }

bool EmployeeStore::patch(const QString& name, const std::function<void(QJsonObject&)>& change) {
    const auto it = _records.find(name);
    if (it == _records.end() || fired(*it))
        return false;
    // The stored record is edited in place. The callback must leave "name" alone, since neither
    // the map key nor _order follows it.
    change(*it);
    return true;
}

QString EmployeeStore::display_name(const QString& name) const {
    // An unknown name yields an empty record here, so the name itself is returned.
    const QString display = _records.value(name).value(QStringLiteral("displayName")).toString();
    return display.isEmpty() ? name : display;
}
