#include "core/shared_state.h"

std::string current_file_name;
std::string source_path = default_source_path;
std::string listing_path = default_listing_path;
std::string printer_device = default_printer_device;
std::string com_setting = default_com_setting;
bool batch_mode = false;
char batch_translation_kind = 'S';
std::string batch_file_name;
int cursor_start_line = 6;
int cursor_end_line = 7;
