#pragma once

#include <QFont>
#include <QLabel>
#include <QPoint>
#include <QString>

// A label that is as large as its text, sized when it is shown and so laid out only when it
// is seen: a page's labels cost nothing until their page comes up. A fixed height, if given,
// stays. A label that wraps its words keeps its width and grows to its lines.
class FittedLabel : public QLabel {
public:
    FittedLabel(const QString& text, QWidget* parent, int fixedHeight = 0);

    // Sizes it to its text now, as after a change of text.
    void Fit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int fixedHeight_;
};

// A label named as the layout names it, at its place, filling its rectangle with its parent's
// colour and as large as its text in the given font (its parent's when none is given).
FittedLabel* TextLabel(const char* objectName, const QString& text, QPoint position,
                       QWidget* parent, const QFont* font = nullptr, int fixedHeight = 0);
