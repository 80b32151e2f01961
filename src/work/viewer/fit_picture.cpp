/*
 * Scales the picture when the widget is resized and keeps the result, so painting only copies it
 * to the middle.
 */
#include "work/viewer/fit_picture.h"

#include "work/viewer/file_fetch.h"

#include <QPainter>

FitPicture::FitPicture(QImage image, QWidget* parent)
    : QWidget(parent), _image(std::move(image)), _nearest(FileFetch::nearest(_image)) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void FitPicture::resizeEvent(QResizeEvent*) {
    // A null image or a widget without area clears `_shown`; paintEvent then draws nothing.
    _shown =
        _image.isNull() || width() <= 0 || height() <= 0
            ? QPixmap()
            : QPixmap::fromImage(_image.scaled(size(), Qt::KeepAspectRatio,
                                               _nearest ? Qt::FastTransformation : Qt::SmoothTransformation));
}

void FitPicture::paintEvent(QPaintEvent*) {
    if (_shown.isNull())
        return;
    QPainter p(this);
    p.drawPixmap((width() - _shown.width()) / 2, (height() - _shown.height()) / 2, _shown);
}
