#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// SipHash-2-4, the keyed hash made for short inputs: whoever lacks the key cannot make a tag
// that it accepts.
using SipKey = std::array<std::uint8_t, 16>;

std::uint64_t SipHash(const SipKey& key, std::string_view data);
