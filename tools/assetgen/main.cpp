// quorvel-assetgen ASSETS_DIR
//
// Draws every pixel-art sheet of the office from code and writes the PNGs under ASSETS_DIR
// (tiles/, ui/, characters/). The drawing is deterministic; running it twice gives the same files.

#include "sheets.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace {

// Returns true once the finished PNG stands at path; each failure writes one line naming the path
// to err and returns false, so the caller only has to count.
bool write_png(const QString& path, const QImage& img, QTextStream& err) {
    // Checked before the disk is touched: draw_character_sheet gives an empty picture for an
    // unknown name, and that must not replace an existing sheet.
    if (img.isNull()) {
        err << "empty picture for " << path << "\n";
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        err << "cannot make the folder of " << path << "\n";
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of path only on commit(), so a run
    // that fails halfway leaves the earlier PNG whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err << "cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(img)) {
        err << "cannot encode " << path << ": " << writer.errorString() << "\n";
        // Drops the partly written data; the target keeps its previous content.
        file.cancelWriting();
        return false;
    }
    // Late write errors, such as a full disk, can first show up here, so success is reported only
    // after this step.
    if (!file.commit()) {
        err << "cannot save " << path << ": " << file.errorString() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // args.at(0) is the program itself, so a size of 2 means exactly one operand. The dash test
    // makes "--help" print the usage instead of becoming a folder name.
    if (args.size() != 2 || args.at(1).startsWith(u'-')) {
        err << "usage: quorvel-assetgen ASSETS_DIR\n";
        return 2;
    }
    const QDir root(args.at(1));

    struct Sheet {
        QString path;
        std::function<QImage()> draw;
    };
    std::vector<Sheet> sheets = {
        {QStringLiteral("tiles/office.png"), draw_office_tiles},
        {QStringLiteral("tiles/laptop.png"), draw_laptop},
        {QStringLiteral("ui/bubbles.png"), draw_bubbles},
        {QStringLiteral("ui/poke.png"), draw_poke},
        {QStringLiteral("ui/push.png"), draw_push},
        {QStringLiteral("ui/elevator_plate.png"), draw_elevator_plate},
        {QStringLiteral("ui/elevator_buttons.png"), draw_elevator_buttons},
        {QStringLiteral("ui/elevator_close.png"), draw_elevator_close},
        {QStringLiteral("ui/elevator_digits.png"), draw_elevator_digits},
    };
    const QStringList characters = {
        QStringLiteral("dev"),    QStringLiteral("mkt"),      QStringLiteral("design"),
        QStringLiteral("pm"),     QStringLiteral("boss"),     QStringLiteral("base_m"),
        QStringLiteral("base_m_g"), QStringLiteral("base_f"), QStringLiteral("base_f_g"),
    };
    // One string feeds both the file name and the drawing: "dev" gives characters/dev.png and
    // draw_character_sheet("dev"). The lambda keeps its own copy of name for the later call.
    for (const QString& name : characters)
        sheets.push_back({QStringLiteral("characters/%1.png").arg(name), [name] { return draw_character_sheet(name); }});

    int failed = 0;
    // A failed sheet is counted and the loop goes on, so one run reports every sheet that fails.
    for (const Sheet& s : sheets) {
        const QString path = root.filePath(s.path);
        if (write_png(path, s.draw(), err))
            out << "wrote " << path << "\n";
        else
            ++failed;
    }
    out.flush();
    // Exit status: 0 when all sheets were written, 1 when at least one failed, 2 for wrong
    // arguments.
    return failed == 0 ? 0 : 1;
}
