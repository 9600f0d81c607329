#pragma once

#include <QValidator>

#include <string>

// The log carries names byte for byte in Windows-1251. A name box accepts only what survives
// that: characters the code page has, and no control characters, which would break a record
// (CR LF) or cut the log (byte 0E). So what a box shows is what the log receives.
bool FitsTheLog(const QString& text);

// The bytes of a text for which FitsTheLog holds.
std::string ToLogBytes(const QString& text);

// Refuses an edit, typed or pasted, that would put anything else into the box: the box then
// stays as it was rather than changing the text behind the participant's back.
class LogTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
