/*
 * Builds widgets and style sheet text for one dark look, and prepares scroll areas for touch. The
 * colour constants go through css() into the style boxes and rule strings; the builders make a
 * widget, give it its look and pass it to add_to(), which places it by the caller's Parent. Chips
 * are ordinary buttons made without a parent, then restyled and placed. For touch, let_scroll()
 * walks a widget tree and decides which widgets see the pointer, and drag_scroll() attaches a
 * DragScroll to a scroll area.
 */
#include "core/ui_kit.h"

#include "core/drag_scroll.h"
#include "core/wrap_button.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

const QColor UiKit::C_TITLE = QColor::fromRgbF(1.0f, 0.85f, 0.45f);
const QColor UiKit::C_DIM = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.62f);
const QColor UiKit::C_PRIMARY = QColor::fromRgbF(1.0f, 0.8f, 0.3f);
const QColor UiKit::C_DANGER = QColor::fromRgbF(0.62f, 0.24f, 0.24f);
const QColor UiKit::C_CHIP = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.1f);
const QColor UiKit::C_NOTICE = QColor::fromRgbF(1.0f, 0.82f, 0.5f);

namespace {

const QColor SELECTED_BORDER = QColor::fromRgbF(0.35f, 0.6f, 1.0f);
const QColor CHIP_PRESSED = QColor::fromRgbF(0.25f, 0.5f, 0.95f);
const QString SECTION_NAME = QStringLiteral("ui_kit_section");

QColor white(float alpha) {
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, alpha);
}

// The fills and texts of button_rules(). Checked is a deeper blue than the chip's pressed pill, so
// that white text on it reads as well as on the others.
const QColor BUTTON_FILL = white(0.12f);
const QColor BUTTON_HOVER = white(0.18f);
const QColor BUTTON_DOWN = white(0.26f);
// White text on this fill has a contrast of about 4.9 by contrast(); on CHIP_PRESSED it would be
// about 3.8, below the 4.5 that button_rules() keeps to.
const QColor BUTTON_CHECKED = QColor::fromRgbF(0.2f, 0.42f, 0.85f);
const QColor BUTTON_OFF_FILL = white(0.06f);
const QColor BUTTON_OFF_TEXT = white(0.55f);
const QColor QUIET_TEXT = white(0.72f);
const QColor PRIMARY_TEXT = QColor(20, 23, 31);

