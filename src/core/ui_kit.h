#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstddef>
#include <functional>

class QAbstractScrollArea;
class QComboBox;
class QLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The common look of the boss laptop's apps and of the work views: a small palette, two style boxes
// (the pill and the card), builders for buttons, chips, titled sections and notes, and two aids for
// scrolling by touch. Everything here is static; the only state is the DragScroll of each scroll area.
//
// Style boxes are style sheet declaration blocks without a selector, so the caller scopes them:
//   panel->setStyleSheet(QStringLiteral(".QFrame { %1 }").arg(UiKit::card_box(c)));
// Their content margins are paddings, which a QFrame hands to its layout as contents margins.
class UiKit {
public:
    // Where a builder puts what it makes: appended to a layout, or to a widget's layout (a widget
    // without a layout only becomes the parent). A null parent leaves the new widget unparented.
    struct Parent {
        Parent(QLayout* l) : layout(l) {}
        Parent(QWidget* w) : widget(w) {}
        Parent(std::nullptr_t) {}
        QLayout* layout = nullptr;
        QWidget* widget = nullptr;
    };

    static const QColor C_TITLE;   // titles; the colour of section titles
    static const QColor C_DIM;     // secondary text
    static const QColor C_PRIMARY; // the fill of a primary action
    static const QColor C_DANGER;  // the fill of a destructive action
    static const QColor C_CHIP;    // the fill of a chip or plain action
    static const QColor C_NOTICE;  // notices and hints

    // A flat box filled with color, corners of radius, content margins side left and right, 4 above and
    // below.
    [[nodiscard]] static QString pill(const QColor& color, int radius = 18, int side = 12);
    // A flat box filled with color, corners of 12, content margin 8; selected adds a 1-unit light blue
    // border inside that margin, so selecting a card does not shift its content.
    [[nodiscard]] static QString card_box(const QColor& color, bool selected = false);
    // A colour as a style sheet value, alpha included.
    [[nodiscard]] static QString css(const QColor& color);
    // The contrast ratio of two opaque colours by their relative luminance, from 1 (the same) to 21
    // (black on white). Text reads well from 4.5 on.
    [[nodiscard]] static double contrast(const QColor& a, const QColor& b);

    // Style sheet rules for every QPushButton under the widget they are set on, made for the dark
    // panels: a filled button whose text keeps a contrast of at least 4.5 with its fill at rest, under
    // the pointer, pressed, checked and disabled. The property LOOK picks another fill: "primary"
    // (gold, dark text), "danger" (red) or "quiet" (the plain fill with softer text).
    static constexpr const char* LOOK = "look";
    [[nodiscard]] static QString button_rules();
    // Style sheet rules for the text fields and choice lists under the widget they are set on: a faint
    // white fill, white text and a thin light border, for the dark panels.
    [[nodiscard]] static QString field_rules();
    // Style sheet rules for the scroll bars under the widget they are set on: a thin rounded handle of
    // white at 30 % on a faint groove, no arrow buttons.
    [[nodiscard]] static QString scroll_bar_rules();
    // The palette of the dark panels for what no rule above reaches (message boxes, menus, tooltips).
    [[nodiscard]] static QPalette dark_palette();

    // A button with text that takes no keyboard focus, at least height high; clicking calls action.
    static QPushButton* button(Parent parent, const QString& text, std::function<void()> action,
                               int height = 36);
    // The same button with a caption that wraps to the width it gets (a WrapButton): it never widens
    // the box it is in beyond that box's width.
    static QPushButton* wrap_button(Parent parent, const QString& text, std::function<void()> action,
                                    int height = 36);
    // A chip: a pill-shaped button (white 10 %, radius 10, side 9; 17 % on hover, blue when pressed),
    // font size 13, at least 34 high, no keyboard focus; clicking calls action.
    static QPushButton* chip(Parent parent, const QString& text, std::function<void()> action);
    // The same chip with a caption that wraps to the width it gets (a WrapButton), for a text of any length.
    static QPushButton* wrap_chip(Parent parent, const QString& text, std::function<void()> action);
    // Empties a box that is built anew: its widgets leave at once and are freed later, so that a button
    // of the box may rebuild it from its own click; inner layouts go with their contents.
    static void drop_children(QLayout* box);
    // The floating button of the touch helpers (copy, paste): a dark rounded pill with a soft shadow,
    // blue while pressed, no keyboard focus, at least min_size, in the font the caller sets; made hidden,
    // outside any layout.
    static QPushButton* floating_button(QWidget* parent, const QString& text, QSize min_size);
    // A choice list that takes the mouse wheel only while it has the keyboard focus, so that wheeling a
    // form scrolls the form instead of changing the choice under the pointer. It gets the focus by a
    // click or the Tab key.
    static QComboBox* combo(Parent parent);
    // Adds a card panel (white 5 %) holding a title label (font size 13, C_TITLE) and returns the panel's
    // vertical box (spacing 6), to which the caller adds the section's rows.
    static QVBoxLayout* section(Parent parent, const QString& title);
    // Adds a word-wrapped label at least 120 wide, font size size, drawn at 70 % opacity.
    static void note(Parent parent, const QString& text, int size = 12);

    // Prepares the subtree of n for touch scrolling: containers let pointer events pass on to their
    // parents, plain labels without mouse interaction become transparent to the pointer; buttons, line
    // edits and text boxes and everything inside them are left alone. Null n does nothing. Run it on
    // a scroll area's content each time that content is built.
    static void let_scroll(QWidget* n);
    // A frameless scroll area whose viewport and content let the panel behind them show through.
    static QScrollArea* see_through(QScrollArea* scroll);
    // Attaches a DragScroll to scroll (once; a second call only updates any_press) and returns scroll.
    static QAbstractScrollArea* drag_scroll(QAbstractScrollArea* scroll, bool any_press = false);
};
