#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture drawn stretched to fill the whole widget; its proportions are not kept. It is
// decoded when first drawn, straight to the size it is drawn at, so a large photograph costs
// neither start-up time nor the memory of its full size.
class Picture : public QWidget {
public:
    enum class Scaling { Smooth, Pixels };

    Picture(const QString& resource, Scaling scaling, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap Render(QSize target) const;

    QString resource_;
    Scaling scaling_;
    QPixmap scaled_;
};

// Makes the compiled-in pictures readable under ":/".
void LoadAssets();