// Wheel steps over a choice list without the focus go on to its parents (a scroll area scrolls).
class WheelOnlyFocused : public QObject {
public:
    using QObject::QObject;
    // With the focus, or for another kind of event, the base class returns false and the widget
    // handles the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && !w->hasFocus()) {
                event->ignore();
                return true; // ignored: the application hands it to the parent
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

WheelOnlyFocused* wheel_guard() {
    // One filter serves all lists made by combo(). It belongs to the application object and dies
    // with it; the QPointer then reads null, so a later application object gets a new filter, not
    // a dangling pointer.
    static QPointer<WheelOnlyFocused> guard;
    if (!guard)
        guard = new WheelOnlyFocused(QCoreApplication::instance());
    return guard;
}

// A layout wins over a widget. In the bare setParent() case no layout gives the new widget its
// geometry, and it needs show() if the parent is already visible. With a null Parent the caller
// owns the widget.
void add_to(const UiKit::Parent& parent, QWidget* w) {
    if (parent.layout) {
        parent.layout->addWidget(w);
    } else if (parent.widget) {
        if (QLayout* l = parent.widget->layout())
            l->addWidget(w);
        else
            w->setParent(parent.widget);
    }
}

QLabel* plain_label(const QString& text) {
    auto* label = new QLabel(text);
    // Without this a QLabel guesses the format and would render markup found in a caption. It also
    // lets is_plain_label() accept the label whatever its text says.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Controls that take a press for themselves; the touch-scroll preparation never looks inside them.
bool takes_press(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool is_container(const QWidget* w) {
    // QWidget and QFrame are compared by exact meta object, because qobject_cast would also accept
    // their subclasses, and a QLabel is a QFrame. A direct subclass without Q_OBJECT shares the
    // meta object and so counts too.
    const QMetaObject* mo = w->metaObject();
    return w->layout() || mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) ||
           qobject_cast<const QSplitter*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

// A label that does nothing with the pointer: not selectable, and no rich text whose links it would open.
bool is_plain_label(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label)
        return false;
    const Qt::TextInteractionFlags flags = label->textInteractionFlags();
    if (flags & Qt::TextSelectableByMouse)
        return false;
    // A QLabel has LinksAccessibleByMouse set by default, so the flag alone says nothing about
    // links. With AutoText the text decides: "Total" is plain, while a caption that looks like
    // markup keeps the pointer.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return !(rich && (flags & Qt::LinksAccessibleByMouse));
}

void prepare(QWidget* n) {
    // Returning before the recursion leaves the control's whole subtree untouched. This test must
    // come before is_container(), since QTextEdit and QPlainTextEdit are scroll areas too.
    if (takes_press(n))
        return;
    // The attribute hides a widget and its children from the pointer, so a press on a caption
    // lands on what is behind it. On a container it is cleared, or the buttons inside would be cut
    // off.
    if (is_plain_label(n))
        n->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    else if (is_container(n))
        n->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    const auto children = n->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        prepare(child);
}

} // namespace

QString UiKit::css(const QColor& color) {
    const QColor c = color.toRgb();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

double UiKit::contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        const QColor rgb = c.toRgb();
        return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. White and
    // black give (1 + 0.05) / (0 + 0.05) = 21. Alpha plays no part in the result.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString UiKit::button_rules() {
    const QString look = QString::fromLatin1(LOOK);
    const auto fill = [](const QColor& bg, const QColor& fg) {
        return QStringLiteral("background-color: %1; color: %2;").arg(css(bg), css(fg));
    };
    // Among rules of equal weight the later one wins, so the order matters. Quiet comes before
    // hover, pressed and checked, which therefore bring back white text; primary and danger come
    // after them and keep their own fill, so danger needs its own pressed rule; disabled overrides
    // the plain looks. The first arg() call fills %1 to %9 in one pass and leaves %10 for the
    // second.
    return QStringLiteral(
               "QPushButton { %1 border: none; border-radius: 8px; padding: 0 10px; }"
               " QPushButton[%10=\"quiet\"] { %5 }"
               " QPushButton:hover { %2 }"
               " QPushButton:pressed { %3 }"
               " QPushButton:checked { %4 }"
               " QPushButton[%10=\"primary\"] { %6 }"
               " QPushButton[%10=\"danger\"] { %7 }"
               " QPushButton[%10=\"danger\"]:pressed { %8 }"
               " QPushButton:disabled { %9 }")
        .arg(fill(BUTTON_FILL, Qt::white), fill(BUTTON_HOVER, Qt::white), fill(BUTTON_DOWN, Qt::white),
             fill(BUTTON_CHECKED, Qt::white), QStringLiteral("color: %1;").arg(css(QUIET_TEXT)),
             fill(C_PRIMARY, PRIMARY_TEXT), fill(C_DANGER, Qt::white), fill(C_DANGER.darker(125), Qt::white),
             fill(BUTTON_OFF_FILL, BUTTON_OFF_TEXT))
        .arg(look);
}

QString UiKit::field_rules() {
    return QStringLiteral("QLineEdit, QPlainTextEdit, QComboBox { background: %1; color: white;"
                          " border: 1px solid %2; border-radius: 4px; padding: 0 6px; }")
        .arg(css(white(0.08f)), css(white(0.24f)));
}

QString UiKit::scroll_bar_rules() {
    // A radius of 4 is half the thickness of 8, so the handle's ends are round. The minimum of 24
    // keeps the handle from shrinking away when the content is long.
    return QStringLiteral("QScrollBar:vertical { background: %1; width: 8px; margin: 0; border: none; border-radius: 4px; }"
                          " QScrollBar:horizontal { background: %1; height: 8px; margin: 0; border: none; border-radius: 4px; }"
                          " QScrollBar::handle { background: %2; border-radius: 4px; }"
                          " QScrollBar::handle:vertical { min-height: 24px; }"
                          " QScrollBar::handle:horizontal { min-width: 24px; }"
                          " QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %3; }"
                          " QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                          " QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(css(white(0.05f)), css(white(0.3f)), css(white(0.45f)));
}

QPalette UiKit::dark_palette() {
    const QColor panel(20, 23, 31);
    const QColor raised(48, 51, 58);
    QPalette p;
    p.setColor(QPalette::Window, panel);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(32, 35, 43));
    p.setColor(QPalette::AlternateBase, raised);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::PlaceholderText, QUIET_TEXT);
    p.setColor(QPalette::Button, raised);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, C_PRIMARY);
    p.setColor(QPalette::Highlight, BUTTON_CHECKED);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, panel);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Link, SELECTED_BORDER);
    // setColor() without a group writes the active, inactive and disabled colours alike, so these
    // disabled ones must come after the general calls or be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, BUTTON_OFF_TEXT);
    return p;
}

QString UiKit::pill(const QColor& color, int radius, int side) {
    return QStringLiteral("background-color: %1; border: none; border-radius: %2px; padding: 4px %3px;")
        .arg(css(color))
        .arg(radius)
        .arg(side);
}

QString UiKit::card_box(const QColor& color, bool selected) {
    // The border's 1 and the padding's 7 make up the 8 of the unselected card; if one changes, the
    // other has to follow.
    const QString border =
        selected ? QStringLiteral("border: 1px solid %1; padding: 7px;").arg(css(SELECTED_BORDER))
                 : QStringLiteral("border: none; padding: 8px;");
    return QStringLiteral("background-color: %1; border-radius: 12px; %2").arg(css(color), border);
}

namespace {

QPushButton* made_button(QPushButton* b, const UiKit::Parent& parent, std::function<void()> action, int height) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(height);
    // The button is the context object, so the connection and the stored action live as long as it
    // does. An empty action is left unconnected, because calling an empty std::function throws.
    if (action)
        QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    add_to(parent, b);
    return b;
}

} // namespace

