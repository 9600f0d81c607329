/*
 * Checks a writer's argument list against the two request forms and fills a LabRequest, or puts
 * the reason in problem and returns no value. Both names must be non-empty with every byte passing
 * Carried. The count must be one or two decimal digits, with no leading zero, and at most 10. The
 * token is kept as given, unchecked.
 */
#include "writer/LabRequest.h"

#include <algorithm>

namespace {

// The entry boxes let through only what Windows-1251 encodes and is no control character.
bool Carried(unsigned char byte) {
    // Bytes below 0x20 (tab, CR, LF), DEL 0x7f and 0x98 fail; every other byte, including those
    // above 0x7f, passes.
    return byte >= 0x20 && byte != 0x7f && byte != 0x98;
}

bool FitName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return Carried(static_cast<unsigned char>(c));
    });
}

std::optional<std::int32_t> Count(const std::string& text) {
    // "7" and "10" pass; "", "07", "100", "-1" and "11" fail, and stoi only ever sees one or two
    // digits.
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        (text.size() == 2 && text[0] == '0'))
        return std::nullopt;
    const int value = std::stoi(text);
    if (value > 10)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<LabRequest> ParseLabRequest(const std::vector<std::string>& args,
                                          std::string& problem) {
    LabRequest request;
    const bool head = args.size() == 3 && args[0] == "head";
    const bool score = (args.size() == 4 || args.size() == 5) && args[0] == "score";
    if (!head && !score) {
        problem = "usage: head SURNAME FIRSTNAME | score SURNAME FIRSTNAME COUNT [TOKEN]";
        return std::nullopt;
    }
    request.step = head ? LabRequest::Step::Head : LabRequest::Step::Score;
    request.surname = args[1];
    request.firstName = args[2];
    if (!FitName(request.surname) || !FitName(request.firstName)) {
        problem = "a name is empty or holds a byte the log cannot carry";
        return std::nullopt;
    }
    if (score) {
        const auto count = Count(args[3]);
        if (!count) {
            problem = "the count is not one of 0 to 10";
            return std::nullopt;
        }
        request.count = *count;
        // Without a fifth argument the token stays empty.
        if (args.size() == 5)
            request.token = args[4];
    }
    return request;
}
