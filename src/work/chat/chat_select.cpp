#include "work/chat/chat_select.h"

#include "work/chat/chat_view.h"

#include <QScrollBar>

ChatSelect::ChatSelect(ChatView* view)
    : TouchSelect(
          view,
          [v = QPointer<ChatView>(view)] {
              QList<TouchSurface*> out;
              if (v) {
                  for (ChatText* text : v->bubble_texts())
                      out.append(text->surface());
              }
              return out;
          },
          QStringLiteral("\n\n")) { // a blank line between bubbles
    scroll_by = bar_scroller(view->get_v_scroll_bar());
    own_marks = false; // the bubbles draw the marks, table rows whole
    changed = [v = QPointer<ChatView>(view)] {
        if (v)
            v->redraw_bubbles();
    };
}
