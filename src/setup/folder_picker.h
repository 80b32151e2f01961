#pragma once

#include <QFrame>
#include <QJsonObject>
#include <QPointer>
#include <QSize>
#include <QString>

class BridgeClient;
class QLabel;
class QListWidget;
class QPushButton;

// Lets the boss choose a folder of the home PC, one level at a time through `dirs.list`: going down
// into a sub-folder, up to the parent, and confirming the folder listed with `picked`. It reads no
// files of this device and keeps nothing between openings but the last listing.
//
// Only the answer to the newest listing counts: each request carries a number, and an answer to an
// older one (a quick second click) is dropped, so `picked` never names a folder the boss left.
class FolderPicker : public QFrame {
    Q_OBJECT

public:
    static constexpr QSize SIZE{420, 520};
    // The most sub-folders one listing shows; the rest are left out as if the server had.
    static constexpr int MAX_ENTRIES = 500;

    explicit FolderPicker(BridgeClient* bridge, QWidget* parent = nullptr);

    QPointer<BridgeClient> bridge;

    // Lists that folder of the home PC; the empty text lists the server's start folder. The folder
    // listed last stays on show until the answer comes, and when that answer is a failure.
    void open_dir(const QString& dir = QString());

    // The full path of the folder listed last (empty until a listing succeeded) and its parent's
    // (empty at the top).
    [[nodiscard]] QString dir() const { return _dir; }
    [[nodiscard]] QString parent_dir() const { return _parent; }
    // The path line as shown (without its break hints).
    [[nodiscard]] QString shown_path() const { return _shown; }
    [[nodiscard]] QString note_text() const;
    [[nodiscard]] bool note_is_warning() const { return _note_warn; }

    QPushButton* up_button = nullptr;
    QLabel* path_label = nullptr;
    QListWidget* list = nullptr;
    QLabel* note = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

signals:
    void picked(const QString& dir);

private:
    void _on_listed(const QString& asked, const QJsonObject& res);
    void _set_note(const QString& text, bool warn);
    void _confirm();

    QString _dir;
    QString _parent;
    QString _shown;
    bool _note_warn = false;
    quint64 _tag = 0; // the number of the newest listing asked for
};
