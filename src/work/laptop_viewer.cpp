#include "work/laptop_viewer.h"

#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/touch_text.h"
#include "core/ui_kit.h"
#include "work/chat/chat_text.h"
#include "work/chat/rich_text.h"
#include "work/upload/uploader.h"
#include "work/viewer/cut_label.h"
#include "work/viewer/file_fetch.h"
#include "work/viewer/retro_files.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor C_PANEL = QColor::fromRgbF(0.09f, 0.1f, 0.13f);
const QColor C_INK = QColor(235, 238, 245);
const QColor C_PICKED = QColor(90, 140, 220, 120);

// The agents' interface characters that common fonts lack, and what is shown instead.
constexpr std::pair<char16_t, char16_t> GLYPHS[] = {
    {u'\u23BF', u'\u2514'}, {u'\u23FA', u'\u25CF'}, {u'\u23F5', u'\u25B6'}, {u'\u23F8', u'\u2016'},
    {u'\u23F4', u'\u25C0'}, {u'\u23AF', u'\u2500'}, {u'\u23CE', u'\u21B5'},
};
// A rule run is RULE_RUN or more of these in a row; a cut leaves RULE_KEEP of a run.
constexpr char16_t RULE_CHARS[] = {u'─', u'━', u'═', u'╌', u'┄', u'-'};
constexpr int RULE_RUN = 6;
constexpr int RULE_KEEP = 3;
constexpr int WIDE_GAP = 8;

bool is_rule(QChar c) {
    return std::find(std::begin(RULE_CHARS), std::end(RULE_CHARS), c.unicode()) != std::end(RULE_CHARS);
}

struct Run {
    qsizetype at;
    qsizetype len;
};

QList<Run> rule_runs(const QString& line) {
    QList<Run> runs;
    for (qsizetype i = 0; i < line.size();) {
        if (!is_rule(line.at(i))) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < line.size() && is_rule(line.at(j)))
            ++j;
        if (j - i >= RULE_RUN)
            runs.append({i, j - i});
        i = j;
    }
    return runs;
}

QString parent_of(const QString& path) {
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut < 0 ? QString() : path.left(cut);
}

// The path without empty and "." parts, as the home PC names it ("./a//b" is "a/b").
QString tidy(const QString& path) {
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts.join(u'/');
}

QString file_name_of(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString extension_of(const QString& path) {
    return QFileInfo(file_name_of(path)).suffix().toLower();
}

QFont sized(QFont f, int px) {
    f.setPixelSize(px);
    return f;
}

// A number on the wire as a whole count (a fraction dropped, anything else 0), bounded to some 30 000
// years of milliseconds either side of 1970.
qint64 whole(const QJsonValue& v) {
    const double d = v.toDouble();
    return std::isfinite(d) ? qint64(std::clamp(d, -1e15, 1e15)) : 0;
}

} // namespace

LaptopViewer::LaptopViewer(QWidget* parent, const Clock* clock_)
    : QFrame(parent), clock(clock_ ? clock_ : &Clock::system()) {
    setObjectName(QStringLiteral("laptop_viewer"));
    setStyleSheet(QStringLiteral("QFrame#laptop_viewer { background-color: %1; border-radius: 10px; }"
                                 " QLabel { color: %2; }")
                      .arg(UiKit::css(C_PANEL), UiKit::css(C_INK)) +
                  UiKit::button_rules() + UiKit::scroll_bar_rules() + UiKit::field_rules());
    _bold = QApplication::font();
    if (_bold.family().isEmpty())
        _bold.setFamily(QStringLiteral("sans-serif"));
    _bold.setWeight(QFont::Bold);

    const int stored = ConfigFile::read(AppPaths::user_file(CONFIG_FILE), QStringLiteral("terminal"),
                                        QStringLiteral("font_size"), TERM_DEFAULT_SIZE)
                           .toInt();
    _term_size = stored > 0 ? std::clamp(stored, TERM_SIZES.front(), TERM_SIZES.back()) : TERM_DEFAULT_SIZE;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    _build_head(column);
    _build_folder_page();
    column->addWidget(_folder_page, 1);
    _build_term_page();
    column->addWidget(_term_page, 1);
    _term_page->hide();

    _fetch = new FileFetch(this);
    _uploader = new Uploader(this);

    _frames.setInterval(FRAME_MS);
    connect(&_frames, &QTimer::timeout, this, &LaptopViewer::frame);
    hide();
}

