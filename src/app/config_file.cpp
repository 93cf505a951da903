#include "app/config_file.h"

#include <cstdint>

#include "core/shared_state.h"
#include "platform/files.h"

namespace {

constexpr size_t config_field_count = 4;
constexpr uint32_t config_size_limit = 4096;  // far more than four fields need

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// Steps past the separator that ended an item: a comma, or CR LF / LF.
void skip_separator(std::string_view text, size_t& at) {
    if (at >= text.size()) return;
    if (text[at] == ',') {
        ++at;
        return;
    }
    if (text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
}

std::string read_item(std::string_view text, size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::string item;
    if (at < text.size() && text[at] == '"') {
        ++at;
        while (at < text.size() && text[at] != '"' && !is_line_end(text[at])) item += text[at++];
        if (at < text.size() && text[at] == '"') ++at;
        // Anything between the closing quote and the separator is ignored.
        while (at < text.size() && text[at] != ',' && !is_line_end(text[at])) ++at;
    } else {
        while (at < text.size() && text[at] != ',' && !is_line_end(text[at])) item += text[at++];
        while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    skip_separator(text, at);
    return item;
}

}  // namespace

std::vector<std::string> read_text_items(std::string_view text, size_t count) {
    const size_t end_of_file = text.find('\x1a');
    if (end_of_file != std::string_view::npos) text = text.substr(0, end_of_file);
    std::vector<std::string> items;
    size_t at = 0;
    while (items.size() < count && at < text.size()) items.push_back(read_item(text, at));
    return items;
}

void read_configuration() {
    FileHandle handle;
    uint64_t size = 0;
    if (file_open_read("QUILLMOR.CFG", handle, size) != dos_ok) return;
    std::string text(size < config_size_limit ? size : config_size_limit, '\0');
    uint32_t got = 0;
    const int error = file_read(handle, reinterpret_cast<uint8_t*>(text.data()),
                                static_cast<uint32_t>(text.size()), got);
    file_close(handle);
    if (error != dos_ok) return;
    text.resize(got);

    const std::vector<std::string> items = read_text_items(text, config_field_count);
    std::string* const fields[config_field_count] = {&shared.printer_device, &shared.com_setting,
                                                     &shared.source_path, &shared.listing_path};
    for (size_t k = 0; k < items.size(); ++k) *fields[k] = items[k];
}
