// One random session of a participant against a model of the run: the program's windows made as
// the program makes them, on the X server of $DISPLAY, driven by keys and clicks sent through
// the X server (XTest) as a participant's are, with or without a window manager. After every
// action what the program shows (the count, the tiles, the answer groups, the checked answers,
// the page, the focus, the active window, which windows are up) and the log's bytes are
// compared with the model's.
//
//   random_sessions SEED ACTIONS openbox|plain
//
// Prints each action; on a difference, what was expected and what was found, and exits 1.
#include "quiz/QuestionBank.h"
#include "ui/ProgramSetUp.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controls/RadioGroup.h"
#include "ui/desktop/Present.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int Pages = QuestionCount;

// ---- What is compared: the same description of the model and of the program. ----

enum class Win { Nowhere, Entry, Quiz, About, Instructions };

const char* Name(Win win) {
    switch (win) {
    case Win::Nowhere:
        return "none";
    case Win::Entry:
        return "entry";
    case Win::Quiz:
        return "quiz";
    case Win::About:
        return "about";
    case Win::Instructions:
        return "instructions";
    }
    return "?";
}

struct Shown {
    Win active = Win::Entry;
    bool quiz = false, entry = true, about = false, instructions = false;
    // the entry window
    std::string entryFocus = "ok";
    bool warning = false;
    // the quiz window, while it is shown
    int page = 0;
    std::string quizFocus = "tabs";
    std::array<bool, Pages> tile{}, group{};
    std::array<int, Pages> checked{};
    bool countShown = false;
    std::string count;
    std::string log;
    // Under a window manager: where the X server has the instructions' frame, "X,Y"
    std::string instructionsFrame;

    std::string Describe() const {
        std::ostringstream out;
        out << "active " << Name(active) << "; up:" << (entry ? " entry" : "")
            << (quiz ? " quiz" : "") << (about ? " about" : "")
            << (instructions ? " instructions" : "");
        if (!instructionsFrame.empty())
            out << "; the instructions' frame at " << instructionsFrame;
        if (entry)
            out << "; entry focus " << entryFocus << (warning ? ", warning" : "");
        if (quiz) {
            out << "; page " << page + 1 << ", focus " << quizFocus << "; tiles";
            for (int k = 0; k < Pages; ++k)
                out << (tile[k] ? " " + std::to_string(k + 1) : "");
            out << "; open";
            for (int k = 0; k < Pages; ++k)
                out << (group[k] ? " " + std::to_string(k + 1) +
                                       (checked[k] >= 0 ? "=" + std::to_string(checked[k]) : "")
                                 : "");
            out << "; count " << (countShown ? "\"" + count + "\"" : "hidden");
        }
        out << "; log";
        for (unsigned char c : log) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", c);
            out << hex;
        }
        return out.str();
    }
};

// ---- The model of the run. ----

struct Focus {
    enum Kind { Tabs, Finish, Answer } kind = Tabs;
    int k = 0, i = 0; // page and answer, from 0
    std::string Describe() const {
        if (kind == Tabs)
            return "tabs";
        if (kind == Finish)
            return "finish";
        return "answer " + std::to_string(k + 1) + "." + std::to_string(i);
    }
};

struct Model {
    Shown shown;
    std::string fam, name;
    Focus focus;
    std::array<int, Pages> lastFocused{}; // the answer a page last had the focus on, or -1
    int correct = 0;

    Model() {
        shown.tile.fill(true);
        shown.group.fill(true);
        shown.checked.fill(-1);
        lastFocused.fill(-1);
    }

    int& page() { return shown.page; }
    bool open(int k) const { return shown.group[k]; }
    // The one Tab stop of an open question: its checked answer, or its first.
    int stop(int k) const { return shown.checked[k] >= 0 ? shown.checked[k] : 0; }

    void FocusAnswer(int k, int i) {
        focus = {Focus::Answer, k, i};
        lastFocused[k] = i;
    }

    void Select(int k, int i) {
        shown.checked[k] = i;
        if (IsRightAnswer(k + 1, i)) {
            shown.tile[k] = false;
            ++correct;
        } else {
            shown.group[k] = false;
            if (focus.kind == Focus::Answer && focus.k == k)
                focus = {Focus::Tabs};
        }
    }

