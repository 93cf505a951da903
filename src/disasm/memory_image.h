// The bytes a disassembly starts from: the MC68705P3's 2 KB address space,
// each address holding a byte of the image or none (not in the records).
// A raw dump holds every address; its 00 bytes are unprogrammed, as the
// unit's clear leaves its memory: the unit reads 00 there, so they count as
// bytes where the code reads or runs them, and are left out elsewhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr uint16_t chip_address_count = 0x800;  // addresses 000-7FF

struct MemoryImage {
    std::array<uint8_t, chip_address_count> bytes{};
    std::array<bool, chip_address_count> present{};
    std::array<bool, chip_address_count> unprogrammed{};  // a 00 byte that may be left out
};

inline size_t present_byte_count(const MemoryImage& image) {
    size_t count = 0;
    for (const bool present : image.present) count += present;
    return count;
}
