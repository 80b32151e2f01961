#include "work/laptop_viewer.h"

#include "core/json_text.h"
#include "core/bridge_client.h"
#include "core/failure.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString parent_of(const QString& path) {
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut < 0 ? QString() : path.left(cut);
}
} // namespace

LaptopViewer::LaptopViewer(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("laptop_viewer"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* top = new QHBoxLayout;
    _title = new QLabel(this);
    _title->setTextFormat(Qt::PlainText);
    _close = new QPushButton(QStringLiteral("✕"), this);
    _close->setAccessibleName(tr("닫기"));
    connect(_close, &QPushButton::clicked, this, &LaptopViewer::close);
    top->addWidget(_title, 1);
    top->addWidget(_close);

    _path_line = new QLabel(this);
    _path_line->setTextFormat(Qt::PlainText);

    _list_view = new QListWidget(this);
    connect(_list_view, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QJsonObject entry = _entries.at(item->data(Qt::UserRole).toInt()).toObject();
        const QString path = _cwd.isEmpty() ? json_text(entry, "name") : _cwd + u'/' + json_text(entry, "name");
        if (json_text(entry, "type") == QLatin1String("dir"))
            _list(path);
        else
            _read(path);
    });
    _preview = new QPlainTextEdit(this);
    _preview->setReadOnly(true);
    _preview->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(_list_view, 1);
    body->addWidget(_preview, 2);

    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(_path_line);
    box->addLayout(body, 1);
    hide();
}

QString LaptopViewer::title() const { return _title->text(); }

void LaptopViewer::open(const QString& name, const QString& label) {
    emp_name = name;
    _emp_label = label.isEmpty() ? name : label;
    _title->setText(tr("%1의 랩탑").arg(_emp_label));
    _from_link = false;
    _current.clear();
    _preview->clear();
    _preview->hide();
    _list_view->show();
    show(); // its place among the office screen's windows is kept
    _list(QString());
}

void LaptopViewer::open_path(const QString& name, const QString& label, const QString& path) {
    open(name, label);
    _list(parent_of(path));
    _from_link = true;
    QTimer::singleShot(OPEN_FILE_DELAY_MS, this, [this, name, path] {
        if (!isHidden() && emp_name == name)
            _read(path);
    });
}

void LaptopViewer::back() {
    if (_from_link) {
        close();
        return;
    }
    if (_narrow() && !_current.isEmpty()) {
        _current.clear();
        _preview->hide();
        _list_view->show();
        return;
    }
    if (!_cwd.isEmpty()) {
        _list(parent_of(_cwd));
        return;
    }
    close();
}

void LaptopViewer::close() {
    hide();
    emit closed();
}

void LaptopViewer::_list(const QString& folder) {
    _cwd = folder;
    _path_line->setText(QStringLiteral("/") + folder);
    if (!bridge || emp_name.isEmpty())
        return;
    const int serial = ++_list_serial;
    QPointer<LaptopViewer> self(this);
    bridge->request(QStringLiteral("files.dir"), {{QStringLiteral("name"), emp_name}, {QStringLiteral("path"), folder}},
                    [self, serial](const QJsonObject& res) {
                        if (!self || serial != self->_list_serial)
                            return;
                        if (!res.value(QStringLiteral("ok")).toBool()) {
                            self->_entries = {};
                            self->_list_view->clear();
                            self->_list_view->addItem(Failure::reason(res));
                            return;
                        }
                        const QJsonObject result = res.value(QStringLiteral("result")).toObject();
                        self->_cwd = json_text(result, "path");
                        self->_path_line->setText(QStringLiteral("/") + self->_cwd);
                        self->_entries = result.value(QStringLiteral("entries")).toArray();
                        self->_show_listing();
                    });
}

void LaptopViewer::_show_listing() {
    _list_view->clear();
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        const QJsonObject entry = _entries.at(i).toObject();
        const bool dir = json_text(entry, "type") == QLatin1String("dir");
        auto* item = new QListWidgetItem((dir ? QStringLiteral("📁 ") : QStringLiteral("📄 ")) + json_text(entry, "name"));
        item->setData(Qt::UserRole, int(i));
        _list_view->addItem(item);
    }
}

void LaptopViewer::_read(const QString& path) {
    _current = path;
    if (_narrow())
        _list_view->hide();
    _preview->show();
    _preview->setPlainText(tr("불러오는 중..."));
    if (!bridge || emp_name.isEmpty())
        return;
    const int serial = ++_read_serial;
    QPointer<LaptopViewer> self(this);
    bridge->request(QStringLiteral("files.read"), {{QStringLiteral("name"), emp_name}, {QStringLiteral("path"), path}},
                    [self, serial](const QJsonObject& res) {
                        if (!self || serial != self->_read_serial)
                            return;
                        if (!res.value(QStringLiteral("ok")).toBool()) {
                            self->_preview->setPlainText(Failure::reason(res));
                            return;
                        }
                        const QJsonObject file = res.value(QStringLiteral("result")).toObject();
                        if (json_text(file, "kind") == QLatin1String("text"))
                            self->_preview->setPlainText(json_text(file, "text"));
                        else
                            self->_preview->setPlainText(tr("미리 볼 수 없는 파일입니다"));
                    });
}
