/*
 * Writes out the held text, empties it, and reports any stream error.
 */
#include "results/Printer.h"

bool Printer::Flush() {
    if (!text_.empty())
        std::fwrite(text_.data(), 1, text_.size(), to_);
    text_.clear();
    return std::fflush(to_) == 0 && !std::ferror(to_);
}