QPushButton* LaptopViewer::_head_button(const QString& text, const QString& tip) {
    QPushButton* b = UiKit::button(nullptr, text, nullptr, 36);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

void LaptopViewer::_build_head(QVBoxLayout* column) {
    auto* head = new QHBoxLayout;
    _title = new CutLabel;
    _title->setFont(sized(font(), 18));
    head->addWidget(_title, 1);
    _close = _head_button(tr("닫기"));
    connect(_close, &QPushButton::clicked, this, &LaptopViewer::close);
    head->addWidget(_close);
    column->addLayout(head);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(6);
    _tab_files = _head_button(tr("폴더"));
    _tab_term = _head_button(tr("작업 화면"));
    for (QPushButton* b : {_tab_files, _tab_term}) {
        b->setCheckable(true);
        tabs->addWidget(b, 1);
    }
    connect(_tab_files, &QPushButton::clicked, this, [this] { _show_tab(true); });
    connect(_tab_term, &QPushButton::clicked, this, [this] { _show_tab(false); });
    column->addLayout(tabs);
}

void LaptopViewer::_build_folder_page() {
    _folder_page = new QWidget;
    auto* row = new QHBoxLayout(_folder_page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    _files = new RetroFiles;
    _files->setup(mono_font());
    connect(_files, &RetroFiles::picked, this, &LaptopViewer::_on_entry_picked);
    connect(_files, &RetroFiles::up_pressed, this, &LaptopViewer::_go_up);
    connect(_files, &RetroFiles::refresh_pressed, this, &LaptopViewer::refresh);
    connect(_files, &RetroFiles::upload_pressed, this, &LaptopViewer::_upload_pick);
    row->addWidget(_files);

    _pane = new QWidget;
    auto* pane = new QVBoxLayout(_pane);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    _to_list = _head_button(tr("← 목록"));
    connect(_to_list, &QPushButton::clicked, this, [this] { _show_preview_pane(false); });
    head->addWidget(_to_list);
    _preview_title = new CutLabel;
    _preview_title->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(QColor(235, 238, 245, 191))));
    head->addWidget(_preview_title, 1);
    _raw = _head_button(tr("원문"));
    connect(_raw, &QPushButton::clicked, this, [this] {
        _md_raw = !_md_raw;
        _open(_current);
    });
    head->addWidget(_raw);
    _save = _head_button(tr("저장"), tr("이 기기의 다운로드 폴더에 저장"));
    connect(_save, &QPushButton::clicked, this, &LaptopViewer::_download);
    head->addWidget(_save);
    _delete = _head_button(tr("삭제"), tr("직원 폴더에서 지운다 (휴지통에 7일 보관)"));
    connect(_delete, &QPushButton::clicked, this, &LaptopViewer::_ask_delete);
    head->addWidget(_delete);
    for (QPushButton* b : {_raw, _save, _delete})
        b->hide();
    pane->addLayout(head);

    _dl_note = new QLabel;
    _dl_note->setTextFormat(Qt::PlainText);
    _dl_note->setWordWrap(true);
    _dl_note->setFont(sized(font(), 12));
    _dl_note->hide();
    pane->addWidget(_dl_note);

    auto* host = new QWidget;
    _host = new QVBoxLayout(host);
    _host->setContentsMargins(0, 0, 0, 0);
    pane->addWidget(host, 1);
    row->addWidget(_pane, 1);
    _show_message(QString());
}

