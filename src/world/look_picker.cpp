/*
 * Builds the widgets of the look editor and keeps four values, _female, _glasses, _hair and _top,
 * from which all that is shown derives. A click handler or set_look changes the values and then
 * calls _refresh, which rewrites buttons, swatch borders and preview. look() packs the same values
 * into a code that set_look can take apart again. The constructor picks its random look last,
 * because _refresh touches widgets that must exist by then.
 */
#include "world/look_picker.h"

#include "core/flow_layout.h"
#include "world/character_frames.h"

#include <QColor>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int PREVIEW = 96;
constexpr int BUTTON_W = 72;
constexpr int BUTTON_H = 40;
constexpr int SWATCH = 34;
constexpr int SWATCH_SPACING = 8;

const QColor PREVIEW_PANEL = QColor::fromRgbF(0.86f, 0.88f, 0.91f);
// A pressed toggle's fill, deep enough for white text (4.5:1) on the dark panels that hold the picker.
const QColor TOGGLE_ON = QColor::fromRgbF(0.2f, 0.42f, 0.85f);

QString rgb_css(const QColor& c) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The label has no parent until a layout takes it in. The effect belongs to the label and is
// deleted with it.
QLabel* dim_label(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    auto* fade = new QGraphicsOpacityEffect(label);
    fade->setOpacity(0.7);
    label->setGraphicsEffect(fade);
    return label;
}


} // namespace

LookPicker::LookPicker(QWidget* parent) : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(dim_label(tr("외관")));

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    _preview = new QLabel;
    _preview->setObjectName(QStringLiteral("look_preview"));
    _preview->setFixedSize(PREVIEW, PREVIEW);
    _preview->setAlignment(Qt::AlignCenter);
    _preview->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; border-radius: 6px; }").arg(rgb_css(PREVIEW_PANEL)));
    row->addWidget(_preview);

    const QString toggle_css =
        QStringLiteral("QPushButton:checked { background-color: %1; border-radius: 4px; }").arg(rgb_css(TOGGLE_ON));
    auto make_button = [&](const QString& name, const QString& text, bool toggle) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setFixedSize(BUTTON_W, BUTTON_H);
        // Keeps a click from taking the keyboard focus away from another widget.
        b->setFocusPolicy(Qt::NoFocus);
        if (toggle) {
            b->setCheckable(true);
            b->setStyleSheet(toggle_css);
        }
        return b;
    };
    auto* controls = new QVBoxLayout;
    auto* sex_row = new QHBoxLayout;
    _male_button = make_button(QStringLiteral("look_male"), tr("남자"), true);
    _female_button = make_button(QStringLiteral("look_female"), tr("여자"), true);
    sex_row->addWidget(_male_button);
    sex_row->addWidget(_female_button);
    auto* extra_row = new QHBoxLayout;
    _glasses_button = make_button(QStringLiteral("look_glasses"), tr("안경"), true);
    QPushButton* random_button = make_button(QStringLiteral("look_random"), tr("랜덤"), false);
    extra_row->addWidget(_glasses_button);
    extra_row->addWidget(random_button);
    controls->addLayout(sex_row);
    controls->addLayout(extra_row);
    controls->addStretch(1);
    row->addLayout(controls);
    row->addStretch(1);
    box->addLayout(row);

    // clicked follows a user's click but not setChecked, so _refresh can set the buttons without
    // entering these handlers.
    connect(_male_button, &QPushButton::clicked, this, [this] { _set_female(false); });
    connect(_female_button, &QPushButton::clicked, this, [this] { _set_female(true); });
    connect(_glasses_button, &QPushButton::clicked, this, [this] { _toggle_glasses(); });
    connect(random_button, &QPushButton::clicked, this, [this] { randomize_look(); });

    box->addWidget(dim_label(tr("머리 색")));
    box->addWidget(_swatch_grid(_hair_swatches, CharacterFrames::HAIR_COLORS, true));
    box->addWidget(dim_label(tr("옷 색")));
    box->addWidget(_swatch_grid(_top_swatches, CharacterFrames::TOP_COLORS, false));

    randomize_look();
}

