#pragma once

#include <QJsonObject>

class Messenger;
class QWidget;
class WorkWindow;

// Where the debug hooks' fixture cards land: the work window's card box (a pending step or ask record
// also goes into its card table, which hides the input outside talk mode) or the open chat of the
// boss laptop's messenger. The cards are real cards of the record.
struct FakeCardDrop {
    // The card added at the end of the window's card box.
    static QWidget* into_work(WorkWindow* window, const QJsonObject& record);
    // The card's holder added at the end of the open chat.
    static QWidget* into_chat(Messenger* messenger, const QJsonObject& record);
    static void scroll_work(WorkWindow* window);
    static void scroll_chat(Messenger* messenger);
};