void LaptopViewer::_build_term_page() {
    _term_page = new QWidget;
    auto* column = new QVBoxLayout(_term_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    auto* caption = new QLabel(tr("직원 화면 · 자동 새로 고침"));
    caption->setFont(sized(font(), 13));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(QColor(235, 238, 245, 153))));
    bar->addWidget(caption, 1);
    _term_smaller = _head_button(tr("가 −"));
    connect(_term_smaller, &QPushButton::clicked, this, [this] { _step_term_size(-1); });
    bar->addWidget(_term_smaller);
    _term_larger = _head_button(tr("가 +"));
    connect(_term_larger, &QPushButton::clicked, this, [this] { _step_term_size(1); });
    bar->addWidget(_term_larger);
    _term_bottom = _head_button(tr("맨 아래"));
    connect(_term_bottom, &QPushButton::clicked, this, [this] {
        QScrollBar* v = _term_box->verticalScrollBar();
        v->setValue(v->maximum());
    });
    bar->addWidget(_term_bottom);
    column->addLayout(bar);

    _term_box = new QPlainTextEdit;
    _term_box->setReadOnly(true);
    _term_box->setUndoRedoEnabled(false);
    _term_box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _term_box->setFont(sized(mono_font(), _term_size));
    _term_box->installEventFilter(this);
    TouchText::attach(_term_box);
    column->addWidget(_term_box, 1);
}

// -- Opening and closing ------------------------------------------------------------------------------

QString LaptopViewer::title() const { return _title->full(); }

void LaptopViewer::open(const QString& name, const QString& label) {
    emp_name = name;
    _from_link = false;
    _title_name = label;
    _emp_label = label.isEmpty() ? name : label;
    _title->set_full(tr("%1의 랩탑").arg(PeerText::cut(_emp_label)));
    _term_raw.clear();
    _entries = {};
    _cwd.clear();
    _current.clear();
    _link_path.clear();
    _pane_alone = false;
    for (QPushButton* b : {_raw, _save, _delete})
        b->hide();
    _dl_note->hide();
    _preview_title->set_full(QString());
    _files->select_file(QString());
    _files->show_entries(QString(), {}, false, clock->now().toSecsSinceEpoch());
    _show_message(narrow() ? QString() : tr("폴더를 열거나 파일을 고르세요."));
    show(); // its place among the office screen's windows is the shell's business
    _show_tab(true);
    refresh();
}

void LaptopViewer::open_path(const QString& name, const QString& label, const QString& path) {
    open(name, label);
    _from_link = true;
    _cwd = parent_of(path);
    refresh();
    _link_path = path;
    _link_emp = name;
    _link_due_ms = clock->mono_ms() + OPEN_FILE_DELAY_MS;
    _sync_frames();
}

void LaptopViewer::back() {
    if (_from_link) {
        close();
        return;
    }
    const bool files = !_folder_page->isHidden();
    if (files && narrow() && _pane_alone) {
        _show_preview_pane(false);
        return;
    }
    if (files && !_cwd.isEmpty()) {
        _go_up();
        return;
    }
    close();
}

void LaptopViewer::close() {
    hide();
    emit closed();
}

// -- Layout and tabs ----------------------------------------------------------------------------------

void LaptopViewer::_update_layout() {
    const bool narrow_now = narrow();
    _to_list->setVisible(narrow_now);
    if (!narrow_now) {
        _files->setFixedWidth(std::min(LIST_MAX_W, int(width() * LIST_SHARE)));
        _files->show();
        _pane->show();
        return;
    }
    _files->setMinimumWidth(0);
    _files->setMaximumWidth(QWIDGETSIZE_MAX);
    _pane_alone = _pane_alone && !_current.isEmpty();
    _files->setVisible(!_pane_alone);
    _pane->setVisible(_pane_alone);
}

void LaptopViewer::_show_preview_pane(bool show) {
    if (!narrow())
        return;
    _pane_alone = show;
    _update_layout();
}

void LaptopViewer::_show_tab(bool files) {
    _tab_files->setChecked(files);
    _tab_term->setChecked(!files);
    _folder_page->setVisible(files);
    _term_page->setVisible(!files);
    if (!files) {
        // A fresh visit: the first capture comes at the next frame, scrolled to the bottom.
        ++_term_visit;
        _term_raw.clear();
        _term_box->setPlainText(tr("불러오는 중..."));
        _term_acc_ms = TERM_POLL_MS;
    }
    _update_layout();
    _sync_frames();
}

void LaptopViewer::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    _update_layout();
}

void LaptopViewer::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    _sync_frames();
}

void LaptopViewer::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    _sync_frames();
}

void LaptopViewer::_sync_frames() {
    const bool wanted = !isHidden() && (!_link_path.isEmpty() || !_term_page->isHidden());
    if (wanted == _frames.isActive())
        return;
    if (wanted) {
        _last_ms = clock->mono_ms(); // a spell without frames does not count
        _frames.start();
    } else {
        _frames.stop();
    }
}

