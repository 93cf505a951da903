#include "record_files.h"

#include <fstream>
#include <sstream>

#include "core/text_store.h"

MemoryImage image_of_stream(const uint8_t* stream, size_t length) {
    MemoryImage image;
    uint32_t address = 0;
    for (size_t k = 0; k < length; ++k) {
        if (stream[k] != 0) {
            image[address++] = stream[k];
            continue;
        }
        if (k + 1 >= length) break;
        const uint8_t kind = stream[++k];
        if (kind == 0x00) {
            image[address++] = 0;
        } else if (kind == 0x01 && k + 2 < length) {
            address = static_cast<uint32_t>(stream[k + 1]) << 8 | stream[k + 2];
            k += 2;
        } else {
            break;  // 0x00 0xFF: the end
        }
    }
    return image;
}

std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void translate_text(const std::string& text, void (*translate)()) {
    set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
    write_text(source_buffer, text_start(), reinterpret_cast<const uint8_t*>(text.data()),
               static_cast<uint32_t>(text.size()));
    translate();
}
