// The class window on a large log, in this process:
//
//   class_window_bench make-log PATH BYTES   writes a log of about BYTES bytes
//   class_window_bench follow LOG            opens the window on LOG, then appends a record
//                                            and measures until the table shows it, and the
//                                            window's own work for one more record
#include "bench/LargeLog.h"
#include "log/ResultLog.h"
#include "ui/teacher/ClassWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double PeakMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int Follow(int argc, char** argv, const std::string& log) {
    QApplication application(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    ClassWindow window({QString::fromStdString(log)});
    window.show();
    auto* table = window.findChild<QTableView*>(QStringLiteral("ClassTable"));
    QApplication::processEvents();
    const double open = MsSince(start);
    const int rows = table->model()->rowCount();
    std::printf("open        %.0f ms, %d rows, peak RSS %.1f MiB\n", open, rows, PeakMiB());

    // A new pupil registers: the window's own looks find the record.
    OpenHeader(log, "\xCD\xEE\xE2\xFB\xE9", "\xD3\xF7\xE5\xED\xE8\xEA"); // Новый Ученик
    const auto written = std::chrono::steady_clock::now();
    while (table->model()->rowCount() == rows && MsSince(written) < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double shown = MsSince(written);
    // The same pupil finishes; the window's work for it, timed alone: the look, then the
    // painting of what it changed (the row, the figures, the chart), as the event loop does it.
    QApplication::processEvents();
    AppendScore(log, 7);
    const auto work = std::chrono::steady_clock::now();
    const bool changed = window.Look();
    const double looked = MsSince(work);
    QApplication::processEvents();
    const double worked = MsSince(work);
    // For scale: every pixel of the window painted again.
    const auto whole = std::chrono::steady_clock::now();
    window.repaint();
    const double wholeRepaint = MsSince(whole);
    std::printf("new record  shown after %.0f ms (looks every %d ms); window's work for one "
                "record %.2f ms (%.2f ms the look, the rest painting what changed)%s; the whole "
                "window painted %.2f ms; peak RSS %.1f MiB\n",
                shown, ClassWindow::LookInterval, worked, looked, changed ? "" : " (nothing seen!)",
                wholeRepaint, PeakMiB());
    // A click on each heading in turn.
    std::string sorts;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        const auto sorting = std::chrono::steady_clock::now();
        table->sortByColumn(column, Qt::DescendingOrder);
        QApplication::processEvents();
        sorts += " " + table->model()->headerData(column, Qt::Horizontal).toString().toStdString() +
                 " " + std::to_string(static_cast<int>(MsSince(sorting))) + " ms;";
    }
    std::printf("sorted by%s\n", sorts.c_str());
    const bool ok = table->model()->rowCount() == rows + 1 && changed;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "make-log") == 0) {
        const std::string bytes = MakeLog(std::strtoull(argv[3], nullptr, 10));
        std::ofstream(argv[2], std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return EXIT_SUCCESS;
    }
    if (argc == 3 && std::strcmp(argv[1], "follow") == 0)
        return Follow(argc, argv, argv[2]);
    std::fprintf(stderr, "usage: %s make-log PATH BYTES | follow LOG\n", argv[0]);
    return 2;
}
