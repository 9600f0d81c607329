// Start-up time of a windowed program: from just before exec until a top-level window with a
// given title is mapped, and the peak resident memory the program reached by then.
//
//     launcher TITLE RUNS WARMUP -- PROGRAM [ARGS...]
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// WaitSeconds bounds the wait for the window, counted from the child's start. GraceSeconds is the
// time between SIGTERM and SIGKILL, and OpenSeconds is how long the display is retried. MaxTracked
// caps the list of mapped top-levels, and SearchDepth is how many levels of the window tree are
// searched.
enum { WaitSeconds = 10, GraceSeconds = 3, OpenSeconds = 2, MaxTracked = 4096, SearchDepth = 3 };

// CLOCK_MONOTONIC is system-wide, so a time the child reads can be compared with one the parent
// reads.
static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static _Noreturn void Fail(const char* format, ...) {
    va_list details;
    va_start(details, format);
    fputs("launcher: ", stderr);
    vfprintf(stderr, format, details);
    fputc('\n', stderr);
    va_end(details);
    exit(EXIT_FAILURE);
}

// Windows vanish between an event and our look at them; that is no error of ours.
static int IgnoreError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    // Returning 0 overrides Xlib's default handler, which would end the process on errors about
    // windows that have vanished.
    return 0;
}

// Interned again by each Run, on that run's connection.
static Atom netWmName, utf8String;

static int PropertyIs(Display* display, Window window, Atom property, Atom type,
                      const char* title) {
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    // Reads at most 1024 32-bit units, i.e. 4096 bytes. The title matches only if the property is
    // 8-bit and has exactly the same bytes and length, so a longer title that starts with TITLE
    // does not count.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                           &count, &after, &value) != Success)
        return 0;
    const int same =
        value && format == 8 && strlen(title) == count && memcmp(value, title, count) == 0;
    if (value)
        XFree(value);
    return same;
}

static int Titled(Display* display, Window window, const char* title) {
    // Either the UTF-8 _NET_WM_NAME or the plain WM_NAME of any type may carry the title.
    return PropertyIs(display, window, netWmName, utf8String, title) ||
           PropertyIs(display, window, XA_WM_NAME, AnyPropertyType, title);
}

// A reparenting window manager maps its frame on the root; the titled client is inside it.
static int HoldsTitled(Display* display, Window window, const char* title, int depth) {
    if (Titled(display, window, title))
        return 1;
    if (depth == 0)
        return 0;
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    int found = 0;
    // Depth-first, stopping at the first match. depth counts the levels still allowed below this
    // window.
    for (unsigned int i = 0; i < count && !found; ++i)
        found = HoldsTitled(display, children[i], title, depth - 1);
    if (children)
        XFree(children);
    return found;
}

// Top-levels mapped so far: a title set after mapping counts from the moment it is set.
static Window mapped[MaxTracked];
static int mappedCount;

// Swaps the last entry into the freed slot, so the list has no order.
static void Forget(Window window) {
    for (int i = 0; i < mappedCount; ++i) {
        if (mapped[i] == window) {
            mapped[i] = mapped[--mappedCount];
            return;
        }
    }
}

static int IsMapped(Window window) {
    for (int i = 0; i < mappedCount; ++i) {
        if (mapped[i] == window)
            return 1;
    }
    return 0;
}

