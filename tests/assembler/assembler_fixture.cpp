#include "assembler_fixture.h"

#include "assembler/assemble_command.h"
#include "assembler/assembler_output.h"
#include "assembler/assembler_state.h"
#include "assembler/object_records.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "platform/screen.h"
#include "platform/sound.h"

std::string crlf(std::string_view lines) {
    std::string text;
    for (char c : lines) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

void load_source(std::string_view text) {
    for (uint32_t i = 0; i < text.size(); ++i) {
        *byte_ptr(source_buffer, pos_from_index(i)) = static_cast<uint8_t>(text[i]);
    }
    set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
}

AssemblyRun assemble_text(std::string_view text) {
    load_source(text);
    screen_reset();
    sound_clear_record();
    shared = SharedState{};
    shared.current_file_name = "TEST.SRC";
    const AssemblyResult result =
        assemble_on_screen(source_buffer, shared.current_file_name, listing_buffer, products);
    products.error_mark = result.error_mark;
    AssemblyRun run{!result.error_mark.error_flag, -1, 0, {}, {}, result.symbol_table};
    for (int i = 0; i < result.transcript.line_count; ++i) {
        run.lines.push_back(result.transcript.lines[i]);
    }
    if (result.error_mark.error_flag) {
        run.error_code = result.error_code;
        run.error_pass = static_cast<int>(run.lines.size()) - 2;
        run.diagnostic_line = run.lines[run.lines.size() - 2].substr(1);
    }
    return run;
}

std::string listing_text() {
    std::string text;
    for (uint32_t i = 0; i < listing_buffer.length; ++i) {
        text += static_cast<char>(byte_at(listing_buffer, pos_from_index(i)));
    }
    return text;
}

std::string object_stream() {
    return std::string(reinterpret_cast<const char*>(products.object_buffer),
                       products.object_length);
}

std::vector<uint8_t> object_data() {
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < products.object_length; ++i) {
        uint8_t value = products.object_buffer[i];
        if (value == 0x00) {
            uint8_t kind = products.object_buffer[++i];
            if (kind == 0x01) i += 2;
            if (kind != 0x00) continue;
        }
        data.push_back(value);
    }
    return data;
}

std::string hex_bytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += "0123456789ABCDEF"[b >> 4];
        text += "0123456789ABCDEF"[b & 0xF];
    }
    return text;
}
