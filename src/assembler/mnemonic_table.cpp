#include "assembler/mnemonic_table.h"

int find_mnemonic(const MnemonicText& mnemonic) {
    std::string_view written(mnemonic.text, mnemonic.length);
    for (int i = 0; mnemonic_table[i] != "F"; ++i) {
        if (mnemonic_table[i] == written) return i + 1;
    }
    return 0;
}
