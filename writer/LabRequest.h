#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a caller may ask of the lab's writer, and all it is trusted with: the two names, the
// count, and a token the writer itself gave for this run's record (checked, never believed).
//
//     head SURNAME FIRSTNAME
//     score SURNAME FIRSTNAME COUNT [TOKEN]
struct LabRequest {
    enum class Step { Head, Score } step = Step::Head;
    std::string surname;
    std::string firstName;
    std::int32_t count = 0;
    std::string token;
};

// No value when the arguments are not one of the two requests, a name holds what a record
// cannot carry (nothing, a control byte such as CR, LF or 0E, DEL, or the byte 98 that has no
// character in the log's code page), or the count is not 0 to 10; problem then says which.
std::optional<LabRequest> ParseLabRequest(const std::vector<std::string>& args,
                                          std::string& problem);
