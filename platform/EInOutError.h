#pragma once

#include <stdexcept>
#include <string>

// The failure of a text-file step: the numeric code the system reported for it, and the
// message the code table gives that code.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code);

    int ErrorCode() const noexcept { return code_; }

private:
    int code_;
};

// "File not found" for 2, ... and "I/O error N" for every code outside the table.
std::string InOutErrorMessage(int code);
