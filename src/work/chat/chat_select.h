#pragma once

#include "core/touch_select.h"

class ChatView;

// Selection by touch across the bubbles of a conversation: a long press selects the word under the
// finger, the same finger extends the selection from bubble to bubble, two handles adjust either end,
// the conversation scrolls while a finger is near its top or bottom edge, and the copy button puts the
// selected parts of the bubbles on the clipboard, a blank line between bubbles. The bubbles draw the
// marks from rects_for(); tags, captions, picture tiles, notes and the tail are not part of it. A bubble
// that holds an end and is rebuilt clears the selection on the next frame.
class ChatSelect : public TouchSelect {
    Q_OBJECT

public:
    explicit ChatSelect(ChatView* view);
};
