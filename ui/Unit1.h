#pragma once

#include "quiz/TestRun.h"

#include <QAccessible>
#include <QMainWindow>

#include <array>

class Picture;
class QAction;
class FittedLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class RadioGroup;
class Tile;

// The quiz window and the program's main window: ten question pages, the picture under its
// ten tiles, the finish button and the menu. Closing it ends the program.
class TForm1 : public QMainWindow, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // When the pages' questions and answers are made: all with the window, or page 1 with the
    // window and the others once the entry window is on the screen, which the program's start
    // waits for. Either way every page is complete before it can be seen, used or read by a
    // screen reader, and before the window is shown again.
    enum class PageBuilding { WithTheWindow, AfterTheEntryWindow };

    // Throws std::runtime_error when the system cannot provide the window's timer.
    explicit TForm1(TestRun& run, PageBuilding building = PageBuilding::WithTheWindow);
    ~TForm1() override;

    // One body for all ten groups: question k judges its own group's checked answer and
    // hides its own tile or group.
    void RadioGroupClick(int k);
    void Button1Click();
    void N2Click();
    void N4Click();
    void N5Click();
    // The first tick after start hands over to the entry window, once.
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

public:
    void setVisible(bool visible) override;

private:
    void accessibilityActiveChanged(bool active) override;
    void CreateMenu();
    void CreatePages(QWidget* client);
    void CreateQuestion(int k);
    void CompletePages();
    void CreatePicture(QWidget* client);
    void CreateFinish(QWidget* client);
    void DescribePicture();
    void DescribeQuestion(int k);
    bool HasFocusableAnswer(int k) const;

    TestRun& run_;
    QTimer* Timer1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    std::array<RadioGroup*, QuestionCount> RadioGroups{};
    bool shown_ = false;
    Picture* Image1 = nullptr;
    std::array<Tile*, QuestionCount> Panels{};
    QPushButton* Button1 = nullptr;
    FittedLabel* Label13 = nullptr;
    FittedLabel* res = nullptr;
};

// The program's one test run and its quiz window.
extern TestRun CurrentRun;
extern TForm1* Form1;

// The instructions message, word for word.
extern const char* const InstructionsText;
