#include "translate/record_translation.h"

#include <cstdint>

#include "core/products.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "core/text_store.h"
#include "platform/screen.h"

namespace {

// The largest record text: an address record and 255 data bytes, each
// possibly doubled by the 0x00 escape.
constexpr uint32_t record_capacity = 4 + 2 * 255;

// The record being built, and where reading stands.
struct Translation {
    TextPos read_position;
    uint8_t record[record_capacity];
    uint32_t record_length;
    bool cut_off;  // a record ran into the end of the text
};
Translation translation;

// The next character of the record, or '0' once the text has ended (the
// record is then marked cut off).
uint8_t read_char() {
    if (at_text_end(source_buffer, translation.read_position)) {
        translation.cut_off = true;
        return '0';
    }
    const uint8_t c = byte_at(source_buffer, translation.read_position);
    step_forward(translation.read_position);
    return c;
}

// A hexadecimal digit's value; any other character counts as 0.
uint8_t digit_value(uint8_t c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    return 0;
}

uint8_t read_pair() {
    const uint8_t high = digit_value(read_char());
    return static_cast<uint8_t>(high << 4 | digit_value(read_char()));
}

void start_record(uint8_t address_high, uint8_t address_low) {
    translation.record[0] = object_escape;
    translation.record[1] = object_address_record;
    translation.record[2] = address_high;
    translation.record[3] = address_low;
    translation.record_length = 4;
}

void record_data_byte(uint8_t value) {
    translation.record[translation.record_length++] = value;
    if (value == object_escape) translation.record[translation.record_length++] = object_escape;
}

void report_failure(const char* message) {
    error_beep();
    console_column(1);
    console_print(message);
    console_end_row();
    batch_mode = false;
    error_flag = true;
    clear_products();
}

void start_translation(const char* title) {
    show_command_title(title);
    show_in_progress();
    discard_products();
    translation.read_position = text_start();
    translation.cut_off = false;
}

// What a record's reading ended with.
enum class RecordResult { more, finished, failed };

// Appends the record built; a record cut off by the end of the text or one
// that does not fit is refused. Then moves to the next line.
RecordResult finish_data_record() {
    if (translation.cut_off) {
        report_format_error();
        return RecordResult::failed;
    }
    if (!object_append(translation.record, translation.record_length)) {
        report_failure(" OBJECT BUFFER FULL ");
        return RecordResult::failed;
    }
    uint32_t count = 1;
    skip_lines_forward(translation.read_position, count, source_buffer);
    return end_reached ? RecordResult::finished : RecordResult::more;
}

RecordResult append_end_record() {
    const uint8_t end[] = {object_escape, object_end_record};
    if (!object_append(end, sizeof end)) {
        report_failure(" OBJECT BUFFER FULL ");
        return RecordResult::failed;
    }
    return RecordResult::finished;
}

RecordResult read_s_record() {
    error_line_position = translation.read_position;
    if (read_char() != 'S' || translation.cut_off) return RecordResult::failed;
    const uint8_t kind = read_char();
    if (kind == '9' && !translation.cut_off) return append_end_record();
    if (kind != '1' || translation.cut_off) return RecordResult::failed;
    const uint8_t count = read_pair();
    const uint8_t high = read_pair();
    start_record(high, read_pair());
    for (int k = 3; k < count; ++k) record_data_byte(read_pair());
    return finish_data_record();
}

RecordResult read_intel_record() {
    error_line_position = translation.read_position;
    if (read_char() != ':' || translation.cut_off) return RecordResult::failed;
    const uint8_t count = read_pair();
    const uint8_t high = read_pair();
    start_record(high, read_pair());
    const uint8_t type = read_pair();
    if (translation.cut_off || type > 1) return RecordResult::failed;
    if (type == 1) return append_end_record();
    for (int k = 0; k < count; ++k) record_data_byte(read_pair());
    return finish_data_record();
}

void run_translation(const char* title, RecordResult (*read_record)()) {
    start_translation(title);
    for (;;) {
        const RecordResult result = read_record();
        if (result == RecordResult::more) continue;
        if (result == RecordResult::finished) {
            console_column(1);
            console_print(" TRANSLATION OK");
            console_end_row();
        } else if (!error_flag) {
            report_format_error();
        }
        return;
    }
}

}  // namespace

void report_format_error() {
    report_failure(" FORMAT ERROR ");
}

void translate_s_records() {
    run_translation("S1-S9 TRANSLATION", read_s_record);
}

void translate_intel_hex() {
    run_translation("INTEL HEX TRANSLATION", read_intel_record);
}