bool LaptopViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _term_box && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { _render_terminal(); }); // once the box has its new size
    return QFrame::eventFilter(watched, event);
}

void LaptopViewer::mousePressEvent(QMouseEvent* event) { event->accept(); }
void LaptopViewer::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void LaptopViewer::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void LaptopViewer::wheelEvent(QWheelEvent* event) { event->accept(); }

void LaptopViewer::frame() {
    const qint64 now = clock->mono_ms();
    const qint64 dt = std::max<qint64>(0, now - _last_ms);
    _last_ms = now;
    if (isHidden())
        return;
    if (!_link_path.isEmpty() && now >= _link_due_ms) {
        const QString path = std::exchange(_link_path, QString());
        if (emp_name == _link_emp) {
            _md_raw = false;
            _open(path);
            _files->select_file(file_name_of(path));
            _show_preview_pane(true);
        }
    }
    if (_term_page->isVisible()) {
        _term_acc_ms += dt;
        if (_term_acc_ms >= TERM_POLL_MS && !_term_busy) {
            _term_acc_ms = 0;
            _load_terminal();
        }
    }
    _sync_frames();
}

// -- Listing ------------------------------------------------------------------------------------------

void LaptopViewer::refresh() {
    _files->set_busy(_cwd);
    const int serial = ++_list_serial;
    const QString asked = _cwd;
    QPointer<LaptopViewer> self(this);
    auto done = [self, serial, asked](const QJsonObject& res) {
        if (!self || serial != self->_list_serial || self->isHidden())
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            self->_files->set_error(Failure::reason(res));
            if (!asked.isEmpty()) {
                self->_cwd.clear();
                self->refresh();
            }
            return;
        }
        const QJsonObject result = res.value(QStringLiteral("result")).toObject();
        self->_cwd = json_text(result, "path");
        self->_entries = result.value(QStringLiteral("entries")).toArray();
        self->_files->show_entries(self->_cwd, self->_entries, result.value(QStringLiteral("truncated")).toBool(),
                                   self->clock->now().toSecsSinceEpoch());
        const bool here = !self->_current.isEmpty() && parent_of(tidy(self->_current)) == self->_cwd;
        self->_files->select_file(here ? file_name_of(self->_current) : QString());
    };
    if (!bridge) {
        done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    bridge->request(QStringLiteral("files.dir"), {{QStringLiteral("name"), emp_name}, {QStringLiteral("path"), asked}},
                    done);
}

void LaptopViewer::_go_up() {
    if (_cwd.isEmpty())
        return;
    _cwd = parent_of(_cwd);
    refresh();
}

void LaptopViewer::_on_entry_picked(const QJsonObject& entry) {
    const QString name = json_text(entry, "name");
    const QString path = _cwd.isEmpty() ? name : _cwd + u'/' + name;
    if (json_text(entry, "type") == QLatin1String("dir")) {
        _cwd = path;
        refresh();
        return;
    }
    _md_raw = false;
    _open(path);
    _files->select_file(name);
    _show_preview_pane(true);
}

// -- Reading and showing a file -----------------------------------------------------------------------

void LaptopViewer::_open(const QString& path) {
    if (path.isEmpty())
        return;
    _current = path;
    _preview_title->set_full(path);
    _raw->hide();
    _save->setEnabled(true);
    _delete->setEnabled(true);
    _save->show();
    _delete->show();
    _dl_note->hide();
    _show_message(tr("불러오는 중..."));
    const int serial = ++_read_serial;
    QPointer<LaptopViewer> self(this);
    auto done = [self, serial](const QJsonObject& res) {
        if (!self || serial != self->_read_serial || self->isHidden())
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            self->_show_message(Failure::of(res, tr("열 수 없습니다")));
            return;
        }
        self->_show_content(res.value(QStringLiteral("result")).toObject());
    };
    if (!bridge) {
        done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    bridge->request(QStringLiteral("files.read"), {{QStringLiteral("name"), emp_name}, {QStringLiteral("path"), path}},
                    done);
}