    void Finish() {
        shown.countShown = true;
        shown.count = std::to_string(correct);
        shown.log += shown.count;
    }

    void Tab(bool back) {
        const int k = page();
        switch (focus.kind) {
        case Focus::Tabs:
            if (back)
                focus = {Focus::Finish};
            else if (open(k))
                FocusAnswer(k, stop(k));
            else
                focus = {Focus::Finish};
            break;
        case Focus::Finish:
            if (!back)
                focus = {Focus::Tabs};
            else if (open(k))
                FocusAnswer(k, stop(k));
            else
                focus = {Focus::Tabs};
            break;
        case Focus::Answer:
            // Back from an answer below the group's Tab stop (moved to by an arrow) is back to
            // that stop, which comes before it in the chain.
            if (back && stop(k) < focus.i)
                FocusAnswer(k, stop(k));
            else
                focus = {back ? Focus::Tabs : Focus::Finish};
            break;
        }
    }

    // The page shown changes with the focus where it is; the focus on the page left goes to the
    // new page's answer it last had, or its Tab stop, or, withdrawn, the tab row.
    void ShowPage(int p) {
        const bool onPage = focus.kind == Focus::Answer;
        page() = p;
        if (!onPage)
            return;
        if (!open(p))
            focus = {Focus::Tabs};
        else
            FocusAnswer(p, lastFocused[p] >= 0 ? lastFocused[p] : stop(p));
    }

    void Register() {
        if (fam.empty() || name.empty()) {
            shown.warning = true;
            return;
        }
        shown.log += "\r\n" + fam + " " + name + " ";
        shown.entry = false;
        shown.quiz = true;
        shown.active = Win::Quiz;
        focus = {Focus::Tabs};
    }

    Shown Expected() const {
        Shown s = shown;
        s.quizFocus = focus.Describe();
        return s;
    }
};

// ---- The program's side, read on its own thread. ----

std::atomic<unsigned long> markerAtom{0};
std::atomic<int> markersSeen{0};

// Counts the driver's marks on the root window: the X server sends them to the program after
// the input events sent before them, and the program handles its X events in that order.
class MarkerFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            static_cast<const xcb_property_notify_event_t*>(message)->atom == markerAtom)
            ++markersSeen;
        return false;
    }
};

// Counts the button releases the program's windows get. A window manager may hold a click
// back while it raises and focuses the window, and let it go on after keys sent later: a
// click is handled once its release has come.
std::atomic<int> releasesSeen{0};

class ReleaseCounter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType())
            ++releasesSeen;
        return false;
    }
};

template <typename T = QWidget> T* Child(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// Page k's answers; the pages after the first are made once the entry window is up.
RadioGroup* Group(int k) {
    return Form1->findChild<RadioGroup*>(QStringLiteral("RadioGroup%1").arg(k + 1));
}

QMessageBox* InstructionsBox() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("Instructions") && top->isVisible())
            return static_cast<QMessageBox*>(top);
    }
    return nullptr;
}

Win WinOf(const QWidget* window) {
    if (!window)
        return Win::Nowhere;
    if (window == Form1)
        return Win::Quiz;
    if (window == Form2)
        return Win::Entry;
    if (window == AboutBox1)
        return Win::About;
    if (window->objectName() == QLatin1String("Instructions"))
        return Win::Instructions;
    return Win::Nowhere;
}

std::string FocusInQuiz() {
    QWidget* focus = Form1->focusWidget();
    auto* tabs = Child<QTabWidget>(Form1, "PageControl1")->tabBar();
    if (focus == tabs)
        return "tabs";
    if (focus == Child(Form1, "Button1"))
        return "finish";
    for (int k = 0; k < Pages; ++k)
        for (int i = 0; i < 3; ++i)
            if (Group(k) && focus == Group(k)->Button(i))
                return "answer " + std::to_string(k + 1) + "." + std::to_string(i);
    return focus ? "other " + focus->objectName().toStdString() : "nothing";
}

std::string FocusInEntry() {
    QWidget* focus = Form2->focusWidget();
    if (focus == Child(Form2, "Button1"))
        return "ok";
    if (focus == Child(Form2, "fam"))
        return "fam";
    if (focus == Child(Form2, "name"))
        return "name";
    return focus ? "other " + focus->objectName().toStdString() : "nothing";
}

