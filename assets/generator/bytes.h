#pragma once

#include <QByteArray>

#include <cstdint>

// Windows bitmap and icon headers are little-endian whatever the host is.
inline void putU16(QByteArray &out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

inline void putU32(QByteArray &out, std::uint32_t v) {
    putU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    putU16(out, static_cast<std::uint16_t>(v >> 16));
}
