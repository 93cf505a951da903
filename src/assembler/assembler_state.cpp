#include "assembler/assembler_state.h"

AssemblerState assembler;

void clear_line_texts() {
    assembler.line_label.length = 0;
    assembler.line_mnemonic.length = 0;
    assembler.line_code_count = 0;
    assembler.line_record_length = 0;
}
