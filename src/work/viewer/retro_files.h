#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TapRow;

// A folder or file icon drawn in pixels: filled rectangles on a grid of U screen pixels. Its picture is
// made once per kind and shared by every icon of that kind; painting only copies it.
class PixelIcon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind WRITE set_kind)

public:
    static constexpr int U = 2;
    // The picture's size, also the least size of the icon.
    static constexpr int W = 16 * U;
    static constexpr int H = 17 * U;
    static inline const QString FILE_KIND = QStringLiteral("file");

    // "dir", "dir_open", "doc", "image", "code", "config" or "file"; any other kind is drawn as "file".
    explicit PixelIcon(const QString& kind = FILE_KIND, QWidget* parent = nullptr);

    [[nodiscard]] const QString& kind() const { return _kind; }
    void set_kind(const QString& kind);
    // The picture of a kind, W by H, transparent where nothing is drawn.
    [[nodiscard]] static const QImage& picture(const QString& kind);

    [[nodiscard]] QSize sizeHint() const override { return {W, H}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {W, H}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    [[nodiscard]] static QImage _draw(const QString& kind);

    QString _kind;
};

// The laptop viewer's folder list: an address bar with the path and the up and refresh buttons, a
// scrolling list of rows with pixel icons, and a status bar with the upload button. It shows only what
// it is handed and reports the user's gestures by signals; it sends no request itself.
//
// A listing entry is a JSON object of which the list reads `name`, `type` ("dir" for a folder,
// anything else a file), `size` (bytes) and `mtime` (milliseconds since the Unix epoch). Entry names and
// paths come from the home PC: they are cut to what a line can show before anything lays them out.
class RetroFiles : public QFrame {
    Q_OBJECT

public:
    static const QColor C_BG;          // list background
    static const QColor C_ROW_A;       // even rows, status bar
    static const QColor C_ROW_B;       // odd rows
    static const QColor C_HOVER;       // the row under the pointer
    static const QColor C_PRESS;       // a pressed row: C_HOVER taken 15 % toward white
    static const QColor C_SELECT;      // the selected file's row
    static const QColor C_EDGE;        // frame edges
    static const QColor C_EDGE_DARK;   // address bar fill, status bar edge
    static const QColor C_TEXT;        // file names, button text
    static const QColor C_DIM;         // status and size/age texts
    static const QColor C_FOLDER;      // folder names, path, folder row edge
    static const QColor C_FOLDER_DARK; // folder arrow
    static const QColor C_PAPER;       // the paper of the file icons
    static const QColor C_FILE_EDGE;   // the selected file row's left edge

    // A colour mixed toward white, or toward black, by `amount` (0 to 1); its alpha stays.
    [[nodiscard]] static QColor lightened(const QColor& c, float amount);
    [[nodiscard]] static QColor darkened(const QColor& c, float amount);

    // The height of a folder row; a file row is FILE_EXTRA higher.
    static constexpr int ROW_H = 46;
    static constexpr int FILE_EXTRA = 12;
    static constexpr int EMPTY_NOTE_H = 90;
    // The most rows a listing shows; the rest are left out as from a listing the server cut.
    static constexpr int MAX_ROWS = 200;

    explicit RetroFiles(QWidget* parent = nullptr);

    // Keeps the monospace font (Markdown::mono_font) and builds the panel; called once, before the rest.
    void setup(const QFont& mono);
    // The text in the status line.
    void set_status(const QString& text);
    // Shows the path and the loading status; the rows shown so far stay.
    void set_busy(const QString& path);
    // "오류: " and the text in the status line.
    void set_error(const QString& text);
    // Replaces the rows with one per entry, in the order given, under the path (empty for the root);
    // `now` is the current time in seconds since the Unix epoch, for the age texts.
    void show_entries(const QString& path, const QJsonArray& entries, bool truncated, qint64 now);
    // Marks the file of this name as selected (empty for none); folders are never shown selected.
    void select_file(const QString& name);
    [[nodiscard]] const QString& selected() const { return _selected; }
    // The row shown for the entry of this name, or null.
    [[nodiscard]] TapRow* row_for(const QString& name) const { return _row_of.value(name); }

    // The icon kind of a file by its extension, compared in lower case.
    [[nodiscard]] static QString _kind_for(const QString& name);
    // "512B", "1.5KB", "2.0MB".
    [[nodiscard]] static QString _size_text(qint64 bytes);
    // How long ago, from "방금" to months; an age below zero (a time ahead of the device clock) is "방금".
    [[nodiscard]] static QString _ago_text(qint64 seconds);

    // Reached by name from the debug hooks.
    QLabel* _path_label = nullptr;
    QWidget* _rows = nullptr;
    QScrollArea* _scroll = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _up = nullptr;
    QPushButton* _refresh = nullptr;
    QPushButton* _upload = nullptr;

signals:
    void picked(const QJsonObject& entry);
    void up_pressed();
    void refresh_pressed();
    void upload_pressed();

private:
    struct Shown {
        TapRow* row;
        QString name;
        bool folder;
        QColor fill;
    };

    [[nodiscard]] QPushButton* _retro_button(const QString& text);
    [[nodiscard]] TapRow* _row(int i, const QJsonObject& entry, qint64 now);
    // The style of a row: fill, with the left edge for a folder or (selected) the selected file.
    [[nodiscard]] static QString _row_box(const QColor& fill, bool folder, bool selected = false);
    void _apply_selected();
    void _show_path(const QString& path);
    void _clear_rows();

    QFont _mono;
    QString _selected;
    QList<Shown> _shown;             // in the order shown
    QHash<QString, TapRow*> _row_of; // each shown entry's name to its row
    QVBoxLayout* _rows_box = nullptr;
};