QPushButton* UiKit::wrap_button(Parent parent, const QString& text, std::function<void()> action, int height) {
    return made_button(new WrapButton(text), parent, std::move(action), height);
}

QPushButton* UiKit::button(Parent parent, const QString& text, std::function<void()> action, int height) {
    return made_button(new QPushButton(text), parent, std::move(action), height);
}

void UiKit::drop_children(QLayout* box) {
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hiding the widget that holds the focus would hand the focus on to the next one, and a
            // scroll area around it would jump there; the focus simply goes.
            if (QWidget* f = QApplication::focusWidget(); f && (f == w || w->isAncestorOf(f)))
                f->clearFocus();
            // The widget leaves its parent now but is freed only once control is back in the event
            // loop. A plain delete would destroy a button whose click handler is still running,
            // together with the action stored by made_button().
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // Empties the inner layout first: deleting a layout does not delete the widgets it
            // manages.
            drop_children(inner);
        }
        delete item; // a layout item that is a layout is that layout
    }
}

QPushButton* UiKit::floating_button(QWidget* parent, const QString& text, QSize min_size) {
    auto* button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(min_size);
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(41,46,61); color: white;"
                                         " border: 1px solid rgba(255,255,255,77); border-radius: 10px; padding: 6px 8px; }"
                                         "QPushButton:pressed { background: rgb(77,140,255); }"));
    auto* shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 115));
    button->setGraphicsEffect(shadow);
    // An explicit hide() keeps the button hidden even when its parent is shown later; it needs its
    // own show().
    button->hide();
    return button;
}

namespace {

QPushButton* as_chip(QPushButton* b, const UiKit::Parent& parent) {
    // A style sheet on the button itself takes precedence over one on an ancestor, so a chip keeps
    // this look under a panel that uses button_rules().
    b->setStyleSheet(
        QStringLiteral("QPushButton { %1 font-size: 13px; }"
                       " QPushButton:hover { %2 }"
                       " QPushButton:pressed { %3 }")
            .arg(UiKit::pill(white(0.10f), 10, 9), UiKit::pill(white(0.17f), 10, 9), UiKit::pill(CHIP_PRESSED, 10, 9)));
    add_to(parent, b);
    return b;
}

} // namespace

QPushButton* UiKit::chip(Parent parent, const QString& text, std::function<void()> action) {
    // Made with a null Parent, since as_chip() does the placing; handing parent to button() as
    // well would add the chip twice.
    return as_chip(button(nullptr, text, std::move(action), 34), parent);
}

QPushButton* UiKit::wrap_chip(Parent parent, const QString& text, std::function<void()> action) {
    return as_chip(wrap_button(nullptr, text, std::move(action), 34), parent);
}

QComboBox* UiKit::combo(Parent parent) {
    auto* box = new QComboBox;
    box->setFocusPolicy(Qt::StrongFocus); // not Qt::WheelFocus: the wheel alone never takes the focus
    box->installEventFilter(wheel_guard());
    add_to(parent, box);
    return box;
}

QVBoxLayout* UiKit::section(Parent parent, const QString& title) {
    auto* panel = new QFrame;
    panel->setObjectName(SECTION_NAME);
    // The object name limits the rule to section panels. A bare QFrame selector would also match
    // the labels inside, as QLabel derives from QFrame, and draw a card around each.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { %2 }").arg(SECTION_NAME, card_box(white(0.05f))));
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0); // the card's padding is the margin
    box->setSpacing(6);
    QLabel* head = plain_label(title);
    head->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 13px; }").arg(css(C_TITLE)));
    box->addWidget(head);
    add_to(parent, panel);
    return box;
}

void UiKit::note(Parent parent, const QString& text, int size) {
    QLabel* label = plain_label(text);
    label->setWordWrap(true);
    label->setMinimumWidth(120);
    label->setStyleSheet(QStringLiteral("QLabel { font-size: %1px; }").arg(size));
    // The sheet above sets only the font size, so the text keeps its inherited colour and the
    // effect dims whatever that is.
    auto* fade = new QGraphicsOpacityEffect(label);
    fade->setOpacity(0.7);
    label->setGraphicsEffect(fade);
    add_to(parent, label);
}

void UiKit::let_scroll(QWidget* n) {
    if (n)
        prepare(n);
}

QScrollArea* UiKit::see_through(QScrollArea* scroll) {
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } ") + scroll_bar_rules());
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches autoFillBackground on for its widget, so the content has to be in place
    // before see_through() is called. Content set later would paint its own background again.
    if (QWidget* content = scroll->widget())
        content->setAutoFillBackground(false);
    return scroll;
}

QAbstractScrollArea* UiKit::drag_scroll(QAbstractScrollArea* scroll, bool any_press) {
    if (!scroll)
        return nullptr;
    // Only direct children are searched, so the DragScroll of a scroll area nested in this one is
    // not mistaken for its own.
    if (auto* ds = scroll->findChild<DragScroll*>(QString(), Qt::FindDirectChildrenOnly))
        ds->any_press = any_press;
    else
        new DragScroll(scroll, any_press);
    return scroll;
}
