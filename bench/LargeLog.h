#pragma once

#include <cstddef>
#include <string>

// A log of a large school's worth of participants, the same bytes on every run: a record per
// participant, a head, then up to three finishes that never fall; names in Windows-1251.
std::string MakeLog(std::size_t size);