// The frame, or with no window manager the window itself, whose descendant this is.
static Window TopLevelOf(Display* display, Window window, Window root) {
    // Walks up at most SearchDepth + 1 times. For a client inside a frame, the first query finds
    // the frame as parent, and the second finds the root and returns the frame. Deeper nesting
    // gives None.
    for (int depth = 0; depth <= SearchDepth; ++depth) {
        Window r, parent, *children = NULL;
        unsigned int count;
        if (!XQueryTree(display, window, &r, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return None;
}

static void Watch(Display* display, Window window) {
    // Property changes then arrive as PropertyNotify, so a title set after mapping is seen. This
    // replaces any event mask this connection had selected on that window.
    XSelectInput(display, window, PropertyChangeMask);
}

// seconds runs from just before exec until the mapping was seen. peakKiB is the program's
// ru_maxrss at reaping.
typedef struct {
    double seconds;
    long peakKiB;
} Sample;

// Asks the program to end, polls every 5 ms for up to GraceSeconds, then kills it. The usage, and
// with it the peak memory, is filled in by whichever wait4 reaps the child.
static void Reap(pid_t child, long* peakKiB) {
    struct rusage usage;
    int status;
    kill(child, SIGTERM);
    const double deadline = Now() + GraceSeconds;
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (done < 0)
            Fail("cannot reap the program: %s", strerror(errno));
        if (Now() > deadline) {
            kill(child, SIGKILL);
            if (wait4(child, &status, 0, &usage) != child)
                Fail("cannot reap the program: %s", strerror(errno));
            break;
        }
        usleep(5000);
    }
    *peakKiB = usage.ru_maxrss;
}

static Sample Run(const char* title, char** program) {
    // A server that resets when its last client leaves refuses connections for a moment.
    Display* display = XOpenDisplay(NULL);
    for (const double until = Now() + OpenSeconds; !display && Now() < until;) {
        usleep(10000);
        display = XOpenDisplay(NULL);
    }
    if (!display)
        Fail("cannot open the display %s", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
    const Window root = DefaultRootWindow(display);
    netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8String = XInternAtom(display, "UTF8_STRING", False);
    // Selected and confirmed by the server before the program exists, so no map is missed.
    XSelectInput(display, root, SubstructureNotifyMask);
    // XSync waits for the server to process the selection.
    XSync(display, False);
    // The list of mapped windows starts empty on every run.
    mappedCount = 0;

    // The child reports the moment before exec through a pipe that exec closes; an errno
    // arriving after it means exec failed.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        Fail("pipe: %s", strerror(errno));
    const pid_t child = fork();
    if (child < 0)
        Fail("fork: %s", strerror(errno));
    if (child == 0) {
        close(report[0]);
        // Closing the X connection in the child keeps the program from inheriting the launcher's
        // socket.
        close(ConnectionNumber(display));
        const double start = Now();
        if (write(report[1], &start, sizeof start) != sizeof start)
            _exit(127);
        execvp(program[0], program);
        const int error = errno;
        if (write(report[1], &error, sizeof error) != sizeof error)
            _exit(127);
        _exit(127);
    }
    // The parent must close its write end. Otherwise the second read below would never see
    // end-of-file after a successful exec and would block.
    close(report[1]);
    double start;
    if (read(report[0], &start, sizeof start) != sizeof start)
        Fail("the program's child did not report its start");
    int execError;
    // On a successful exec the O_CLOEXEC write end closes, this read returns 0, and the run goes
    // on. Only a failed exec delivers the four bytes of errno.
    if (read(report[0], &execError, sizeof execError) == sizeof execError)
        Fail("cannot start %s: %s", program[0], strerror(execError));
    close(report[0]);

    const double deadline = start + WaitSeconds;
    double shown = 0;
    struct pollfd connection = {.fd = ConnectionNumber(display), .events = POLLIN};
    while (shown == 0) {
        while (shown == 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // The time is taken when the event is processed, not when the server produced it.
            const double at = Now();
            switch (event.type) {
            case CreateNotify:
                if (event.xcreatewindow.parent == root)
                    Watch(display, event.xcreatewindow.window);
                break;
            case MapNotify:
                if (event.xmap.event != root)
                    break;
                if (mappedCount < MaxTracked)
                    mapped[mappedCount++] = event.xmap.window;
                // Checks the mapped window and up to SearchDepth levels below it, which covers a
                // window manager frame holding the client.
                if (HoldsTitled(display, event.xmap.window, title, SearchDepth))
                    shown = at;
                break;
            case UnmapNotify:
                if (event.xunmap.event == root)
                    Forget(event.xunmap.window);
                break;
            case DestroyNotify:
                if (event.xdestroywindow.event == root)
                    Forget(event.xdestroywindow.window);
                break;
            case ReparentNotify:
                if (event.xreparent.parent != root)
                    Watch(display, event.xreparent.window);
                break;
            case PropertyNotify: {
                const Atom name = event.xproperty.atom;
                if (name != netWmName && name != XA_WM_NAME)
                    break;
                // Counts a title only when its window belongs to a top-level that is mapped now.
                const Window top = TopLevelOf(display, event.xproperty.window, root);
                if (top != None && IsMapped(top) && Titled(display, event.xproperty.window, title))
                    shown = at;
                break;
            }
            default:
                break;
            }
        }
        if (shown != 0)
            break;

        int status;
        struct rusage usage;
        // Detects a program that exits early instead of waiting out the full deadline. Fail ends
        // the launcher at once.
        if (wait4(child, &status, WNOHANG, &usage) == child)
            Fail("the program ended before showing \"%s\"", title);
        const double left = deadline - Now();
        if (left <= 0) {
            long ignored;
            Reap(child, &ignored);
            Fail("no window \"%s\" was mapped within %d s", title, WaitSeconds);
        }
        // Short sleeps so that an early exit of the program is noticed too.
        const int timeout = left < 0.05 ? (int)(left * 1000) + 1 : 50;
        if (poll(&connection, 1, timeout) < 0 && errno != EINTR)
            Fail("poll: %s", strerror(errno));
    }

    // Both ends come from CLOCK_MONOTONIC, one in the child and one here.
    Sample sample = {.seconds = shown - start};
    Reap(child, &sample.peakKiB);
    XCloseDisplay(display);
    return sample;
}

static int ByValue(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double Median(double* values, int count) {
    qsort(values, (size_t)count, sizeof *values, ByValue);
    // Sorts in place. An even count averages the middle two: {10, 12, 14, 20} gives 13.
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

static int Count(const char* text, int least) {
    char* end;
    errno = 0;
    const long value = strtol(text, &end, 10);
    // Rejects overflow, trailing characters, an empty string, values below least, and values above
    // 10000.
    if (errno || *end || end == text || value < least || value > 10000)
        Fail("not a count: %s", text);
    return (int)value;
}

int main(int argc, char** argv) {
    // argc ≥ 6 with "--" in fourth place guarantees at least a program name at argv[5].
    if (argc < 6 || strcmp(argv[4], "--") != 0) {
        fprintf(stderr, "usage: launcher TITLE RUNS WARMUP -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* title = argv[1];
    const int runs = Count(argv[2], 1);
    const int warmup = Count(argv[3], 0);
    char** program = argv + 5;
    // Installed before any display is opened, so it covers every connection.
    XSetErrorHandler(IgnoreError);

    double* times = calloc((size_t)runs, sizeof *times);
    double* peaks = calloc((size_t)runs, sizeof *peaks);
    if (!times || !peaks)
        Fail("out of memory");
    for (int i = 0; i < warmup + runs; ++i) {
        const Sample sample = Run(title, program);
        const double ms = sample.seconds * 1000;
        const double mib = (double)sample.peakKiB / 1024;
        // Warm-up runs are printed but do not enter the median.
        if (i < warmup) {
            printf("warm-up %d: %.1f ms, %.1f MiB\n", i + 1, ms, mib);
        } else {
            times[i - warmup] = ms;
            peaks[i - warmup] = mib;
            printf("run %d: %.1f ms, %.1f MiB\n", i - warmup + 1, ms, mib);
        }
        fflush(stdout);
    }
    // Median sorts times in place, so times[0] and times[runs − 1] on the next line are the
    // minimum and the maximum.
    const double median = Median(times, runs);
    const double rss = Median(peaks, runs);
    printf("median %.1f ms, min %.1f ms, max %.1f ms, spread %.1f ms; peak RSS %.1f MiB\n", median,
           times[0], times[runs - 1], times[runs - 1] - times[0], rss);
    free(times);
    free(peaks);
    return 0;
}