void LaptopViewer::_show_content(const QJsonObject& record) {
    const qint64 size = whole(record.value(QStringLiteral("size")));
    // A file's time in the zone of its own date, right across daylight saving.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(whole(record.value(QStringLiteral("mtime")))).toLocalTime();
    const QString meta = QStringLiteral("%1 · %2").arg(_size(size), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QString kind = json_text(record, "kind");
    const QString ext = extension_of(_current);
    if (kind == QLatin1String("image")) {
        _show_image(record, meta);
    } else if (kind == QLatin1String("text")) {
        QString text = json_text(record, "text");
        const bool cut = text.size() > TEXT_MAX_CHARS;
        if (cut)
            text.truncate(TEXT_MAX_CHARS);
        const QString note = cut || record.value(QStringLiteral("truncated")).toBool()
                                 ? QStringLiteral("\n\n") + tr("… 앞 256KB만 표시했습니다 (전체 %1)").arg(_size(size))
                                 : QString();
        const bool markdown = TEXT_EXT.contains(ext);
        _raw->setVisible(markdown);
        _raw->setText(_md_raw ? tr("서식") : tr("원문"));
        if (markdown && !_md_raw) {
            ChatText::Look look;
            look.ink = C_INK;
            look.picked = C_PICKED;
            look.size = 15; // code two smaller, 13
            look.normal = QApplication::font();
            look.mono = mono_font();
            look.bold = _bold;
            auto* label = new ChatText(look);
            QString bb = markdown_to_bbcode(text);
            if (!note.isEmpty())
                bb += QStringLiteral("[color=#8a93a6]%1[/color]").arg(QString(note).replace(u'[', u"[lb]"_s));
            label->set_markup(bb);
            TouchText* touch = TouchText::attach(label, {label->surface(), [label](bool on) { label->set_touch(!on); }});
            connect(label, &ChatText::link_activated, touch, &TouchText::link);
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* inner = new QWidget;
            auto* box = new QVBoxLayout(inner);
            box->setContentsMargins(4, 4, 4, 4);
            box->addWidget(label);
            box->addStretch(1);
            scroll->setWidget(inner);
            UiKit::see_through(scroll);
            UiKit::drag_scroll(scroll);
            _set_preview(scroll);
        } else {
            auto* box = new QPlainTextEdit;
            box->setReadOnly(true);
            box->setUndoRedoEnabled(false);
            box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            box->setFont(sized(mono_font(), 12));
            box->setPlainText(text + note);
            TouchText::attach(box);
            _set_preview(box);
        }
    } else if (VIDEO_EXT.contains(ext)) {
        _show_video(_current, meta);
    } else {
        _show_message(tr("미리보기를 지원하지 않는 형식입니다.\n%1").arg(meta));
    }
    _preview_title->set_full(QStringLiteral("%1  (%2)").arg(_current, meta));
}

void LaptopViewer::_set_preview(QWidget* w) {
    if (_preview) {
        _host->removeWidget(_preview);
        _preview->hide();
        _preview->deleteLater();
    }
    _preview = w;
    _host->addWidget(w, 1);
}

void LaptopViewer::_show_message(const QString& text) {
    auto* label = new QLabel(PeerText::cut(text, PeerText::BLOCK));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(QColor(235, 238, 245, 153))));
    _set_preview(label);
}

QString LaptopViewer::_size(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / 1048576.0, 0, 'f', 1);
}

qint64 LaptopViewer::_tz_offset() {
    return QDateTime::currentDateTime().offsetFromUtc() / 60 * 60;
}

// -- The terminal -------------------------------------------------------------------------------------

void LaptopViewer::_load_terminal() {
    _term_busy = true;
    const QString who = emp_name;
    const int visit = _term_visit;
    QPointer<LaptopViewer> self(this);
    auto done = [self, who, visit](const QJsonObject& res) {
        if (!self)
            return;
        self->_term_busy = false;
        if (self->isHidden() || self->emp_name != who || visit != self->_term_visit)
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            if (self->_term_raw.isEmpty())
                self->_term_box->setPlainText(PeerText::cut(Failure::of(res, tr("화면을 가져올 수 없습니다")), PeerText::BLOCK));
            return;
        }
        QString text = json_text(res.value(QStringLiteral("result")).toObject(), "text");
        if (text.size() > TERM_MAX_CHARS)
            text = text.right(TERM_MAX_CHARS);
        if (text == self->_term_raw)
            return;
        const bool first = self->_term_raw.isEmpty();
        self->_term_raw = text;
        self->_render_terminal(first);
    };
    if (!bridge) {
        done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    bridge->request(QStringLiteral("capture"),
                    {{QStringLiteral("name"), emp_name}, {QStringLiteral("lines"), TERM_LINES}}, done, TERM_TIMEOUT);
}