// Appends the buttons it creates to the given list, through which _refresh repaints them later.
// The grid comes back without a parent, and the caller's layout takes it over.
QWidget* LookPicker::_swatch_grid(QList<Swatch>& swatches, const QStringList& colours, bool hair) {
    auto* grid = new QWidget;
    auto* flow = new FlowLayout(grid, SWATCH_SPACING);
    for (const QString& colour : colours) {
        auto* b = new QPushButton;
        b->setObjectName((hair ? QStringLiteral("hair_") : QStringLiteral("top_")) + colour);
        b->setFixedSize(SWATCH, SWATCH);
        b->setFocusPolicy(Qt::NoFocus);
        // The colour is copied into the handler, which outlives the loop variable.
        connect(b, &QPushButton::clicked, this, [this, hair, colour] { _set_colour(hair, colour); });
        flow->addWidget(b);
        swatches.append({b, colour});
    }
    return grid;
}

QString LookPicker::look() const {
    return CharacterFrames::make_look(_female, _glasses, _hair, _top);
}

// The is_custom test has to come before the indexing below, which reads up to character 15.
void LookPicker::set_look(const QString& code) {
    if (!CharacterFrames::is_custom(code)) {
        randomize_look();
        return;
    }
    // These positions must match what make_look writes: 0 is the sex, 1 the glasses flag, 3 to 8
    // the hair colour, 10 to 15 the top colour; 2 and 9 are skipped. A code starting with f1 gives
    // a woman with glasses.
    _female = code[0] == u'f';
    _glasses = code[1] == u'1';
    _hair = code.mid(3, 6);
    _top = code.mid(10, 6);
    _refresh();
}

// random_look has to return a code that is_custom accepts, since set_look answers other text by
// calling back here.
void LookPicker::randomize_look() {
    set_look(CharacterFrames::random_look());
}

// The refresh is needed even when the value stays the same: clicking the pressed male button makes
// Qt release it, and _refresh presses it again.
void LookPicker::_set_female(bool on) {
    _female = on;
    _refresh();
}

void LookPicker::_toggle_glasses() {
    _glasses = !_glasses;
    _refresh();
}

void LookPicker::_set_colour(bool hair, const QString& colour) {
    (hair ? _hair : _top) = colour;
    _refresh();
}

void LookPicker::_refresh() {
    for (QPushButton* b : {_male_button, _female_button, _glasses_button}) {
        // setChecked would emit toggled; the blocker holds that back until the end of each loop
        // pass.
        const QSignalBlocker quiet(b);
        b->setChecked(b == _male_button ? !_female : b == _female_button ? _female : _glasses);
    }
    auto paint = [](const QList<Swatch>& swatches, const QString& current) {
        for (const Swatch& s : swatches) {
            // The comparison is exact, including letter case. The buttons have a fixed size, so
            // the thicker border does not move the neighbouring swatches.
            const QString border = s.colour == current ? QStringLiteral("3px solid rgb(255, 255, 255)")
                                                       : QStringLiteral("1px solid rgba(0, 0, 0, 128)");
            // No state selectors: the same look when hovered or pressed.
            s.button->setStyleSheet(QStringLiteral("QPushButton { background-color: #%1; border: %2; "
                                                   "border-radius: 6px; }")
                                        .arg(s.colour, border));
        }
    };
    paint(_hair_swatches, _hair);
    paint(_top_swatches, _top);
    const QImage frame = CharacterFrames::frame(look(), 1, 0);
    // Nearest-neighbour scaling keeps the enlarged pixels sharp; a null frame clears the preview.
    _preview->setPixmap(frame.isNull() ? QPixmap()
                                       : QPixmap::fromImage(frame.scaled(PREVIEW, PREVIEW, Qt::IgnoreAspectRatio,
                                                                         Qt::FastTransformation)));
}
