/*
 * Writes out and clears the gathered text, then flushes the stream, and reports a failure of
 * either step.
 */
#include "results/Printer.h"

#include "platform/Console.h"

bool Printer::Flush() {
    const bool written = text_.empty() || WriteText(to_, text_);
    text_.clear();
    return std::fflush(to_) == 0 && !std::ferror(to_) && written;
}
