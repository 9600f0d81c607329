/*
 * Checks whether text can be written to the log in windows-1251 and converts it; text passes only
 * without control characters and with each character encoded as exactly one byte, and the
 * validator rejects anything else outright.
 */
#include "ui/LogText.h"

#include <QStringEncoder>

namespace {

QStringEncoder Windows1251() {
    return QStringEncoder("windows-1251");
}

bool HasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        // Other_Control is the Cc category, so tab and newline are rejected too.
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

bool FitsTheLog(const QString& text) {
    if (HasControlCharacter(text))
        return false;
    QStringEncoder encoder = Windows1251();
    const QByteArray bytes = encoder.encode(text);
    // One byte for every character: nothing dropped, nothing turned into '?'.
    return encoder.isValid() && !encoder.hasError() && bytes.size() == text.size();
}

std::string ToLogBytes(const QString& text) {
    QStringEncoder encoder = Windows1251();
    const QByteArray bytes = encoder.encode(text);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QValidator::State LogTextValidator::validate(QString& input, int&) const {
    return FitsTheLog(input) ? Acceptable : Invalid;
}
