#pragma once

#include "work/viewer/markdown.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>

class BridgeClient;
class Clock;
class ConfirmBox;
class CutLabel;
class FileFetch;
class QDialog;
class QImage;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class RetroFiles;
class Uploader;

// The employee's laptop as the boss sees it: a panel with two tabs, the employee's work folder on the
// home PC ("폴더": the folder list and a preview of the chosen file) and a live capture of the
// employee's terminal ("작업 화면"). All paths are relative to the work folder, "/" separated; the empty
// path is the work folder itself.
//
// Folder listings and file reads are numbered apart: an answer is dropped when a newer request of its
// own kind was sent since, or when the viewer is hidden; a listing never cancels a file read, nor the
// other way round. A frame loop on `clock` opens a linked file half a second after open_path and polls
// the terminal every TERM_POLL seconds while that tab shows; it runs only for these, while visible.
class LaptopViewer : public QFrame {
    Q_OBJECT

public:
    static constexpr int NARROW_WIDTH = 720;
    static constexpr int OPEN_FILE_DELAY_MS = 500;
    static constexpr int FRAME_MS = 16;
    static constexpr int LIST_MAX_W = 360;
    static constexpr double LIST_SHARE = 0.38;
    // Extensions shown as formatted Markdown, and those that get the play card (compared in lower case).
    static inline const QStringList TEXT_EXT = {QStringLiteral("md"), QStringLiteral("markdown")};
    static inline const QStringList VIDEO_EXT = {
        QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"), QStringLiteral("webm"),
        QStringLiteral("ogv"), QStringLiteral("mkv"), QStringLiteral("mp3"), QStringLiteral("m4a"),
        QStringLiteral("wav"), QStringLiteral("ogg")};
    // The home PC sends the first 256 KB of a text file; a longer text is cut to that many characters
    // before anything lays it out, and noted as cut.
    static constexpr int TEXT_MAX_CHARS = 256 * 1024;

    // The terminal tab: seconds between captures, lines asked per capture, the text sizes.
    static constexpr double TERM_POLL = 2.0;
    static constexpr qint64 TERM_POLL_MS = qint64(TERM_POLL * 1000);
    static constexpr int TERM_LINES = 300;
    static constexpr std::array<int, 6> TERM_SIZES = {10, 11, 12, 13, 14, 16};
    static constexpr int TERM_DEFAULT_SIZE = 12;
    // A capture not answered by then fails, so that the next one is not held back for good.
    static constexpr double TERM_TIMEOUT = 10.0;
    // The most of a capture kept (its end): a peer's capture is cut before anything lays it out.
    static constexpr int TERM_MAX_CHARS = 512 * 1024;
    static inline const QString CONFIG_FILE = QStringLiteral("viewer.cfg");
    // How long after a delete or an upload the folder list's status names it (the new listing's counts
    // come first).
    static constexpr int DONE_STATUS_MS = 600;
    // The note line's colours: working, done, failed.
    static inline const QColor NOTE_WORKING = QColor::fromRgbF(1, 1, 1, 0.7f);
    static inline const QColor NOTE_DONE = QColor::fromRgbF(0.55f, 0.9f, 0.65f);
    static inline const QColor NOTE_FAILED = QColor::fromRgbF(1, 0.55f, 0.5f);

    // The upload button's file dialog for one file: `done` gets the chosen path (empty when cancelled)
    // after the dialog's input has been handled; false where the platform has no file dialog. Tests put
    // a picker of their own here.
    using PickOne = std::function<bool(QWidget* parent, const QString& title, std::function<void(const QString&)> done)>;
    static PickOne pick_file;

    explicit LaptopViewer(QWidget* parent = nullptr, const Clock* clock = nullptr);
    ~LaptopViewer() override;

    // Markdown to the rich-text labels' markup, and the monospace font of every code display (see
    // Markdown).
    [[nodiscard]] static QString markdown_to_bbcode(const QString& text, bool files = false) {
        return Markdown::markdown_to_bbcode(text, files);
    }
    [[nodiscard]] static const QFont& mono_font() { return Markdown::mono_font(); }
    // A terminal capture fitted to `columns` (rule runs to `rule_columns`, the same when 0 or less):
    // the agents' interface glyphs replaced, carriage returns gone, runs of empty lines made one, wide
    // gaps of blanks made two, and an over-long line shortened in its rule runs only (each keeps 3).
    [[nodiscard]] static QString fit_terminal(const QString& text, int columns, int rule_columns = 0);
    // "512 B", "1.5 KB", "2.0 MB".
    [[nodiscard]] static QString _size(qint64 bytes);
    // The device's current offset from UTC, in seconds.
    [[nodiscard]] static qint64 _tz_offset();

    QPointer<BridgeClient> bridge; // set by the shell once
    const Clock* clock;            // the frame loop's time; tests put a FakeClock here
    QString emp_name;
    [[nodiscard]] bool visible() const { return !isHidden(); }

    // The employee's laptop from its work folder's root, on the folder tab.
    void open(const QString& name, const QString& label = QString());
    // open, then the file's folder; half a second later (still visible, same employee) the file itself,
    // its row selected and the preview shown.
    void open_path(const QString& name, const QString& label, const QString& path);
    // One step back: opened from a link → close; the preview alone on a narrow screen → the list; in a
    // sub-folder → up one folder; else close.
    void back();
    // Hides the viewer and emits closed.
    void close();
    // Lists the current folder again.
    void refresh();

