#pragma once

#include "quiz/TestRun.h"

#include <QWidget>

class FittedLabel;
class QLineEdit;
class QPushButton;

// The participant entry window: surname, first name and one button that registers them and
// hands over to the quiz window. Closing it from its caption bar ends the program.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(TestRun& run);

    void Button1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TestRun& run_;
    FittedLabel* Label3 = nullptr;
    QLineEdit* fam = nullptr;
    QLineEdit* name = nullptr;
    QPushButton* Button1 = nullptr;
    bool handedOver_ = false;
};

extern TForm2* Form2;
