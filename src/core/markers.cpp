#include "core/markers.h"

#include <QDir>
#include <QRegularExpressionMatch>
#include <QTranslator>
#include <map>
#include <memory>
#include <vector>

namespace {
using RE = QRegularExpression;
// "Space" in the grammar is any white space, so \s matches Unicode blanks too (a no-break space, the
// ideographic space); letters and digits are always spelled out as ASCII ranges.
constexpr auto UCP = RE::UseUnicodePropertiesOption;
constexpr auto CI = RE::CaseInsensitiveOption | UCP;

// "다음 단계" / "next step", blanks optional inside.
const QString STEP_WORD = QStringLiteral(R"((?:다음\s*단계|next\s*step))");
// "물어볼 것" / "ask".
const QString ASK_WORD = QStringLiteral(R"((?:물어볼\s*것|ask))");
const QString ARROW = QStringLiteral(R"((?:→|->|➜|:))");

// A field line up to its name: at a line start, blanks, an optional bullet, optional bold.
const QString FIELD_HEAD = QStringLiteral(R"(^[ \t]*(?:[-*•][ \t]*)?(?:\*\*)?[ \t]*)");
// After the field name: optional bold, then a colon (ASCII or full width).
const QString FIELD_TAIL = QStringLiteral(R"([ \t]*(?:\*\*)?[ \t]*[:：])");

const RE CHECK_FIELD(FIELD_HEAD + QStringLiteral(R"(check\s*with)") + FIELD_TAIL, CI | RE::MultilineOption);
const RE DONE_FIELD(FIELD_HEAD + QStringLiteral(R"(done)") + FIELD_TAIL, CI | RE::MultilineOption);

const RE KO_FLOOR(QStringLiteral(R"(^([0-9]+)\s*층\s*)"), UCP);
// "3F", "3 fl.", "3rd floor", "floor 3", "Fl.3"; then no letter or digit at once, then an optional
// separator.
const RE EN_FLOOR(QStringLiteral(R"(^(?:([0-9]+)\s*(?:fl\.|fl|f)|([0-9]+)(?:st|nd|rd|th)?\s*floor|)"
                                 R"((?:floor|fl\.|fl)\s*([0-9]+))(?![a-z0-9])\s*[,:·]?\s*)"),
                  CI);

const RE HANGUL(QStringLiteral(R"([가-힣])"));
// "B안", "C로", "A으로", "2번": a letter (not inside a Latin word) and its Korean ending or a stop.
const RE KO_LETTER(QStringLiteral(R"((?<![A-Za-z])([A-Ea-e])\s*(?:로|으로|안|번|\z|[ .,:)]))"), UCP);
const RE KO_DIGIT(QStringLiteral(R"(([1-5])\s*번)"), UCP);

// What may follow the choice: an optional "option"/"one"/"choice", then the end, a punctuation mark,
// a full stop that starts no decimal, or a spaced dash.
const QString TAIL = QStringLiteral(R"((?:\s+(?:option|one|choice))?(?:\s*\z|\s*[:,;)(!]|\s*\.(?![0-9])|\s+[-–—]\s))");
const QString VERB = QStringLiteral(R"((?:i(?:'d|’d|\s+would)?\s+)?)"
                                    R"((?:(?:let(?:'s|’s)\s+)?go(?:ing)?\s+with|choose|pick|recommend|suggest|prefer|take|select)\s+)");
const QString NOUN = QStringLiteral(R"((?:(?:the\s+)?(?:option|choice|plan)\s*|#\s*))");
const QString LED_CHOICE = QStringLiteral(R"((?:([a-e])(?![a-z0-9'’])|([1-5])(?:st|nd|rd|th)?(?![a-z0-9])))");

// "B", "(c)", "2.", "D!".
const RE EN_WHOLE(QStringLiteral(R"(^(?:\(([a-e1-5])\)|([a-e1-5]))[.!]?\z)"), CI);
// "I'd go with B", "Let's go with option C", "Option B, because", "go with #3".
const RE EN_LED(QStringLiteral("^(?:") + VERB + NOUN + QStringLiteral("?|") + NOUN + QStringLiteral(")") + LED_CHOICE +
                    TAIL,
                CI);
// "B - simpler", "The 2nd.", "the 3rd option": case as written.
const RE EN_BARE(QStringLiteral(R"(^(?:([A-E])(?![A-Za-z0-9'’])|(?:[Tt]he )?([1-5])(?:st|nd|rd|th)(?![A-Za-z0-9])))") +
                 TAIL,
                 UCP);

const RE LANG_CODE(QStringLiteral(R"(^[A-Za-z]{2,3}$)"));

// The index named by the first captured letter (a…e) or digit (1…5) of a match.
int choice_of(const QRegularExpressionMatch& m) {
    for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
        const QString g = m.captured(i);
        if (g.isEmpty())
            continue;
        const QChar c = g.at(0).toLower();
        return c.isDigit() ? c.unicode() - u'1' : c.unicode() - u'a';
    }
    return -1;
}