    // One frame of the loop, measured on `clock` since the previous one (what the timer calls while the
    // viewer is visible).
    void frame();

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString cwd() const { return _cwd; }
    [[nodiscard]] QString current() const { return _current; }
    [[nodiscard]] bool from_link() const { return _from_link; }
    [[nodiscard]] QJsonArray entries() const { return _entries; }
    [[nodiscard]] bool narrow() const { return width() < NARROW_WIDTH; }
    // The preview host's one widget (a message label, a text box, a formatted text or a picture).
    [[nodiscard]] QWidget* preview() const { return _preview; }
    [[nodiscard]] int term_size() const { return _term_size; }

    // Reached by name from the debug hooks (and the tests).
    void _open(const QString& path);
    void _show_preview_pane(bool show);
    void _show_tab(bool files);
    void _on_entry_picked(const QJsonObject& entry);
    void _go_up();
    void _update_layout();
    void _load_terminal();
    void _render_terminal(bool to_bottom = false);
    void _step_term_size(int step);
    // The picture of an image record (Base64 by `mime`), fitted to the preview.
    void _show_image(const QJsonObject& record, const QString& meta);
    // The play card of a media file.
    void _show_video(const QString& path, const QString& meta);
    void _play();
    void _on_video_closed(const QString& address);
    // Saves the current file into the Downloads folder.
    void _download();
    // Asks, then deletes the current file.
    void _ask_delete();
    void _delete_path(const QString& path);
    void _note(const QString& text, const QColor& colour);
    // Shows a question dialog centred, no wider than the screen less 24, its text wrapped when needed.
    void _popup_fit(QDialog* dialog);
    // The folder list's upload button: one file into the folder shown.
    void _upload_pick();
    void _upload_prepare(const QString& picked);
    // `copy` is the temporary cache copy `local` is (empty for none); it goes when the upload ends.
    void _upload_start(const QString& local, const QString& name, const QString& copy, bool overwrite);
    void _ask_overwrite(const QString& local, const QString& name, const QString& copy);
    [[nodiscard]] bool uploading() const { return _uploading; }

    QString _cwd;
    QString _current;
    QJsonArray _entries;
    bool _md_raw = false;
    RetroFiles* _files = nullptr;
    QLabel* _dl_note = nullptr;
    CutLabel* _title = nullptr;
    QPushButton* _close = nullptr;
    QPushButton* _tab_files = nullptr;
    QPushButton* _tab_term = nullptr;
    QWidget* _folder_page = nullptr;
    QWidget* _pane = nullptr;
    QPushButton* _to_list = nullptr;
    CutLabel* _preview_title = nullptr;
    QPushButton* _raw = nullptr;
    QPushButton* _save = nullptr;
    QPushButton* _delete = nullptr;
    QPointer<QPushButton> _play_button; // on the play card, while it shows
    QPointer<QLabel> _play_note;
    ConfirmBox* _delete_box = nullptr;    // made on first use
    ConfirmBox* _overwrite_box = nullptr; // made on first use
    FileFetch* _fetch = nullptr;
    Uploader* _uploader = nullptr;
    QWidget* _term_page = nullptr;
    QPushButton* _term_smaller = nullptr;
    QPushButton* _term_larger = nullptr;
    QPushButton* _term_bottom = nullptr;
    QPlainTextEdit* _term_box = nullptr;
    QString _term_raw;

signals:
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The panel swallows pointer input, so nothing reaches the office behind it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void _build_head(QVBoxLayout* column);
    void _build_folder_page();
    void _build_term_page();
    void _show_content(const QJsonObject& record);
    // Frees what the preview host holds and puts `w` in.
    void _set_preview(QWidget* w);
    // A centred, wrapping message at 60 % opacity.
    void _show_message(const QString& text);
    [[nodiscard]] QPushButton* _head_button(const QString& text, const QString& tip = QString());
    [[nodiscard]] std::pair<int, int> _term_columns() const;
    // The frame loop runs only while there is something to time: a linked file's wait or the terminal.
    void _sync_frames();

    QFont _bold;
    QVBoxLayout* _host = nullptr;
    QWidget* _preview = nullptr;
    QString _title_name; // the label given to open, possibly empty
    QString _emp_label;  // the label, or the name when it is empty
    bool _from_link = false;
    bool _pane_alone = false; // the narrow layout shows the preview alone
    int _list_serial = 0;
    int _read_serial = 0;
    // The linked file open_path reads once its wait is over (empty for none).
    QString _link_path;
    QString _link_emp;
    qint64 _link_due_ms = 0;
    // The terminal tab.
    int _term_size = TERM_DEFAULT_SIZE;
    qint64 _term_acc_ms = 0; // since the last capture was asked
    bool _term_busy = false;
    int _term_visit = 0; // counts the visits to the tab; an answer of an earlier visit is dropped
    QTimer _frames;
    qint64 _last_ms = 0;
    // File actions.
    int _saves = 0;          // saves running; the save button is enabled again when none is left
    bool _uploading = false; // the viewer's own upload, from its request to its last chunk
    QString _upload_copy;    // its cache copy (empty for none), removed when the upload ends or the viewer goes
    void _drop_copy(const QString& copy);
    // Shows the text in the folder list's status line DONE_STATUS_MS from now.
    void _status_later(const QString& text);
    // Shows the picture fitted, or why it cannot be shown.
    void _show_picture(const QImage& image, const QString& mime, const QString& meta);
};
