// The written form of an instruction, a field at a time.
#include "formats/instruction_text.h"

#include <cstring>

#include "base/hex.h"

namespace {

char* put_pair(char* out, uint8_t value) {
    out[0] = hex_digit(value >> 4u);
    out[1] = hex_digit(value);
    return out + 2;
}

// "$hh" or "$hhhh".
char* put_byte_value(char* out, uint8_t value) {
    *out++ = '$';
    return put_pair(out, value);
}
char* put_word_value(char* out, uint16_t value) {
    *out++ = '$';
    return put_pair(put_pair(out, static_cast<uint8_t>(value >> 8)), static_cast<uint8_t>(value));
}

// The caller's name for an address, at most address_name_capacity
// characters of it, or the number in `digits` (2 or 4) hex digits.
char* put_address(char* out, uint16_t address, AddressRole role, int digits,
                  const AddressNames& names) {
    const char* name = names.name_of ? names.name_of(names.context, address, role) : nullptr;
    if (name == nullptr) {
        return digits == 2 ? put_byte_value(out, static_cast<uint8_t>(address))
                           : put_word_value(out, address);
    }
    for (size_t k = 0; k < address_name_capacity && name[k] != '\0'; ++k) *out++ = name[k];
    return out;
}

char* put_index_suffix(char* out) {
    out[0] = ',';
    out[1] = 'X';
    return out + 2;
}

char* put_text(char* out, const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

uint16_t branch_target(uint16_t pc, uint8_t length, uint8_t displacement, uint16_t mask) {
    return static_cast<uint16_t>((pc + length + static_cast<int8_t>(displacement)) & mask);
}

size_t format_instruction(const uint8_t* bytes, uint16_t pc, const InstructionTextOptions& options,
                          char* out) {
    const OpcodeForm& opcode = opcode_forms[bytes[0]];
    const AddressNames& names = options.names;
    char* at = out;
    if (opcode.form == mc6805::AddressingMode::none) {
        at = put_byte_value(put_text(at, "FCB "), bytes[0]);
        return static_cast<size_t>(at - out);
    }
    at = put_text(at, mc6805::row_of(opcode.mnemonic).name);
    if (opcode.form != mc6805::AddressingMode::inherent) *at++ = ' ';
    const auto word = static_cast<uint16_t>(opcode.length == 3 ? bytes[1] << 8 | bytes[2] : 0);
    // JMP and JSR go where their operand points; the others read or write it.
    const bool jumps =
        opcode.mnemonic == mc6805::Mnemonic::JMP || opcode.mnemonic == mc6805::Mnemonic::JSR;
    const AddressRole reach = jumps ? AddressRole::target : AddressRole::memory;
    switch (opcode.form) {
        case mc6805::AddressingMode::immediate:
            *at++ = '#';
            at = put_byte_value(at, bytes[1]);
            break;
        case mc6805::AddressingMode::direct:
            *at++ = '<';
            at = put_address(at, bytes[1], reach, 2, names);
            break;
        case mc6805::AddressingMode::extended:
            at = put_address(at, word, reach, 4, names);
            break;
        case mc6805::AddressingMode::indexed16:
            at = put_index_suffix(put_address(at, word, AddressRole::offset, 4, names));
            break;
        case mc6805::AddressingMode::indexed8:
            *at++ = '<';
            at = put_index_suffix(put_address(at, bytes[1], AddressRole::offset, 2, names));
            break;
        case mc6805::AddressingMode::indexed0:
            at = put_index_suffix(at);
            break;
        case mc6805::AddressingMode::relative:
            at = put_address(at, branch_target(pc, 2, bytes[1], options.target_mask),
                             AddressRole::target, 4, names);
            break;
        case mc6805::AddressingMode::bit_set_clear:
        case mc6805::AddressingMode::bit_test_branch:
            *at++ = static_cast<char>('0' + opcode.bit);
            *at++ = ',';
            at = put_address(at, bytes[1], AddressRole::memory, 2, names);
            if (opcode.form == mc6805::AddressingMode::bit_test_branch) {
                *at++ = ',';
                at = put_address(at, branch_target(pc, 3, bytes[2], options.target_mask),
                                 AddressRole::target, 4, names);
            }
            break;
        case mc6805::AddressingMode::inherent:
        case mc6805::AddressingMode::none:
            break;
    }
    return static_cast<size_t>(at - out);
}
