#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The small editor of a custom look: a preview of the figure, male / female and glasses toggles, a
// random button, and swatches for the hair and top colours. Complete once created (it starts on a
// random look); it has no signals, its users read look() when they need it.
class LookPicker : public QWidget {
    Q_OBJECT

public:
    explicit LookPicker(QWidget* parent = nullptr);

    // The custom look code of what the picker shows now.
    [[nodiscard]] QString look() const;
    // Shows a custom look code; any other text (a preset name, an empty or malformed code) gives a
    // random look. Colours outside the palettes are kept as they are; no swatch shows as current.
    void set_look(const QString& code);
    // A random look, as CharacterFrames::random_look.
    void randomize_look();

    [[nodiscard]] bool female() const { return _female; }
    [[nodiscard]] bool glasses() const { return _glasses; }
    [[nodiscard]] QString hair() const { return _hair; }
    [[nodiscard]] QString top() const { return _top; }

private:
    struct Swatch {
        QPushButton* button = nullptr;
        QString colour;
    };

    QWidget* _swatch_grid(QList<Swatch>& swatches, const QStringList& colours, bool hair);
    void _set_female(bool on);
    void _toggle_glasses();
    void _set_colour(bool hair, const QString& colour);
    void _refresh();

    bool _female = false;
    bool _glasses = false;
    QString _hair;
    QString _top;

    QLabel* _preview = nullptr;
    QPushButton* _male_button = nullptr;
    QPushButton* _female_button = nullptr;
    QPushButton* _glasses_button = nullptr;
    QList<Swatch> _hair_swatches;
    QList<Swatch> _top_swatches;
};
