#include "ui/Unit1.h"

#include "log/ResultLog.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controls/FittedLabel.h"
#include "ui/controls/Picture.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/Tile.h"
#include "ui/desktop/ErrorBox.h"
#include "ui/desktop/Modal.h"
#include "ui/desktop/Present.h"
#include "ui/desktop/WindowPlace.h"
#include "ui/look/ClassicTabStyle.h"
#include "ui/look/Look.h"
#include "ui/reader/Accessible.h"
#include "ui/reader/SpokenTabs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

TestRun CurrentRun;
TForm1* Form1 = nullptr;

const char* const InstructionsText = "Будьте внимательны при выборе варианта ответа! Повторный "
                                     "выбор ответа на вопрос недоступен!";

namespace {

// The window's layout, in pixels of its client area (pages: of the page).
constexpr QPoint WindowPosition{194, 156};
constexpr QSize OuterSize{979, 520};
const QColor SkyBlue{166, 202, 240};

constexpr Place PageControlPlace{24, 56, 593, 361};
constexpr Place ImagePlace{680, 64, 257, 337};
constexpr Place Button1Place{24, 432, 89, 25};
constexpr QPoint Label13Position{144, 432};
constexpr QPoint ResPosition{376, 432};
constexpr int ResHeight = 16;
constexpr int Timer1Interval = 10; // milliseconds
constexpr QPoint InstructionsPosition{300, 200};
// The laid-out controls reach to the picture's right edge and the button's bottom edge.
constexpr QSize ClientExtent{ImagePlace.left + ImagePlace.width,
                             Button1Place.top + Button1Place.height};

struct PageLayout {
    const char* label; // page 10's label is Label11
    QPoint labelPosition;
    Place group;
    Place tile;
};

constexpr std::array<PageLayout, QuestionCount> Pages{{
    {"Label1", {48, 24}, {48, 56, 441, 257}, {680, 64, 129, 73}},
    {"Label2", {152, 32}, {56, 96, 465, 185}, {680, 136, 129, 65}},
    {"Label3", {264, 32}, {48, 80, 489, 209}, {680, 200, 129, 73}},
    {"Label4", {272, 32}, {40, 96, 497, 185}, {680, 272, 129, 65}},
    {"Label5", {256, 32}, {40, 88, 505, 193}, {680, 336, 129, 65}},
    {"Label6", {224, 40}, {48, 96, 489, 177}, {808, 64, 129, 73}},
    {"Label7", {88, 16}, {24, 88, 537, 209}, {808, 136, 129, 65}},
    {"Label8", {176, 40}, {56, 96, 473, 169}, {808, 200, 129, 73}},
    {"Label9", {104, 24}, {32, 80, 521, 217}, {808, 272, 129, 65}},
    {"Label11", {267, 24}, {16, 48, 521, 217}, {808, 336, 129, 65}},
}};

QString Numbered(const char* stem, int k) {
    return QLatin1String(stem) + QString::number(k);
}

} // namespace

TForm1::TForm1(TestRun& run, PageBuilding building) : run_(run) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ульмарика"));
    setFont(WindowFont(Font8pt));
    new WindowPlace(this, WindowPosition, OuterSize);

    CreateMenu();

    // Controls keep their place from the client's top-left corner; a smaller client scrolls.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto* client = new QWidget(scroll); // with a parent from the start: the window's font
    client->setObjectName(QStringLiteral("Client"));
    // The client area's colour; the menu bar keeps the system's menu colour.
    SetBackground(client, SkyBlue);
    CreatePages(client);
    CreateQuestion(1); // in sight from the first showing
    if (building == PageBuilding::WithTheWindow || QAccessible::isActive())
        CompletePages();
    else
        QAccessible::installActivationObserver(this); // a screen reader reads every page
    CreatePicture(client);
    CreateFinish(client);
    client->setMinimumSize(ClientExtent);
    scroll->setWidget(client);
    setCentralWidget(scroll);

    // Started while the window is made, before any other window exists; it ticks once the
    // event loop runs.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(Timer1Interval);
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    Timer1->start();
    if (!Timer1->isActive())
        throw std::runtime_error("Not enough timers available");
}

void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* test = bar->addMenu(QStringLiteral("Тест"));
    test->setObjectName(QStringLiteral("N1"));
    QAction* exit = test->addAction(QStringLiteral("Выход"));
    exit->setObjectName(QStringLiteral("N2"));
    connect(exit, &QAction::triggered, this, Guarded([this] { N2Click(); }));

    QMenu* help = bar->addMenu(QStringLiteral("Справка"));
    help->setObjectName(QStringLiteral("N3"));
    QAction* about = help->addAction(QStringLiteral("О программе"));
    about->setObjectName(QStringLiteral("N4"));
    connect(about, &QAction::triggered, this, Guarded([this] { N4Click(); }));
    QAction* instructions = help->addAction(QStringLiteral("Инструкция"));
    instructions->setObjectName(QStringLiteral("N5"));
    connect(instructions, &QAction::triggered, this, Guarded([this] { N5Click(); }));
}

