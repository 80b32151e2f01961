#include "world/world_view.h"

WorldView::WorldView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("world_view"));
}

void WorldView::set_data(const QJsonArray& employees, const QString& selected, const QJsonArray& teams) {
    _employees = employees;
    _selected = selected;
    _teams = teams;
    ++_refreshes;
    update();
}

void WorldView::show_speech(const QString& key, const QString& text) {
    _speech.insert(key, text);
    update();
}

void WorldView::clear_speech() {
    _speech.clear();
    update();
}

void WorldView::set_queue(const QJsonArray& items) {
    _queue = items;
    update();
}

void WorldView::seat_authority(bool on) { _authority = on; }

void WorldView::apply_shared_seats(const QJsonObject& seats, const QJsonObject& zones) {
    _seats = seats;
    _zones = zones;
}
