#pragma once

#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

// The bracketed markers that agents write into their replies, for Korean and English: the next-step
// block in which an employee reports and asks the boss for a decision, the ask tags naming a colleague
// to be asked, the check-with and done field lines, a colleague's floor prefix and the option a reply
// recommends. Also the home PC's work language: the language of texts the app writes for agents, which
// may differ from the screen language.
class Markers {
public:
    // The current home PC's work language, "ko" or "en"; "ko" until the server says otherwise.
    static inline QString work_lang = QStringLiteral("ko");

    // English replies longer than this (in characters) never name a recommended option.
    static constexpr int PICK_EN_MAX = 60;

    // "[다음 단계]"/"[Next Step]", the shortest text after it, then "[/다음 단계]"/"[/next step]" or the
    // end of the text. Capture 1 is the block's text.
    static const QRegularExpression STEP_BLOCK;
    // "[물어볼 것 → name 님]"/"[ask: name]" with a 1-40 character name; capture 1 is the name.
    static const QRegularExpression ASK_OPEN;
    // "[/물어볼 것]"/"[/ask]".
    static const QRegularExpression ASK_CLOSE;

    // The block only asks for a check ("확인 요청" or a check-with line) and reports nothing done
    // (neither "끝낸" nor a done line).
    [[nodiscard]] static bool is_ask_only(const QString& block);

    struct FloorName {
        QString name; // trimmed, without "님"/"씨", lower-cased
        int floor = 0; // 0 when the text names no floor
    };
    // A colleague's name and floor from an ask tag's addressee ("2층 디자이너님", "3rd floor, Designer").
    [[nodiscard]] static FloorName floor_and_name(const QString& to);

    // The recommended option's index 0-4 in a reply, or -1. Replies holding Hangul are read by the
    // Korean forms (any length), others by the English forms (at most PICK_EN_MAX characters).
    [[nodiscard]] static int suggested_choice(const QString& text);

    // The record's `workLang` when it is "ko" or "en", else "ko".
    [[nodiscard]] static QString lang_of(const QJsonObject& info);
    // work_lang = lang_of(info); an empty record resets it to "ko".
    static void set_work_lang(const QJsonObject& info);
    // `text` (a Korean source text) in the work language.
    [[nodiscard]] static QString work(const QString& text, const QString& place = QString());
    // `text` in `lang`: the text itself for "ko"; else the first non-empty translation in the context
    // `place` among the app's catalogues for that language (regional variants included), else the text.
    [[nodiscard]] static QString work_in(const QString& lang, const QString& text, const QString& place = QString());

    // Where the catalogues (quorvel_<lang>[_<region>].qm) are looked up; tests point it at a folder of
    // their own. Empty restores the app's compiled catalogues. Drops the catalogues loaded so far.
    static void set_catalogue_dir(const QString& dir);
};
