#pragma once

#include <QJsonObject>
#include <QString>

class QLabel;
class QPushButton;
class QScrollBar;
class WorkWindow;

// What the debug hooks' work-window stagings reach of the window: its text size, the question card,
// the conversation's scroll keeping, the input and the send state.
struct WorkStaging {
    // Sets the text size (a size the window does not offer falls back to its default when applied),
    // applies it and draws the conversation again.
    static void set_text_size(WorkWindow* w, int size);
    // Shows `question` as the question card.
    static void show_question(WorkWindow* w, const QJsonObject& question);
    static void scroll_bottom(WorkWindow* w);
    [[nodiscard]] static QScrollBar* scroll_bar(WorkWindow* w);
    [[nodiscard]] static bool at_bottom(WorkWindow* w, double slack);
    // The view follows the end of the conversation.
    [[nodiscard]] static bool follows(WorkWindow* w);
    [[nodiscard]] static QPushButton* bottom_button(WorkWindow* w);
    static void load_history(WorkWindow* w);
    static void set_input(WorkWindow* w, const QString& text);
    [[nodiscard]] static QString input(WorkWindow* w);
    // Sends the input without the engine gate.
    static void send(WorkWindow* w);
    [[nodiscard]] static QPushButton* send_button(WorkWindow* w);
    // The activity line's text while it shows, else empty.
    [[nodiscard]] static QString activity(WorkWindow* w);
    // The send phase of every pending text, as a dictionary.
    [[nodiscard]] static QJsonObject send_phase(WorkWindow* w);
    [[nodiscard]] static QStringList pending(WorkWindow* w);
};