void TForm1::CreatePages(QWidget* client) {
    PageControl1 = new QTabWidget(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(PageControlPlace.rect());
    PageControl1->setUsesScrollButtons(true);
    PageControl1->setElideMode(Qt::ElideNone);
    QTabBar* tabs = PageControl1->tabBar();
    tabs->setExpanding(false);
    new ClassicTabStyle(tabs);
    // A click on a tab gives the row the focus, so that the arrow keys then switch pages.
    tabs->setFocusPolicy(Qt::StrongFocus);
    // The tab row's scroll arrows are for the mouse; Tab goes from the tabs to the page.
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);

    for (int k = 1; k <= QuestionCount; ++k) {
        auto* page = new QWidget;
        page->setObjectName(Numbered("TabSheet", k));
        SetBackground(page, SkyBlue);
        const QString caption = BankText(QuestionByNumber(k).pageCaption);
        page->setAccessibleName(caption); // the focus can rest on the page when its tab is chosen
        PageControl1->addTab(page, caption);
        page->installEventFilter(this);
    }
    ReadPages(*PageControl1);
    // A page brought to the front is complete, whenever that happens.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::CompletePages);
}

// Page k's question and its group of answers.
void TForm1::CreateQuestion(int k) {
    const Question& question = QuestionByNumber(k);
    const PageLayout& layout = Pages[static_cast<std::size_t>(k - 1)];
    QWidget* page = PageControl1->widget(k - 1);

    const QFont questionFont = WindowFont(Font12pt, FontStyle::BoldItalic);
    QLabel* label = TextLabel(layout.label, BankText(question.question), layout.labelPosition, page,
                              &questionFont);

    auto* group = new RadioGroup(question.answers, page);
    group->setObjectName(Numbered("RadioGroup", k));
    group->setFont(WindowFont(Font12pt));
    group->setGeometry(layout.group.rect());
    group->setAccessibleName(label->text()); // moving onto an answer tells the question
    connect(group, &RadioGroup::Click, this, Guarded([this, k] { RadioGroupClick(k); }));
    RadioGroups[static_cast<std::size_t>(k - 1)] = group;
    // A page made after the finish button still comes before it in the Tab order.
    if (Button1)
        QWidget::setTabOrder(group->Button(2), Button1);
    // Made on a page already in front (the page's tab chose it), the two would stay hidden.
    label->show();
    group->show();
    DescribeQuestion(k);

    if (k == 1) {
        SetTextColour(label, Qt::black);
        SetTextColour(group, Qt::black);
    }
}

void TForm1::CompletePages() {
    for (int k = 1; k <= QuestionCount; ++k) {
        if (!RadioGroups[static_cast<std::size_t>(k - 1)])
            CreateQuestion(k);
    }
}

void TForm1::CreatePicture(QWidget* client) {
    Image1 = new Picture(QStringLiteral(":/jellyfish.jpg"), Picture::Scaling::Smooth, client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(ImagePlace.rect());
    Image1->setAccessibleName(QStringLiteral("Картинка: оранжевая медуза в синей воде"));
    for (int k = 1; k <= QuestionCount; ++k) {
        auto* tile = new Tile(k, client);
        tile->setObjectName(Numbered("Panel", k));
        tile->setGeometry(Pages[static_cast<std::size_t>(k - 1)].tile.rect());
        Panels[static_cast<std::size_t>(k - 1)] = tile;
    }
    DescribePicture();
}

// The tiles are told once, as part of the picture: which are uncovered, which still cover it
// and which will cover it for good, their question withdrawn.
void TForm1::DescribePicture() {
    QStringList uncovered, covered, lost;
    for (int k = 1; k <= QuestionCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        QStringList& kind = !run_.TileShown[i] ? uncovered : run_.GroupShown[i] ? covered : lost;
        kind << QString::number(k);
    }
    QStringList parts;
    const auto list = [&parts](const char* what, const QStringList& tiles) {
        if (!tiles.isEmpty())
            parts << QString::fromUtf8(what) + tiles.join(QStringLiteral(", "));
    };
    list("Открытые плитки: ", uncovered);
    list("Закрытые плитки: ", covered);
    list("Плитки закрытых вопросов: ", lost);
    Image1->setAccessibleDescription(covered.isEmpty() && lost.isEmpty()
                                         ? QStringLiteral("Все плитки открыты")
                                         : parts.join(QStringLiteral(". ")));
}

// Arriving on a page's tab, a screen reader says what is left of the question, and the
// question.
void TForm1::DescribeQuestion(int k) {
    const auto i = static_cast<std::size_t>(k - 1);
    const bool answered = !run_.TileShown[i];
    const QString state =
        run_.GroupShown[i]
            ? (answered ? QStringLiteral("Отвечен") : QStringLiteral("Не отвечен"))
            : (answered ? QStringLiteral("Закрыт, ответ засчитан") : QStringLiteral("Закрыт"));
    DescribeTab(*PageControl1, k - 1,
                state + QStringLiteral(". ") + BankText(QuestionByNumber(k).question));
}

void TForm1::CreateFinish(QWidget* client) {
    Button1 = new QPushButton(QStringLiteral("Закончить тест"), client);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(Button1Place.rect());
    // Enter presses it while it has the focus, as Space does; the window has no default button.
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));

    const QFont red = WindowFont(Font10pt, FontStyle::Bold);
    Label13 = TextLabel("Label13", QStringLiteral("Количество верных ответов:"), Label13Position,
                        client, &red);
    SetTextColour(Label13, Qt::red);
    Label13->hide();

    res = TextLabel("res", QString(), ResPosition, client, &red, ResHeight);
    res->setAccessibleDescription(QStringLiteral("Количество верных ответов"));
    SetTextColour(res, Qt::red);
}

