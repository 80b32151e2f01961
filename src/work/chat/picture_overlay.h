#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture of the conversation at full size, over the whole app: an 85 % black backdrop, the picture
// fitted inside with 12 px margins keeping its aspect, and a centred note while it loads or when it
// could not be loaded. Any pointer release on it, or Escape, closes it (it then deletes itself). It
// follows its parent's size.
class PictureOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int MARGIN = 12;

    explicit PictureOverlay(QWidget* parent);

    void set_picture(const QPixmap& picture);
    void set_failed(const QString& reason);
    [[nodiscard]] QString note() const { return _note; }
    [[nodiscard]] QPixmap picture() const { return _picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap _picture;
    QPixmap _fitted; // the picture at the size it is drawn, made again only when that size changes
    QString _note;
};
