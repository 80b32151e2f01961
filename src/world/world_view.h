#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>

// The office floor on screen. It takes the shell's employee lists, speech bubbles, queue badges and the
// shared seat map; the floor itself (map, figures, camera) is drawn by the office world.
class WorldView : public QWidget {
    Q_OBJECT

public:
    explicit WorldView(QWidget* parent = nullptr);

    void set_data(const QJsonArray& employees, const QString& selected, const QJsonArray& teams);
    // A speech bubble over the figure with this key (an employee's name, "@me", "@<presence id>").
    void show_speech(const QString& key, const QString& text);
    void clear_speech();
    void set_queue(const QJsonArray& items);
    // Whether this client decides the seats (the owner's) and sends them back when it assigns new ones.
    void seat_authority(bool on);
    void apply_shared_seats(const QJsonObject& seats, const QJsonObject& zones);

    [[nodiscard]] QJsonArray employees() const { return _employees; }
    [[nodiscard]] QString selected() const { return _selected; }
    [[nodiscard]] QJsonArray teams() const { return _teams; }
    [[nodiscard]] QHash<QString, QString> speech() const { return _speech; }
    [[nodiscard]] bool has_seat_authority() const { return _authority; }
    [[nodiscard]] QJsonObject seats() const { return _seats; }
    [[nodiscard]] QJsonObject zones() const { return _zones; }
    [[nodiscard]] int refreshes() const { return _refreshes; }

signals:
    // The seats this client assigned, as a seat map {seats, zones}.
    void seats_assigned(const QJsonObject& map);

private:
    QJsonArray _employees;
    QString _selected;
    QJsonArray _teams;
    QJsonArray _queue;
    QHash<QString, QString> _speech;
    bool _authority = false;
    QJsonObject _seats;
    QJsonObject _zones;
    int _refreshes = 0;
};