Shown Read(const std::string& logPath) {
    Shown s;
    s.active = WinOf(QApplication::activeWindow());
    s.quiz = Form1->isVisible();
    s.entry = Form2->isVisible();
    s.about = AboutBox1->isVisible();
    s.instructions = InstructionsBox() != nullptr;
    s.entryFocus = FocusInEntry();
    s.warning = Child(Form2, "Label3")->isVisible();
    s.page = Child<QTabWidget>(Form1, "PageControl1")->currentIndex();
    s.quizFocus = FocusInQuiz();
    for (int k = 0; k < Pages; ++k) {
        s.tile[k] = !Child(Form1, ("Panel" + std::to_string(k + 1)).c_str())->isHidden();
        s.group[k] = !Group(k) || !Group(k)->isHidden();
        s.checked[k] = Group(k) ? Group(k)->ItemIndex() : -1;
    }
    s.countShown = Child(Form1, "Label13")->isVisible();
    s.count = Child<QLabel>(Form1, "res")->text().toStdString();
    std::ifstream file(logPath, std::ios::binary);
    s.log.assign(std::istreambuf_iterator<char>(file), {});
    return s;
}

// What is compared depends on the windows up: a hidden window's insides are not shown.
bool Same(const Shown& want, const Shown& got) {
    if (want.active != got.active || want.quiz != got.quiz || want.entry != got.entry ||
        want.about != got.about || want.instructions != got.instructions || want.log != got.log ||
        want.instructionsFrame != got.instructionsFrame)
        return false;
    if (want.entry && (want.entryFocus != got.entryFocus || want.warning != got.warning))
        return false;
    if (want.quiz &&
        (want.page != got.page || want.quizFocus != got.quizFocus || want.tile != got.tile ||
         want.group != got.group || want.checked != got.checked ||
         want.countShown != got.countShown || (want.countShown && want.count != got.count)))
        return false;
    return true;
}

