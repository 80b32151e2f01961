/*
 * Turns employee states, engines and details into translated words and colours, and keeps the
 * process-wide model lists and walking speeds. A model lookup prefers a list received at run time,
 * then the built-in table, then starts again with the claude engine. Built-in texts are stored
 * untranslated and pass through tr() on each call. Speeds are snapped when loaded but written
 * exactly as they stand in memory.
 */
#include "core/states.h"

#include "core/json_text.h"
#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/legacy.h"

#include <QFileInfo>
#include <QHash>
#include <QVariantMap>
#include <cmath>

namespace {
struct StateRow {
    const char* state;
    const char* label;
    float r, g, b;
};

// QT_TRANSLATE_NOOP only marks a text for extraction; its context must stay "States" so that tr()
// in label() finds the translation. Colour parts are fractions from 0 to 1, as QColor::fromRgbF
// expects.
constexpr StateRow STATE_ROWS[] = {
    {"starting", QT_TRANSLATE_NOOP("States", "출근 중"), 0.55f, 0.6f, 0.72f},
    {"needs_trust", QT_TRANSLATE_NOOP("States", "폴더 신뢰 필요"), 0.98f, 0.62f, 0.2f},
    {"idle", QT_TRANSLATE_NOOP("States", "대기"), 0.36f, 0.8f, 0.46f},
    {"working", QT_TRANSLATE_NOOP("States", "작업 중"), 0.32f, 0.6f, 1.0f},
    {"needs_approval", QT_TRANSLATE_NOOP("States", "승인 필요!"), 1.0f, 0.32f, 0.32f},
    {"offline", QT_TRANSLATE_NOOP("States", "퇴근"), 0.38f, 0.38f, 0.42f},
};

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid; null makes label() and color() use their fallbacks.
const StateRow* find_state(const QString& state) {
    for (const StateRow& row : STATE_ROWS) {
        if (state == QLatin1String(row.state))
            return &row;
    }
    return nullptr;
}

const char* const DEFAULT_MODEL_CLAUDE = QT_TRANSLATE_NOOP("States", "기본 모델");
const char* const DEFAULT_MODEL_OTHER = QT_TRANSLATE_NOOP("States", "기본");

const QString CLAUDE = QStringLiteral("claude");

// A model list as kept: the default row's label is a source text until the home PC names it.
struct Kept {
    ModelList rows;
    // While false, models_for() treats the first row's label as a source text and translates it.
    bool default_named = false;
};

// The claude entry must stay: models_for() falls back to it, and without it that call would repeat
// itself endlessly for an unknown engine.
const QHash<QString, Kept>& built_in() {
    static const QHash<QString, Kept> lists = {
        {CLAUDE,
         {{{QString(), QString::fromUtf8(DEFAULT_MODEL_CLAUDE)},
           {QStringLiteral("fable"), QStringLiteral("Fable")},
           {QStringLiteral("opus"), QStringLiteral("Opus")},
           {QStringLiteral("sonnet"), QStringLiteral("Sonnet")},
           {QStringLiteral("haiku"), QStringLiteral("Haiku")}}}},
        {QStringLiteral("agy"), {{{QString(), QString::fromUtf8(DEFAULT_MODEL_OTHER)}}}},
        {QStringLiteral("codex"), {{{QString(), QString::fromUtf8(DEFAULT_MODEL_OTHER)}}}},
    };
    return lists;
}

QHash<QString, Kept>& remote() {
    static QHash<QString, Kept> lists;
    return lists;
}

// Reads one multiplier; a missing, non-numeric or non-finite value is the default.
double walk_value(const QVariantMap& section, const QString& key) {
    bool ok = false;
    const double v = section.value(key).toDouble(&ok);
    // A conversion can succeed and still yield infinity or NaN, so ok alone is not enough.
    return ok && std::isfinite(v) ? v : States::WALK_DEFAULT;
}

const QString WALK_SECTION = QStringLiteral("walk");
const QString WALK_BOSS = QStringLiteral("boss");
const QString WALK_EMPLOYEE = QStringLiteral("employee");
} // namespace

QString States::label(const QString& state) {
    const StateRow* row = find_state(state);
    return row ? tr(row->label) : state;
}

QColor States::color(const QString& state) {
    const StateRow* row = find_state(state);
    return row ? QColor::fromRgbF(row->r, row->g, row->b) : QColor(Qt::white);
}

QString States::engine_label(const QString& engine) {
    if (engine == QLatin1String("agy"))
        return QStringLiteral("Google (agy)");
    if (engine == QLatin1String("codex"))
        return QStringLiteral("Codex");
    return QStringLiteral("Claude");
}

ModelList States::models_for(const QString& engine) {
    const Kept* kept = nullptr;
    if (auto it = remote().constFind(engine); it != remote().cend())
        kept = &it.value();
    else if (auto b = built_in().constFind(engine); b != built_in().cend())
        kept = &b.value();
    else
        return models_for(CLAUDE);
    // A copy, so the translation below changes only the caller's list and the stored source text
    // remains usable after a language change.
    ModelList rows = kept->rows;
    if (!rows.isEmpty() && !kept->default_named)
        rows.first().label = tr(rows.first().label.toUtf8().constData());
    return rows;
}

