#pragma once

#include <QDialog>

class QPushButton;

// The About window: who made the program. Shown without modality, one for the whole run;
// closing it only hides it.
class TAboutBox1 : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox1(QWidget* parent);

    // Makes it visible and brings it to the front: centred on the screen the first time,
    // where it was left every later time.
    void Present();
    void OKButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* OKButton = nullptr;
};

extern TAboutBox1* AboutBox1;
