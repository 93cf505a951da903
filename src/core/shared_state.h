// The program-wide state that every command reads and writes by name.
// The text stores live in core/text_store.h, the assembler's products in
// core/products.h.
#pragma once

#include <string>

#include "base/version.h"

extern std::string current_file_name;  // e.g. TEST.SRC; empty when none is named
extern std::string source_path;        // prefix of every source-side file name
extern std::string listing_path;       // prefix of SAVE ASM's file name
extern std::string printer_device;     // e.g. LPT1
extern std::string com_setting;        // e.g. COM1:9600
extern bool batch_mode;                // menus take their keys from the batch sequences
extern char batch_translation_kind;    // 'S' or 'I'
extern std::string batch_file_name;    // the name a batch run's LOAD takes, upper case
extern int cursor_start_line;          // the cursor shape found at start-up
extern int cursor_end_line;

// The version the title line and INFO show.
constexpr const char* product_version = quillmor_version;

// Configuration defaults, used when QUILLMOR.CFG is missing or ends early.
constexpr const char* default_printer_device = "LPT1";
constexpr const char* default_com_setting = "COM1:9600";
constexpr const char* default_source_path = "A:\\";
constexpr const char* default_listing_path = "A:\\";