int first_choice(const QString& text, std::initializer_list<const RE*> forms) {
    for (const RE* re : forms) {
        const QRegularExpressionMatch m = re->match(text);
        if (m.hasMatch())
            return choice_of(m);
    }
    return -1;
}

// The catalogues of each language asked for so far, loaded once, the plain language first.
struct Catalogues {
    QString dir;
    std::map<QString, std::vector<std::unique_ptr<QTranslator>>> by_lang;
};

Catalogues& catalogues() {
    static Catalogues c;
    return c;
}

const std::vector<std::unique_ptr<QTranslator>>& catalogues_of(const QString& lang) {
    Catalogues& c = catalogues();
    auto it = c.by_lang.find(lang);
    if (it != c.by_lang.end())
        return it->second;
    const QDir dir(c.dir.isEmpty() ? QStringLiteral(":/i18n") : c.dir);
    const QString plain = QStringLiteral("quorvel_") + lang + QStringLiteral(".qm");
    QStringList names = dir.entryList({QStringLiteral("quorvel_") + lang + QStringLiteral("_*.qm")}, QDir::Files,
                                      QDir::Name);
    if (dir.exists(plain))
        names.prepend(plain);
    std::vector<std::unique_ptr<QTranslator>> loaded;
    for (const QString& name : std::as_const(names)) {
        auto tr = std::make_unique<QTranslator>();
        if (tr->load(dir.filePath(name)))
            loaded.push_back(std::move(tr));
    }
    return c.by_lang.emplace(lang, std::move(loaded)).first->second;
}
} // namespace

const QRegularExpression Markers::STEP_BLOCK(QStringLiteral(R"(\[\s*)") + STEP_WORD + QStringLiteral(R"(\s*\]([\s\S]*?)(?:\[\s*/\s*)") +
                                                 STEP_WORD + QStringLiteral(R"(\s*\]|\z))"),
                                             CI);
const QRegularExpression Markers::ASK_OPEN(QStringLiteral(R"(\[\s*)") + ASK_WORD + QStringLiteral(R"(\s*)") + ARROW +
                                               QStringLiteral(R"(\s*([^\]\n]{1,40}?)\s*님?\s*\])"),
                                           CI);
const QRegularExpression Markers::ASK_CLOSE(QStringLiteral(R"(\[\s*/\s*)") + ASK_WORD + QStringLiteral(R"(\s*\])"), CI);

bool Markers::is_ask_only(const QString& block) {
    const bool asks = block.contains(QStringLiteral("확인 요청")) || CHECK_FIELD.match(block).hasMatch();
    const bool done = block.contains(QStringLiteral("끝낸")) || DONE_FIELD.match(block).hasMatch();
    return asks && !done;
}

Markers::FloorName Markers::floor_and_name(const QString& to) {
    FloorName out;
    QString rest = to.trimmed();
    QRegularExpressionMatch m = KO_FLOOR.match(rest);
    if (!m.hasMatch())
        m = EN_FLOOR.match(rest);
    if (m.hasMatch()) {
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
            if (!m.captured(i).isEmpty()) {
                out.floor = m.captured(i).toInt(); // 0 when the digits do not fit
                break;
            }
        }
        rest = rest.mid(m.capturedLength(0));
    }
    if (rest.endsWith(QStringLiteral("님")))
        rest.chop(1);
    if (rest.endsWith(QStringLiteral("씨")))
        rest.chop(1);
    out.name = rest.trimmed().toLower();
    return out;
}

int Markers::suggested_choice(const QString& text) {
    const QString t = text.trimmed();
    if (HANGUL.match(t).hasMatch())
        return first_choice(t, {&KO_LETTER, &KO_DIGIT});
    if (t.toUcs4().size() > PICK_EN_MAX)
        return -1;
    return first_choice(t, {&EN_WHOLE, &EN_LED, &EN_BARE});
}

QString Markers::lang_of(const QJsonObject& info) {
    const QJsonValue v = info.value(QStringLiteral("workLang"));
    if (v.isString() && (v.toString() == QLatin1String("ko") || v.toString() == QLatin1String("en")))
        return v.toString();
    return QStringLiteral("ko");
}

void Markers::set_work_lang(const QJsonObject& info) { work_lang = lang_of(info); }

QString Markers::work(const QString& text, const QString& place) { return work_in(work_lang, text, place); }

QString Markers::work_in(const QString& lang, const QString& text, const QString& place) {
    // The code names a catalogue file, so only a plain language code is looked up.
    if (lang == QLatin1String("ko") || text.isEmpty() || !LANG_CODE.match(lang).hasMatch())
        return text;
    const QByteArray context = place.toUtf8();
    const QByteArray source = text.toUtf8();
    for (const auto& tr : catalogues_of(lang.toLower())) {
        const QString found = tr->translate(context.constData(), source.constData());
        if (!found.isEmpty())
            return found;
    }
    return text;
}

void Markers::set_catalogue_dir(const QString& dir) {
    catalogues().dir = dir;
    catalogues().by_lang.clear();
}
