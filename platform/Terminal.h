#pragma once

#include <cstddef>
#include <optional>

// How many characters a line of the standard output may take: the width of the terminal it
// goes to; none when it goes to a file or a pipe.
std::optional<std::size_t> StandardOutputColumns();
