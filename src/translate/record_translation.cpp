#include "translate/record_translation.h"

#include <cstdint>
#include <string>

#include "base/hex.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "core/text_store.h"
#include "formats/hex_records.h"
#include "formats/object_stream.h"
#include "platform/screen.h"

namespace {

// The largest record text: an address record and 255 data bytes, each
// possibly doubled by the 0x00 escape.
constexpr uint32_t record_capacity = object_address_record_size + object_data_byte_size * 255;

// The call's text and what it fills, the record being built, and where
// reading stands.
struct Translation {
    const TextStore* source;
    TextStore* listing;
    Products* products;
    TranslationResult result;
    TextPos read_position;
    uint8_t record[record_capacity];
    uint32_t record_length;
    bool cut_off;  // a record ran into the end of the text
    // The record's own check: the sum of its pairs, and whether one of them
    // held a character that is not a hexadecimal digit.
    uint8_t sum;
    bool bad_digit;
    uint32_t damaged_records;  // records that failed their check
};
Translation translation;

// The next character of the record, or '0' once the text has ended (the
// record is then marked cut off).
uint8_t read_char() {
    if (at_text_end(*translation.source, translation.read_position)) {
        translation.cut_off = true;
        return '0';
    }
    const uint8_t c = byte_at(*translation.source, translation.read_position);
    step_forward(translation.read_position);
    return c;
}

// A hexadecimal digit's value; any other character counts as 0 and marks
// the record as damaged.
uint8_t digit_value(uint8_t c) {
    const int value = hex_value(c);
    if (value >= 0) return static_cast<uint8_t>(value);
    translation.bad_digit = true;
    return 0;
}

uint8_t pair_value(uint8_t high, uint8_t low) {
    const uint8_t value = static_cast<uint8_t>(digit_value(high) << 4 | digit_value(low));
    translation.sum = static_cast<uint8_t>(translation.sum + value);
    return value;
}

uint8_t read_pair() {
    const uint8_t high = read_char();
    return pair_value(high, read_char());
}

void start_check() {
    translation.sum = 0;
    translation.bad_digit = false;
}

// The pairs the translation does not read (the checksum, the rest of an end
// record) are checked from a copy of the read position, so that where the
// next record is looked for does not move. A pair cut off by the end of the
// text counts as a bad digit.
uint8_t check_pair_ahead(TextPos& ahead) {
    uint8_t digits[2];
    for (uint8_t& digit : digits) {
        if (at_text_end(*translation.source, ahead)) {
            translation.bad_digit = true;
            return 0;
        }
        digit = byte_at(*translation.source, ahead);
        step_forward(ahead);
    }
    return pair_value(digits[0], digits[1]);
}

void check_pairs_ahead(uint32_t pairs) {
    TextPos ahead = translation.read_position;
    for (uint32_t k = 0; k < pairs; ++k) check_pair_ahead(ahead);
}

// Counts the record as damaged when a digit was bad or its sum is wrong.
void finish_check(bool sum_right) {
    if (translation.bad_digit || !sum_right) ++translation.damaged_records;
}

void start_record(uint8_t address_high, uint8_t address_low) {
    translation.record_length = put_object_address_record(
        translation.record, static_cast<uint16_t>(address_high << 8 | address_low));
}

void record_data_byte(uint8_t value) {
    translation.record_length +=
        put_object_data_byte(translation.record + translation.record_length, value);
}

void report_failure(const char* message) {
    show_failure(message);
    translation.result.ends_batch = true;
    translation.result.error_mark.error_flag = true;
    clear_products(*translation.listing, *translation.products);
}

void start_translation(const char* title, const TextStore& source, TextStore& listing,
                       Products& made) {
    show_command_title(title);
    show_in_progress();
    discard_products(listing, made);
    translation.source = &source;
    translation.listing = &listing;
    translation.products = &made;
    translation.result = TranslationResult{};
    translation.read_position = text_start();
    translation.cut_off = false;
    translation.damaged_records = 0;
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
    if (!object_append(*translation.products, translation.record, translation.record_length)) {
        report_failure(" OBJECT BUFFER FULL ");
        return RecordResult::failed;
    }
    const bool end_reached =
        skip_lines_forward(*translation.source, translation.read_position, 1).end_reached;
    return end_reached ? RecordResult::finished : RecordResult::more;
}

RecordResult append_end_record() {
    uint8_t end[object_end_record_size];
    if (!object_append(*translation.products, end, put_object_end_record(end))) {
        report_failure(" OBJECT BUFFER FULL ");
        return RecordResult::failed;
    }
    return RecordResult::finished;
}

RecordResult read_s_record() {
    translation.result.error_mark.error_line_position = translation.read_position;
    if (read_char() != 'S' || translation.cut_off) return RecordResult::failed;
    const uint8_t kind = read_char();
    start_check();
    // An S-record's pairs from the count to the checksum add up to 0xFF; its
    // count covers the address, the data and the checksum, at least 3 bytes.
    if (kind == '9' && !translation.cut_off) {
        TextPos ahead = translation.read_position;
        const uint8_t count = check_pair_ahead(ahead);
        for (int k = 0; k < count; ++k) check_pair_ahead(ahead);
        finish_check(count >= 3 && s_record_sum_right(translation.sum));
        return append_end_record();
    }
    if (kind != '1' || translation.cut_off) return RecordResult::failed;
    const uint8_t count = read_pair();
    const uint8_t high = read_pair();
    start_record(high, read_pair());
    for (int k = 3; k < count; ++k) record_data_byte(read_pair());
    check_pairs_ahead(1);
    finish_check(count >= 3 && s_record_sum_right(translation.sum));
    return finish_data_record();
}

RecordResult read_intel_record() {
    translation.result.error_mark.error_line_position = translation.read_position;
    if (read_char() != ':' || translation.cut_off) return RecordResult::failed;
    start_check();
    const uint8_t count = read_pair();
    const uint8_t high = read_pair();
    start_record(high, read_pair());
    const uint8_t type = read_pair();
    if (translation.cut_off || type > 1) return RecordResult::failed;
    // An Intel HEX record's pairs, checksum included, add up to 0.
    if (type == 1) {
        check_pairs_ahead(uint32_t{count} + 1);
        finish_check(intel_hex_sum_right(translation.sum));
        return append_end_record();
    }
    for (int k = 0; k < count; ++k) record_data_byte(read_pair());
    check_pairs_ahead(1);
    finish_check(intel_hex_sum_right(translation.sum));
    return finish_data_record();
}

// The stream stays as translated, but a damaged file is never sent on
// unattended: the warning beeps and ends a batch run.
void warn_of_damaged_records() {
    show_failure(" WARNING: " + std::to_string(translation.damaged_records) +
                 " BAD RECORD(S) (CHECKSUM OR DIGIT)");
    translation.result.ends_batch = true;
}

TranslationResult run_translation(const char* title, RecordResult (*read_record)(),
                                  const TextStore& source, TextStore& listing, Products& made) {
    start_translation(title, source, listing, made);
    for (;;) {
        const RecordResult result = read_record();
        if (result == RecordResult::more) continue;
        if (result == RecordResult::finished) {
            show_result(" TRANSLATION OK");
            if (translation.damaged_records > 0) warn_of_damaged_records();
        } else if (!translation.result.error_mark.error_flag) {
            report_format_error();
        }
        return translation.result;
    }
}

}  // namespace

void report_format_error() {
    report_failure(" FORMAT ERROR ");
}

TranslationResult translate_records(RecordFormat format, const TextStore& source,
                                    TextStore& listing, Products& made) {
    if (format == RecordFormat::s_records) {
        return run_translation("S1-S9 TRANSLATION", read_s_record, source, listing, made);
    }
    return run_translation("INTEL HEX TRANSLATION", read_intel_record, source, listing, made);
}

namespace {

// The translation of the run's source into its products: the mark kept for
// the editor, and a batch run stopped where the translation says so.
void translation_command(RecordFormat format) {
    const TranslationResult result =
        translate_records(format, source_buffer, listing_buffer, products);
    products.error_mark = result.error_mark;
    if (result.ends_batch) shared.batch_mode = false;
}

}  // namespace

void translate_s_records() {
    translation_command(RecordFormat::s_records);
}

void translate_intel_hex() {
    translation_command(RecordFormat::intel_hex);
}
