// The object stream as a memory image, and that image as Motorola S1/S9 or
// Intel HEX type 00/01 record text (for quillmor-asm). Records hold at most
// 16 data bytes, in address order; there is no S0 header. Lines end CR LF.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t image_size = 0x10000;
constexpr int record_data_limit = 16;

struct ObjectImage {
    uint8_t bytes[image_size];
    bool loaded[image_size];  // a data byte was placed at this address
};

// Replays the stream's records (later bytes win at the same address); stops
// at the end record. False when a record is cut short or an address passes
// 0xFFFF.
bool image_from_stream(const uint8_t* stream, uint32_t length, ObjectImage& image);
std::string s_records_from_image(const ObjectImage& image);
std::string intel_hex_from_image(const ObjectImage& image);
