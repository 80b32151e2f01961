#pragma once

#include "work/viewer/markdown.h"

#include <QFrame>
#include <QJsonArray>
#include <QPointer>
#include <QString>

class BridgeClient;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The employee's laptop as the boss sees it: the employee's work folder on the home PC, listed folder
// by folder, with a preview of the chosen file.
class LaptopViewer : public QFrame {
    Q_OBJECT

public:
    static constexpr int NARROW_WIDTH = 720;
    static constexpr int OPEN_FILE_DELAY_MS = 500;

    explicit LaptopViewer(QWidget* parent = nullptr);

    // Markdown to the rich-text labels' markup, and the monospace font of every code display (see
    // Markdown).
    [[nodiscard]] static QString markdown_to_bbcode(const QString& text, bool files = false) {
        return Markdown::markdown_to_bbcode(text, files);
    }
    [[nodiscard]] static const QFont& mono_font() { return Markdown::mono_font(); }

    QPointer<BridgeClient> bridge; // set by the shell once
    QString emp_name;
    [[nodiscard]] bool visible() const { return !isHidden(); }

    void open(const QString& name, const QString& label = QString());
    void open_path(const QString& name, const QString& label, const QString& path);
    void back();
    void close();

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString cwd() const { return _cwd; }
    [[nodiscard]] QString current() const { return _current; }
    [[nodiscard]] bool from_link() const { return _from_link; }
    [[nodiscard]] QJsonArray entries() const { return _entries; }

    void _list(const QString& folder);
    void _read(const QString& path);

signals:
    void closed();

private:
    void _show_listing();
    [[nodiscard]] bool _narrow() const { return width() < NARROW_WIDTH; }

    QLabel* _title = nullptr;
    QLabel* _path_line = nullptr;
    QListWidget* _list_view = nullptr;
    QPlainTextEdit* _preview = nullptr;
    QPushButton* _close = nullptr;

    QString _emp_label;
    QString _cwd;
    QString _current;
    QJsonArray _entries;
    bool _from_link = false;
    int _list_serial = 0;
    int _read_serial = 0;
};