void States::set_remote_models(const QString& engine, const QJsonArray& items) {
    Kept kept;
    // The default row goes in before the loop, which relies on rows.first() existing. An empty
    // array therefore still installs a one-row list that hides the built-in one.
    kept.rows.append({QString(), QString::fromUtf8(engine == CLAUDE ? DEFAULT_MODEL_CLAUDE : DEFAULT_MODEL_OTHER)});
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        const QJsonValue id_value = item.value(QStringLiteral("id"));
        // A missing or null id counts as empty, so {"label": "X"} renames the default row, while a
        // numeric id drops the item.
        if (!v.isObject() || !(id_value.isString() || id_value.isUndefined() || id_value.isNull()))
            continue; // not a model record
        const QString id = id_value.toString();
        const QString name = json_text(item, "label");
        if (!id.isEmpty()) {
            kept.rows.append({id, name.isEmpty() ? id : name});
        } else if (!name.isEmpty()) {
            // An unnamed item carries the home PC's own name for the default model; a blank one
            // would only leave a row without a label.
            kept.rows.first().label = name;
            // Keeps models_for() from looking up the received name as a source text. If several
            // items rename the default, the last one wins.
            kept.default_named = true;
        }
    }
    // Replaces any earlier list of this engine as a whole; nothing is merged.
    remote().insert(engine, kept);
    models_fetched.insert(engine);
}

void States::forget_models() {
    remote().clear();
    models_fetched.clear();
}

// An empty id matches the default row and gives its label. With duplicate ids the first row wins.
QString States::model_label(const QString& id, const QString& engine) {
    for (const ModelRow& row : models_for(engine)) {
        if (row.id == id)
            return row.label;
    }
    return id;
}

QString States::model_help(const QString& engine) {
    if (engine == QLatin1String("agy"))
        return tr("사장님 agy 계정에서 쓸 수 있는 모델 목록을 그대로 받아옵니다. '기본'은 agy의 기본 모델입니다.");
    if (engine == QLatin1String("codex"))
        return tr("사장님 ChatGPT 계정에서 Codex로 쓸 수 있는 모델 목록을 그대로 받아옵니다. '기본'은 Codex의 기본 "
                  "모델입니다.");
    return QStringList{
        tr("고른 계열의 최신 모델로 일합니다 (예: Opus → 지금 가장 새로운 Opus). 이 PC에서 한 번도 안 쓴 모델도 고를 수 "
           "있습니다."),
        tr("이름 옆 버전은 이 PC의 Claude가 최근 쓴 모델에서 찾고, 쓴 적이 없으면 quorvel가 알고 있는 버전을 보여 줍니다. "
           "새 버전이 막 나왔을 때는 잠시 옛 숫자로 보일 수 있지만, 실제로는 최신 모델로 일합니다."),
        tr("'기본 모델'은 사장님 Claude의 기본 모델을 따라요."),
    }
        .join(QLatin1Char('\n'));
}

// The marker words are filtered before the state is looked at, so they give an empty line in every
// state. Only then does the state choose between the first approval line, the offline reason and
// the detail as it is.
QString States::detail_text(const QJsonObject& e) {
    const QString detail = json_text(e, "detail");
    if (detail.isEmpty() || detail == QLatin1String("released") || detail == QLatin1String("adopted") ||
        detail == QLatin1String("ready"))
        return QString();
    const QString state = json_text(e, "state");
    if (state == QLatin1String("needs_approval"))
        return approval_head(detail);
    if (state == QLatin1String("offline"))
        return offline_reason(e);
    return detail;
}

QString States::offline_reason(const QJsonObject& e) {
    const QString detail = json_text(e, "detail");
    if (detail.isEmpty() || detail == QLatin1String("released"))
        return QString();
    // The code only selects a translated sentence; any code other than the two below leaves the
    // raw detail as the answer.
    const QString code = Legacy::offline_code(e);
    if (code == QLatin1String("no_session"))
        return tr("작업 창이 닫힘");
    if (code == QLatin1String("ai_exited"))
        return tr("AI가 종료됨");
    return detail;
}

QString States::approval_head(const QString& detail) {
    const qsizetype lf = detail.indexOf(QLatin1Char('\n'));
    return lf < 0 ? detail : detail.left(lf);
}

// For "Run\nls -l\n" approval_head() gives "Run" and this gives "ls -l".
QString States::approval_more(const QString& detail) {
    const qsizetype lf = detail.indexOf(QLatin1Char('\n'));
    return lf < 0 ? QString() : detail.mid(lf + 1).trimmed();
}

bool States::approval_risky(const QJsonObject& e) { return Legacy::approval_risky(e); }

void States::load_walk() {
    const QString path = AppPaths::settings_file();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return;
    const QVariantMap walk = ConfigFile::section(path, WALK_SECTION);
    boss_walk = _snap_walk(walk_value(walk, WALK_BOSS));
    emp_walk = _snap_walk(walk_value(walk, WALK_EMPLOYEE));
}

bool States::save_walk() {
    return ConfigFile::write_many(AppPaths::settings_file(), WALK_SECTION,
                                  {{WALK_BOSS, boss_walk}, {WALK_EMPLOYEE, emp_walk}});
}

double States::_snap_walk(double v) {
    // NaN fails every comparison, so it is settled before the arithmetic. Infinities need no such
    // case: qBound limits them to the ends of the range.
    if (std::isnan(v))
        return WALK_MIN;
    // For 2.3: 2.3 / 0.5 + 0.5 = 5.1, floor gives 5, and 5 * 0.5 = 2.5. A value of 7 stays 7 here
    // and is then limited to 5.
    const double snapped = std::floor(v / WALK_STEP + 0.5) * WALK_STEP;
    return qBound(WALK_MIN, snapped, WALK_MAX);
}

QString States::walk_label(double v) {
    // The finite check comes first because infinity equals its own floor, and converting it to an
    // integer is undefined.
    if (std::isfinite(v) && v == std::floor(v))
        return tr("%1배").arg(static_cast<qlonglong>(v));
    return tr("%1배").arg(v, 0, 'f', 1);
}
