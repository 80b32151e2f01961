#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture filling its place, its aspect kept and centred: drawn with nearest-pixel filtering when it
// is small (FileFetch::nearest), else smoothly. It is scaled once per size, never per paint.
class FitPicture : public QWidget {
    Q_OBJECT

public:
    explicit FitPicture(QImage image, QWidget* parent = nullptr);

    [[nodiscard]] const QImage& image() const { return _image; }
    [[nodiscard]] bool nearest() const { return _nearest; }
    // What is painted now, the picture fitted to the widget's size.
    [[nodiscard]] const QPixmap& shown() const { return _shown; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _image;
    QPixmap _shown;
    bool _nearest = false;
};
