#pragma once

#include "platform/EInOutError.h"

#include <exception>
#include <functional>
#include <string>

// What a log operation came to: "ok", or the raised error's code and message, such as
// "2 File not found"; any other exception is named as unexpected.
inline std::string Outcome(const std::function<void()>& op) {
    try {
        op();
    } catch (const EInOutError& e) {
        return std::to_string(e.ErrorCode()) + " " + e.what();
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return "ok";
}
