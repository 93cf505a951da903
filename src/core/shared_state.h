// The program-wide state that every command reads and writes through the one
// record `shared`. A new run starts from a fresh record (run_records.h), and
// so does every test session. The text stores live in core/text_store.h, the
// assembler's products in core/products.h.
#pragma once

#include <string>

#include "base/version.h"

// The version the title line and INFO show.
constexpr const char* product_version = quillmor_version;

// Configuration defaults, used when QUILLMOR.CFG is missing or ends early.
constexpr const char* default_printer_device = "LPT1";
constexpr const char* default_com_setting = "COM1:9600";
constexpr const char* default_source_path = "A:\\";
constexpr const char* default_listing_path = "A:\\";

struct SharedState {
    std::string current_file_name;                        // e.g. TEST.SRC; empty when none is named
    std::string source_path = default_source_path;        // prefix of every source-side file name
    std::string listing_path = default_listing_path;      // prefix of SAVE ASM's file name
    std::string printer_device = default_printer_device;  // e.g. LPT1
    std::string com_setting = default_com_setting;        // e.g. COM1:9600
    bool batch_mode = false;            // menus take their keys from the batch sequences
    char batch_translation_kind = 'S';  // 'S' or 'I'
    std::string batch_file_name;        // the name a batch run's LOAD takes, upper case
    int cursor_start_line = 6;          // the cursor shape found at start-up
    int cursor_end_line = 7;
};

extern SharedState shared;
