#include "ui/text/LogText.h"

#include "log/Windows1251.h"

#include <optional>

namespace {

bool HasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// The project's own table rather than Qt's codecs: Qt built without ICU (as for Windows) has
// no Windows-1251 encoder. No value when a character has no byte in the code page.
std::optional<std::string> Windows1251Bytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Code points, so a character outside the Basic Multilingual Plane is one refusal, and a
    // lone surrogate (read as U+FFFD) has no byte either.
    for (const char32_t c : text.toUcs4()) {
        const std::optional<char> byte = Windows1251Byte(c);
        if (!byte)
            return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

} // namespace

bool FitsTheLog(const QString& text) {
    return !HasControlCharacter(text) && Windows1251Bytes(text).has_value();
}

std::string ToLogBytes(const QString& text) {
    return Windows1251Bytes(text).value_or(std::string());
}

QValidator::State LogTextValidator::validate(QString& input, int&) const {
    return FitsTheLog(input) ? Acceptable : Invalid;
}
