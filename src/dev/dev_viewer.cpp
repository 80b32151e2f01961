// The debug hooks that stage the laptop viewer with a file or a command, and check its folder walk.
#include "dev/dev_hooks.h"

#include "shell/main.h"
#include "work/laptop_viewer.h"
#include "work/viewer/retro_files.h"
#include "work/viewer/tap_row.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

QString flag(bool on) { return on ? u"true"_s : u"false"_s; }

QString entry_text(const QJsonObject& e) { return QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact)); }

// The rows of the folder list, in their order.
QList<TapRow*> rows_of(RetroFiles* files) {
    return files && files->_rows ? files->_rows->findChildren<TapRow*>(QString(), Qt::FindDirectChildrenOnly)
                                 : QList<TapRow*>();
}

} // namespace

LaptopViewer* DevHooks::_viewer_shown() const {
    return m && m->laptop_viewer && m->laptop_viewer->visible() ? m->laptop_viewer : nullptr;
}

void DevHooks::_viewer(const QString& value) {
    const qsizetype colon = value.indexOf(u':');
    const QString name = (colon < 0 ? value : value.left(colon)).trimmed();
    const QString rest = colon < 0 ? QString() : value.mid(colon + 1);
    _wait(1.2, [this, name, rest, colon] {
        if (!m)
            return;
        m->_open_laptop(name);
        if (colon < 0)
            return;
        _wait(1.0, [this, rest] {
            LaptopViewer* v = _viewer_shown();
            if (!v)
                return;
            const auto arg = [&rest](const char* prefix) { return rest.mid(qsizetype(qstrlen(prefix))); };
            if (rest.startsWith(QLatin1String("@terminal"))) {
                v->_show_tab(false);
            } else if (rest.startsWith(QLatin1String("@delete:"))) {
                const QString path = arg("@delete:");
                v->_open(path);
                _wait(1.0, [this, path] {
                    if (LaptopViewer* v2 = _viewer_shown())
                        v2->_delete_path(path);
                });
            } else if (rest.startsWith(QLatin1String("@upload:"))) {
                v->_upload_prepare(arg("@upload:"));
            } else if (rest.startsWith(QLatin1String("@play:"))) {
                v->_open(arg("@play:"));
                v->_show_preview_pane(true);
                _wait(2.0, [this] {
                    LaptopViewer* v2 = _viewer_shown();
                    if (!v2)
                        return;
                    for (QAbstractButton* b : v2->findChildren<QAbstractButton*>()) {
                        if (b->text().trimmed().endsWith(u"재생"_s))
                            b->click();
                    }
                });
            } else if (rest.startsWith(QLatin1String("@save:"))) {
                v->_open(arg("@save:"));
                _wait(1.5, [this] {
                    if (LaptopViewer* v2 = _viewer_shown())
                        v2->_download();
                    _wait(2.5, [this] {
                        if (m && m->laptop_viewer)
                            _say(u"[save] "_s + m->laptop_viewer->_dl_note->text());
                    });
                });
            } else if (rest.startsWith(QLatin1String("@cd:"))) {
                v->_cwd = arg("@cd:");
                v->refresh();
            } else {
                v->_open(rest);
                v->_show_preview_pane(true);
            }
        });
    });
}

void DevHooks::_viewer_test(const QString& value) {
    const QString name = value.trimmed();
    _wait(1.5, [this, name] {
        if (!m)
            return;
        m->_open_laptop(name);
        _wait(1.5, [this] {
            LaptopViewer* v = _viewer_shown();
            if (!v)
                return;
            const QJsonArray entries = v->_entries;
            _say(u"[viewer] 루트: '%1' 항목 %2, 첫 항목 %3"_s.arg(
                v->_cwd, QString::number(entries.size()),
                entries.isEmpty() ? u"-"_s : entry_text(entries.first().toObject())));
            const QList<TapRow*> rows = rows_of(v->_files);
            const QString first = rows.isEmpty() ? u"-"_s
                                                 : u"(%1, %2)"_s.arg(rows.first()->minimumWidth())
                                                       .arg(rows.first()->minimumHeight());
            _say(u"[viewer] 행 %1개, 첫 행 최소 크기 %2, 경로줄 '%3', 상태줄 '%4'"_s.arg(
                QString::number(rows.size()), first, v->_files->_path_label->text(), v->_files->_status->text()));
            QJsonObject dir;
            for (const QJsonValue& e : entries) {
                if (e.toObject().value(u"type"_s).toString() == QLatin1String("dir")) {
                    dir = e.toObject();
                    break;
                }
            }
            if (dir.isEmpty())
                return;
            v->_on_entry_picked(dir);
            _wait(1.5, [this] {
                LaptopViewer* v2 = _viewer_shown();
                if (!v2)
                    return;
                _say(u"[viewer] 들어간 뒤: '%1' 항목 %2"_s.arg(v2->_cwd, QString::number(v2->_entries.size())));
                v2->back();
                _wait(1.5, [this] {
                    LaptopViewer* v3 = m ? m->laptop_viewer : nullptr;
                    if (!v3)
                        return;
                    _say(u"[viewer] 뒤로 가기 뒤: '%1' 보임=%2"_s.arg(v3->_cwd, flag(v3->visible())));
                    v3->back();
                    _say(u"[viewer] 루트에서 뒤로 가기: 보임=%1"_s.arg(flag(v3->visible())));
                });
            });
        });
    });
}