TForm1::~TForm1() {
    QAccessible::removeActivationObserver(this);
}

void TForm1::accessibilityActiveChanged(bool active) {
    if (active)
        CompletePages();
}

void TForm1::RadioGroupClick(int k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // A withdrawn question is hidden, but a hidden button can still be pressed from outside
    // (an accessibility tool, say); it must not be judged again.
    if (!run_.GroupShown[i])
        return;
    // What a sighted participant sees happen is told to a screen reader too: a right answer
    // once the check has been told, a withdrawal before the move of the focus is.
    const bool answeredBefore = !run_.TileShown[i];
    const TestRun::Answer answer = run_.SelectAnswer(k, RadioGroups[i]->ItemIndex());
    DescribePicture();
    DescribeQuestion(k);
    if (answer == TestRun::Answer::Right) {
        Panels[i]->hide();
        Announce(this, QStringLiteral("Верно: плитка %1 открыта.").arg(k));
        return;
    }
    Announce(this,
             answeredBefore ? QStringLiteral("Вопрос %1 закрыт, верный ответ засчитан.").arg(k)
                            : QStringLiteral("Неверно: вопрос %1 закрыт.").arg(k),
             Telling::Now);
    // Not to the finish button, where the next Space or Enter would end the test: on the tab
    // row they do nothing, and the arrow keys go on switching pages.
    RadioGroups[i]->Withdraw(*PageControl1);
}

void TForm1::Button1Click() {
    Label13->show();
    const std::int32_t count = run_.FinishTest();
    res->setText(QString::number(count));
    res->Fit();
    Announce(this, Label13->text() + QLatin1Char(' ') + res->text());
    AppendScore(run_.LogPath, count);
}

void TForm1::N2Click() {
    close();
}

void TForm1::N4Click() {
    AboutBox1->Present();
}

void TForm1::N5Click() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                    QString::fromUtf8(InstructionsText), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("Instructions"));
    box.setWindowModality(Qt::ApplicationModal);
    new WindowPlace(&box, InstructionsPosition);
    RunModal(box);
}

void TForm1::Timer1Timer() {
    HideWindow(*this);
    ShowInFront(*Form2);
    Timer1->stop();
    // Both windows are up by the first tick: the other pages are made now, while the
    // participant reads the entry window.
    QTimer::singleShot(0, this, &TForm1::CompletePages);
}

// Shown again (the hand-over from the entry window), the window's pages are all there, and the
// keys start on the tab row as at its first showing. A window manager can still activate the
// window just after the first tick has hidden it; Qt then finds the tab row hidden and moves
// the focus on to the next control, where the participant's first Space would answer or finish.
void TForm1::showEvent(QShowEvent* event) {
    if (shown_) {
        CompletePages();
        if (!event->spontaneous())
            PageControl1->tabBar()->setFocus(Qt::OtherFocusReason);
    }
    shown_ = true;
    QMainWindow::showEvent(event);
}

void TForm1::setVisible(bool visible) {
    if (visible && shown_ && isHidden())
        RenewForReaders(*this);
    QMainWindow::setVisible(visible);
}

// A page left by Ctrl+Tab with the focus on it hands the focus on to the next control in the
// chain; with no answer to take it on the page now shown, that is the finish button, where the
// next Space or Enter would end the test. The tab row keeps it instead, however the page came
// to be shown.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        auto* left = static_cast<QWidget*>(watched);
        const int shown = PageControl1->currentIndex();
        if (shown >= 0 && PageControl1->widget(shown) != left &&
            left->isAncestorOf(focusWidget()) && !HasFocusableAnswer(shown + 1))
            PageControl1->tabBar()->setFocus(Qt::OtherFocusReason);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::HasFocusableAnswer(int k) const {
    const RadioGroup* group = RadioGroups[static_cast<std::size_t>(k - 1)];
    // A page not made yet is made with its group open as it comes to the front.
    return !group || group->isEnabled();
}

// The main window: closing it, however, ends the program; the other windows only hide.
void TForm1::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}
