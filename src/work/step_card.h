#pragma once

// A handoff card in the work window and the messenger. Its screens come with the handoff views; the
// shell already decides whether cards may be decided here.
class StepCard {
public:
    // True draws handoff cards without their deciding buttons (an executive watches, the owner decides).
    static inline bool read_only = false;
};