// Runs on the program's thread and returns what it gave.
template <typename F> auto OnProgram(F f) {
    decltype(f()) result{};
    QMetaObject::invokeMethod(
        qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

// ---- The participant. ----

class Participant {
public:
    Participant(unsigned seed, int actions, std::string logPath, bool framed)
        : random_(seed), actions_(actions), logPath_(std::move(logPath)), framed_(framed) {
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            std::fprintf(stderr, "random_sessions: no X display\n");
            std::_Exit(2);
        }
        markerAtom = XInternAtom(display_, "_ULMARIKA_STEP", False);
        wmDelete_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    }

    int Run() {
        if (!Settled("the start"))
            return 1;
        // A participant starts typing once the entry window is framed and in place, not the
        // instant it is up, while the window manager is still handing the keys over to it.
        AwaitFrame([] { return static_cast<QWidget*>(Form2); });
        closedAt_ = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(framed_ ? 300 : 0));
        for (int n = 1; n <= actions_; ++n) {
            const std::string what = Act();
            std::printf("  %d. %s\n", n, what.c_str());
            std::fflush(stdout);
            if (!Settled(what))
                return 1;
        }
        return 0;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // Waits until the program has handled what was sent and shows what the model expects.
    bool Settled(const std::string& what) {
        const int mark = ++markers_;
        XChangeProperty(display_, DefaultRootWindow(display_), markerAtom, XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&mark), 1);
        XSync(display_, False);
        Shown want = model_.Expected();
        if (framed_ && want.instructions)
            want.instructionsFrame = "300,200"; // where the program lays the box out
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        Shown got;
        const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (true) {
            got = OnProgram([this] { return Read(logPath_); });
            if (framed_ && got.instructions)
                got.instructionsFrame = InstructionsFrame();
            if (std::chrono::steady_clock::now() > grace)
                KeysByTheServer(got);
            if (markersSeen >= mark && releasesSeen >= releases_ && Same(want, got))
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::printf("DIFFERENT after %s\n  expected: %s\n  shown:    %s\n", what.c_str(),
                    want.Describe().c_str(), got.Describe().c_str());
        Window xfocus = 0;
        int revert = 0;
        XGetInputFocus(display_, &xfocus, &revert);
        std::printf("  the X server's input focus: 0x%lx (the quiz window: 0x%lx)\n", xfocus,
                    OnProgram([] { return static_cast<unsigned long>(Form1->winId()); }));
        // The screen as it was, to be looked at.
        if (const char* shot = std::getenv("ULMARIKA_RANDOM_SHOT")) {
            OnProgram([shot] {
                return QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QString::fromLocal8Bit(shot));
            });
        }
        return false;
    }

    // The window the keys go to. Under openbox Qt at times counts no window active for good
    // after a dialog closes, while the X server gives the quiz window the input focus and the
    // keys reach it as ever; what counts for the participant is where the keys go. Asked only
    // once Qt has had a while to tell the activation itself.
    void KeysByTheServer(Shown& got) {
        if (got.active != Win::Nowhere)
            return;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        got.active = OnProgram([focus] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top->internalWinId() == focus)
                    return WinOf(top);
            }
            return Win::Nowhere;
        });
    }

    // Where the X server has the instructions' frame: the client's place less the frame the
    // window manager tells in _NET_FRAME_EXTENTS; "unframed" before it tells one.
    std::string InstructionsFrame() {
        const Window box = OnProgram([] {
            const QMessageBox* shown = InstructionsBox();
            return shown ? static_cast<unsigned long>(shown->internalWinId()) : 0UL;
        });
        if (!box)
            return "gone";
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
        if (XGetWindowProperty(display_, box, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                               &count, &left, &data) != Success ||
            type != XA_CARDINAL || format != 32 || count != 4) {
            if (data)
                XFree(data);
            return "unframed";
        }
        const auto* sides = reinterpret_cast<const long*>(data); // left, right, top, bottom
        const long frameLeft = sides[0], frameTop = sides[2];
        XFree(data);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, box, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return std::to_string(x - frameLeft) + "," + std::to_string(y - frameTop);
    }

    // Waits, bounded, until the program shows something the next input needs (a menu open).
    template <typename F> bool Until(F condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!OnProgram(condition)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Under a window manager a window is put in place once it is framed: a click aimed before
    // that would miss.
    // A window shown again is framed at once and placed a moment later, so the place must also
    // have stayed the same for a little while.
    template <typename F> void AwaitFrame(F window) {
        if (!framed_)
            return;
        Until([window] {
            const QWindow* handle = window()->windowHandle();
            return handle && !handle->frameMargins().isNull();
        });
        QRect last;
        int same = 0;
        Until([&] {
            const QRect now = window()->frameGeometry();
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 5;
        });
    }

    void Key(KeySym symbol, std::initializer_list<KeySym> modifiers = {}) {
        for (KeySym m : modifiers)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, m), True, CurrentTime);
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        for (KeySym m : modifiers)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, m), False, CurrentTime);
        XFlush(display_);
    }

    void Type(const std::string& text) {
        for (char c : text) {
            const KeySym lower = XStringToKeysym(std::string(1, char(std::tolower(c))).c_str());
            if (std::isupper(static_cast<unsigned char>(c)))
                Key(lower, {XK_Shift_L});
            else
                Key(lower);
        }
    }

    // Two clicks on one spot closer in time than the double-click interval are one
    // double-click, also with keys between them; a participant's separate clicks come farther
    // apart, so the next one waits out the rest of the interval.
    void Click(QPoint at, bool twice = false) {
        static const auto interval = std::chrono::milliseconds(
            OnProgram([] { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }) +
            50);
        const auto now = std::chrono::steady_clock::now();
        if ((at - lastClick_).manhattanLength() < 10 && now - lastClickTime_ < interval)
            std::this_thread::sleep_for(interval - (now - lastClickTime_));
        // Nor does a participant click within a moment of a dialog's closing: openbox, giving
        // the keys back then, may let such a click go.
        const auto sinceClosed = std::chrono::steady_clock::now() - closedAt_;
        if (sinceClosed < interval)
            std::this_thread::sleep_for(interval - sinceClosed);
        lastClick_ = at;
        lastClickTime_ = std::chrono::steady_clock::now();
        XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
        for (int n = 0; n < (twice ? 2 : 1); ++n) {
            XTestFakeButtonEvent(display_, 1, True, CurrentTime);
            XTestFakeButtonEvent(display_, 1, False, CurrentTime);
            ++releases_;
        }
        XFlush(display_);
    }

    // What a window manager's close button or a task bar's close asks of a window.
    void CloseRequest(unsigned long window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = wmProtocols_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(wmDelete_);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    static QPoint Centre(const QWidget* widget) {
        return widget->mapToGlobal(widget->rect().center());
    }

    // A point of the quiz window to click, unless the About window lies over it.
    static std::optional<QPoint> InQuiz(QPoint at) {
        if (AboutBox1->isVisible() &&
            AboutBox1->frameGeometry().adjusted(-2, -2, 2, 2).contains(at))
            return std::nullopt;
        return at;
    }

    // A click in the quiz window activates it, also with the About window up.
    void ClickedQuiz() { model_.shown.active = Win::Quiz; }

    std::string Act() {
        switch (model_.shown.active) {
        case Win::Entry:
            return ActInEntry();
        case Win::About:
            if (Chance(70))
                return ActInAbout();
            break;
        case Win::Quiz:
            if (model_.shown.about && Chance(25))
                return AboutOKFromQuiz();
            break;
        case Win::Instructions:
            return ActInInstructions();
        default:
            break;
        }
        return ActInQuiz();
    }

    std::string ActInEntry() {
        Model& m = model_;
        if (Chance(20)) {
            Click(OnProgram([] { return Centre(Child(Form2, "Button1")); }));
            m.shown.entryFocus = "ok";
            m.Register();
            return "click OK";
        }
        // From the button, Tab goes to the surname, the first name and back; each box entered
        // by Tab has its text selected, so typing replaces it.
        static const char* const names[] = {"Petrov", "Ivan", "Li", "Ann", "Q", ""};
        const std::string fam = names[Pick(6)], name = names[Pick(6)];
        while (m.shown.entryFocus != "ok") {
            Key(XK_Tab);
            m.shown.entryFocus = m.shown.entryFocus == "fam" ? "name" : "ok";
        }
        Key(XK_Tab);
        if (!fam.empty())
            Type(fam);
        else
            Key(XK_BackSpace);
        Key(XK_Tab);
        if (!name.empty())
            Type(name);
        else
            Key(XK_BackSpace);
        Key(XK_Tab);
        Key(Chance(50) ? XK_Return : XK_space);
        m.fam = fam;
        m.name = name;
        m.Register();
        return "register by keys \"" + fam + "\" \"" + name + "\"";
    }

    std::string ActInAbout() {
        Model& m = model_;
        const auto closed = [this, &m] {
            m.shown.about = false;
            m.shown.active = Win::Quiz;
            closedAt_ = std::chrono::steady_clock::now();
        };
        switch (Pick(6)) {
        case 0:
            Key(XK_Return);
            closed();
            return "about: Enter";
        case 1:
            Key(XK_space);
            closed();
            return "about: Space";
        case 2:
            Key(XK_Escape);
            return "about: Escape (stays)";
        case 3:
            Key(XK_Tab);
            return "about: Tab (stays on OK)";
        case 4:
            AwaitFrame([] { return static_cast<QWidget*>(AboutBox1); });
            Click(OnProgram([] { return Centre(Child(AboutBox1, "OKButton")); }));
            closed();
            return "about: click OK";
        default:
            CloseRequest(OnProgram([] { return static_cast<unsigned long>(AboutBox1->winId()); }));
            closed();
            return "about: close from the frame";
        }
    }

    // About's OK clicked while the quiz window has the keys (a click on it came after About
    // opened): About closes and the keys stay with the quiz window.
    std::string AboutOKFromQuiz() {
        AwaitFrame([] { return static_cast<QWidget*>(AboutBox1); });
        Click(OnProgram([] { return Centre(Child(AboutBox1, "OKButton")); }));
        model_.shown.about = false;
        model_.shown.active = Win::Quiz;
        closedAt_ = std::chrono::steady_clock::now();
        return "about: click OK from the quiz window";
    }

    std::string ActInInstructions() {
        Model& m = model_;
        m.shown.instructions = false;
        m.shown.active = Win::Quiz;
        closedAt_ = std::chrono::steady_clock::now();
        switch (Pick(5)) {
        case 0:
            Key(XK_Return);
            return "instructions: Enter";
        case 1:
            Key(XK_Escape);
            return "instructions: Escape";
        case 2:
            Key(XK_space);
            return "instructions: Space";
        case 3:
            AwaitFrame([] { return static_cast<QWidget*>(InstructionsBox()); });
            Click(OnProgram([] { return Centre(InstructionsBox()->buttons().first()); }));
            return "instructions: click OK";
        default:
            CloseRequest(
                OnProgram([] { return static_cast<unsigned long>(InstructionsBox()->winId()); }));
            return "instructions: close from the frame";
        }
    }

    // Opens a Help command with the mouse or with Alt and the arrows.
    std::string Help(bool about) {
        Model& m = model_;
        const char* command = about ? "N4" : "N5";
        std::string how;
        if (m.shown.active == Win::Quiz && Chance(50)) {
            Key(XK_Alt_L);
            Key(XK_Right);
            Key(XK_Down);
            // The menu is on the screen before the participant picks from it.
            if (!Until([] { return Child<QMenu>(Form1, "N3")->isVisible(); }))
                return "the Help menu did not open";
            if (!about)
                Key(XK_Down);
            Key(XK_Return);
            how = "by Alt";
        } else {
            Click(OnProgram([] {
                QMenuBar* bar = Form1->menuBar();
                QMenu* help = Child<QMenu>(Form1, "N3");
                return bar->mapToGlobal(bar->actionGeometry(help->menuAction()).center());
            }));
            if (!Until([] { return Child<QMenu>(Form1, "N3")->isVisible(); }))
                return "the Help menu did not open";
            Click(OnProgram([command] {
                QMenu* help = Child<QMenu>(Form1, "N3");
                return help->mapToGlobal(
                    help->actionGeometry(Child<QAction>(Form1, command)).center());
            }));
            how = "by mouse";
        }
        if (about)
            m.shown.about = true;
        else
            m.shown.instructions = true;
        m.shown.active = about ? Win::About : Win::Instructions;
        return std::string(about ? "About " : "instructions ") + how;
    }

    std::string ActInQuiz() {
        Model& m = model_;
        const int k = m.page();
        const bool keys = m.shown.active == Win::Quiz;
        const int choice = Pick(keys ? 22 : 8);
        switch (choice) {
        case 0:
        case 1: { // an answer clicked, once or twice
            if (!m.open(k))
                break;
            const int i = Pick(3);
            const bool twice = choice == 1;
            const auto at = OnProgram([k, i] {
                QRadioButton* button = Group(k)->Button(i);
                return InQuiz(button->mapToGlobal(QPoint(8, button->height() / 2)));
            });
            if (!at)
                break;
            Click(*at, twice);
            ClickedQuiz();
            m.FocusAnswer(k, i);
            if (m.shown.checked[k] != i)
                m.Select(k, i);
            return std::string(twice ? "double-click" : "click") + " answer " +
                   std::to_string(k + 1) + "." + std::to_string(i);
        }
        case 2:
        case 3: { // a tab clicked
            const int p = Pick(Pages);
            const auto at = OnProgram([p] {
                QTabBar* tabs = Child<QTabWidget>(Form1, "PageControl1")->tabBar();
                return InQuiz(tabs->mapToGlobal(tabs->tabRect(p).center()));
            });
            if (!at)
                break;
            Click(*at);
            ClickedQuiz();
            m.focus = {Focus::Tabs};
            m.ShowPage(p);
            return "click tab " + std::to_string(p + 1);
        }
        case 4: { // the finish button clicked, once or twice
            const bool twice = Chance(30);
            const auto at = OnProgram([] { return InQuiz(Centre(Child(Form1, "Button1"))); });
            if (!at)
                break;
            Click(*at, twice);
            ClickedQuiz();
            m.focus = {Focus::Finish};
            m.Finish();
            if (twice)
                m.Finish();
            return twice ? "double-click finish" : "click finish";
        }
        case 5:
        case 6:
            return Help(true);
        case 7:
            return Help(false);
        default:
            return KeyInQuiz(choice);
        }
        return ActInQuiz();
    }

    std::string KeyInQuiz(int choice) {
        Model& m = model_;
        const int k = m.page();
        const Focus f = m.focus;
        switch (choice) {
        case 8:
        case 9:
            Key(XK_Tab);
            m.Tab(false);
            return "Tab";
        case 10:
            Key(XK_Tab, {XK_Shift_L});
            m.Tab(true);
            return "Shift+Tab";
        case 11:
        case 12:
            Key(XK_space);
            if (f.kind == Focus::Finish)
                m.Finish();
            if (f.kind == Focus::Answer && m.shown.checked[k] != f.i)
                m.Select(k, f.i);
            return "Space";
        case 13: {
            const bool keypad = Chance(50);
            Key(keypad ? XK_KP_Enter : XK_Return);
            if (f.kind == Focus::Finish)
                m.Finish();
            return keypad ? "keypad Enter" : "Enter";
        }
        case 14:
        case 15: { // Up or Down
            const bool down = choice == 15;
            Key(down ? XK_Down : XK_Up);
            if (f.kind == Focus::Finish)
                m.Tab(!down);
            if (f.kind == Focus::Answer) {
                const int j = f.i + (down ? 1 : -1);
                if (j >= 0 && j < 3) {
                    if (m.shown.checked[k] == f.i)
                        m.Select(k, j); // the arrow checks the next answer: a change
                    else
                        m.FocusAnswer(k, j);
                }
            }
            return down ? "Down" : "Up";
        }
        case 16:
        case 17: { // Left or Right
            const bool right = choice == 17;
            Key(right ? XK_Right : XK_Left);
            if (f.kind == Focus::Finish)
                m.Tab(!right);
            const int p = k + (right ? 1 : -1);
            if (f.kind == Focus::Tabs && p >= 0 && p < Pages)
                m.ShowPage(p);
            return right ? "Right" : "Left";
        }
        case 18:
        case 19:
            Key(XK_Tab, {XK_Control_L});
            if (f.kind != Focus::Finish)
                m.ShowPage((k + 1) % Pages);
            return "Ctrl+Tab";
        case 20:
            Key(XK_Tab, {XK_Control_L, XK_Shift_L});
            if (f.kind != Focus::Finish)
                m.ShowPage((k + Pages - 1) % Pages);
            return "Ctrl+Shift+Tab";
        default:
            Key(XK_Escape);
            return "Escape";
        }
    }

    std::mt19937 random_;
    int actions_;
    std::string logPath_;
    bool framed_; // a window manager frames the windows
    Display* display_ = nullptr;
    Atom wmDelete_ = 0, wmProtocols_ = 0;
    int markers_ = 0;
    int releases_ = 0;
    std::chrono::steady_clock::time_point closedAt_{};
    QPoint lastClick_{-100, -100};
    std::chrono::steady_clock::time_point lastClickTime_{};
    Model model_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: random_sessions SEED ACTIONS openbox|plain\n");
        return 2;
    }
    const bool framed = std::string(argv[3]) != "plain";
    const auto seed = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const int actions = std::atoi(argv[2]);
    const char* drive = std::getenv("ULMARIKA_DRIVE_C");
    if (!drive) {
        std::fprintf(stderr, "random_sessions: ULMARIKA_DRIVE_C is not set\n");
        return 2;
    }
    // X events and the input they bring are handled in one pass of the event loop, in order.
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    SetUpProgram();
    MarkerFilter filter;
    application.installNativeEventFilter(&filter);
    ReleaseCounter releases;
    application.installEventFilter(&releases);

    // Made as the program makes them.
    TForm1 form1(CurrentRun, TForm1::PageBuilding::AfterTheEntryWindow);
    Form1 = &form1;
    ShowInFront(form1);
    TAboutBox1 aboutBox1(&form1);
    AboutBox1 = &aboutBox1;
    TForm2 form2(CurrentRun);
    Form2 = &form2;
    ShowInFront(form2);

    Participant participant(seed, actions, std::string(drive) + "/result.log", framed);
    int code = 0;
    std::thread driver([&] {
        code = participant.Run();
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    QApplication::exec();
    driver.join();
    std::fflush(stdout);
    // A dialog left up on a difference would hold the windows' destruction: ended here.
    std::_Exit(code);
}
