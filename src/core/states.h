#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One row of an engine's model list. The first row of every list has the empty id and stands for the
// engine's default model.
struct ModelRow {
    QString id;
    QString label;

    friend bool operator==(const ModelRow&, const ModelRow&) = default;
};
using ModelList = QList<ModelRow>;

// The shared words for what an employee is doing and with which model it works: state labels and
// colours, the status line under an employee's name, the engines' model lists (built in, replaced by
// what the home PC reports) and the two walking-speed multipliers of the office world, kept in
// settings.cfg [walk] boss/employee. Everything is static; the model lists and speeds are process-wide.
class States {
    Q_DECLARE_TR_FUNCTIONS(States)

public:
    // The engines whose model list is asked of the home PC with "<engine>.models".
    static inline const QStringList ACCOUNT_MODEL_ENGINES = {QStringLiteral("claude"), QStringLiteral("agy"),
                                                             QStringLiteral("codex")};

    static constexpr double WALK_MIN = 1.0;
    static constexpr double WALK_MAX = 5.0;
    static constexpr double WALK_STEP = 0.5;
    static constexpr double WALK_DEFAULT = 1.0;

    // Multipliers of the boss's and of every employee's base walking speed.
    static inline double boss_walk = WALK_DEFAULT;
    static inline double emp_walk = WALK_DEFAULT;

    // Engines whose list came from the home PC. The employee sheet also marks `claude` fetched when the
    // home PC's answer fails or is empty, keeping the built-in list.
    static inline QSet<QString> models_fetched;

    // The translated label of a state, or the state's own name when it is not a known state.
    [[nodiscard]] static QString label(const QString& state);
    // The state's colour, or white.
    [[nodiscard]] static QColor color(const QString& state);
    // "Google (agy)", "Codex", or "Claude" for everything else.
    [[nodiscard]] static QString engine_label(const QString& engine);

    // The home PC's list when one arrived, else the built-in one (the `claude` list for an engine that
    // has none). The default row's label is translated unless the home PC named it.
    [[nodiscard]] static ModelList models_for(const QString& engine);
    // Installs the home PC's list ({id, label} records): the default row first, then every item with an
    // id in the order received; an item with an empty id and a label relabels the default row. Items
    // that are not records, or whose id is not a text, are dropped.
    static void set_remote_models(const QString& engine, const QJsonArray& items);
    // Back to the built-in lists, nothing fetched, no default named.
    static void forget_models();
    // The label of `id` in the engine's list, else the id itself.
    [[nodiscard]] static QString model_label(const QString& id, const QString& engine = QStringLiteral("claude"));
    // The translated help text on where the engine's model list comes from.
    [[nodiscard]] static QString model_help(const QString& engine);

    // The status line under an employee's name.
    [[nodiscard]] static QString detail_text(const QJsonObject& e);
    // Why an offline employee is off, in words.
    [[nodiscard]] static QString offline_reason(const QJsonObject& e);
    // The approval detail's first line, and the rest (trimmed; empty when there is a single line).
    [[nodiscard]] static QString approval_head(const QString& detail);
    [[nodiscard]] static QString approval_more(const QString& detail);
    // Whether the approval asked for is irreversible or risky.
    [[nodiscard]] static bool approval_risky(const QJsonObject& e);

    // Reads both multipliers from settings.cfg (a missing or unusable key reads as 1.0) and snaps them;
    // when the file does not exist or cannot be read, the values in memory stay.
    static void load_walk();
    // Writes both multipliers into settings.cfg, keeping everything else in the file. False when the
    // file could not be written.
    static bool save_walk();
    // v snapped to the nearest multiple of WALK_STEP (halves go up), limited to WALK_MIN … WALK_MAX.
    [[nodiscard]] static double _snap_walk(double v);
    // "2배" for a whole number, "2.5배" otherwise (translated).
    [[nodiscard]] static QString walk_label(double v);
};