std::pair<int, int> LaptopViewer::_term_columns() const {
    const QScrollBar* bar = _term_box->verticalScrollBar();
    const int usable = _term_box->width() - bar->sizeHint().width() - 16;
    const QFontMetricsF fm(_term_box->font());
    const double digit = std::max(1.0, fm.horizontalAdvance(QString(10, u'0')) / 10.0);
    const double rule = std::max(1.0, fm.horizontalAdvance(QString(10, u'─')) / 10.0);
    return {std::max(20, int(usable / digit)), std::max(10, int(usable / rule) - 1)};
}

void LaptopViewer::_render_terminal(bool to_bottom) {
    // Text being selected, by mouse or by touch, stays as it is until the selection goes.
    const TouchText* touch = TouchText::of(_term_box);
    if (_term_raw.isEmpty() || _term_box->textCursor().hasSelection() || (touch && touch->selecting()))
        return;
    QScrollBar* bar = _term_box->verticalScrollBar();
    const bool at_bottom = to_bottom || bar->value() >= bar->maximum() - 2;
    const int kept = bar->value();
    const auto [columns, rule_columns] = _term_columns();
    const QString fitted = fit_terminal(_term_raw, columns, rule_columns);
    if (fitted == _term_box->toPlainText())
        return;
    _term_box->setPlainText(fitted);
    bar->setValue(at_bottom ? bar->maximum() : kept);
}

void LaptopViewer::_step_term_size(int step) {
    int next = _term_size;
    if (step > 0) {
        const auto it = std::upper_bound(TERM_SIZES.begin(), TERM_SIZES.end(), _term_size);
        if (it != TERM_SIZES.end())
            next = *it;
    } else {
        const auto it = std::lower_bound(TERM_SIZES.begin(), TERM_SIZES.end(), _term_size);
        if (it != TERM_SIZES.begin())
            next = *std::prev(it);
    }
    if (next == _term_size)
        return;
    _term_size = next;
    _term_box->setFont(sized(mono_font(), _term_size));
    ConfigFile::write(AppPaths::user_file(CONFIG_FILE), QStringLiteral("terminal"), QStringLiteral("font_size"),
                      _term_size); // a file that cannot be written leaves only this session's size
    _render_terminal();
}

QString LaptopViewer::fit_terminal(const QString& text, int columns, int rule_columns) {
    if (rule_columns <= 0)
        rule_columns = columns;
    QString all = text;
    for (const auto& [from, to] : GLYPHS)
        all.replace(QChar(from), QChar(to));
    all.remove(u'\r');
    static const QRegularExpression wide_gap(QStringLiteral(" {%1,}").arg(WIDE_GAP));
    QStringList out;
    for (QString line : all.split(u'\n')) {
        qsizetype end = line.size();
        while (end > 0 && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\t'))
            --end;
        line.truncate(end);
        if (line.isEmpty()) {
            if (!out.isEmpty() && !out.last().isEmpty())
                out.append(QString());
            continue;
        }
        // Trailing blanks are gone, so every wide gap left lies before a non-blank character.
        line.replace(wide_gap, QStringLiteral("  "));
        const QString whole_line = line;
        const QList<Run> runs = rule_runs(whole_line);
        const qsizetype limit =
            !runs.isEmpty() && runs.first().len * 2 >= line.size() ? std::min(columns, rule_columns) : columns;
        qsizetype excess = line.size() - limit;
        for (const Run& run : runs) {
            if (excess <= 0)
                break;
            const QString piece = whole_line.mid(run.at, run.len);
            const qsizetype give = std::min(run.len - RULE_KEEP, excess);
            // The first place where the run's text occurs in the line as it is now.
            line.remove(line.indexOf(piece), give);
            excess -= give;
        }
        out.append(line);
    }
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out.join(u'\n');
}
