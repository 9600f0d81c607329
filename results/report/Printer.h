#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Text for a stream gathered into large writes, so that a report of millions of rows costs a
// write per 64 KiB rather than a call per cell.
class Printer {
public:
    explicit Printer(std::FILE* to) : to_(to) {}
    ~Printer() { Flush(); }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Append to it, then call Written.
    std::string& Text() { return text_; }
    void Written() {
        if (text_.size() >= Block)
            Flush();
    }
    void Print(std::string_view text) {
        text_ += text;
        Written();
    }
    // False when the stream failed at some point.
    bool Flush();

private:
    static constexpr std::size_t Block = 64 * 1024;
    std::FILE* to_;
    std::string text_;
};
