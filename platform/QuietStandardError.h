#pragma once

// While it lives, what is written to the standard error goes nowhere: for a library that
// prints its own debugging lines where the program tells the user in its own words.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};
