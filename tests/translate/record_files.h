// Helpers of the translation tests that read record files made by tools:
// the memory an object stream describes, a whole file, and a translation of
// a text put in the source store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

using MemoryImage = std::map<uint32_t, uint8_t>;

// Replays an object stream into memory; later bytes win.
MemoryImage image_of_stream(const uint8_t* stream, size_t length);
std::string read_whole(const std::string& path);
// Puts `text` into the source store and runs the translation on it.
void translate_text(const std::string& text, void (*translate)());
