#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture drawn stretched to fill the whole widget; its proportions are not kept.
class Picture : public QWidget {
public:
    enum class Scaling { Smooth, Pixels };

    Picture(const QString& resource, Scaling scaling, QWidget* parent);

    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QPixmap scaled_;
    Scaling scaling_;
};
