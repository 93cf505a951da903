#include "disasm_support.h"

#include <fstream>
#include <sstream>

#include "assembler/assembler.h"
#include "assembler/object_records.h"
#include "core/products.h"
#include "core/text_store.h"
#include "disasm/round_trip.h"

std::string crlf_text(std::string_view lines) {
    std::string text;
    for (const char c : lines) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

AssembledImage assemble_to_image(const std::string& source) {
    AssembledImage result{false, {}, ""};
    write_text(source_buffer, text_start(), reinterpret_cast<const uint8_t*>(source.data()),
               static_cast<uint32_t>(source.size()));
    set_text_length(source_buffer, static_cast<uint32_t>(source.size()));
    const AssemblyResult run =
        assemble_source(source_buffer, "TEST.SRC", listing_buffer, products, nullptr);
    if (run.error_mark.error_flag) {
        for (int k = 0; k < run.transcript.line_count; ++k) {
            result.error += run.transcript.lines[k] + "\n";
        }
        return result;
    }
    static ObjectImage object;
    image_from_stream(products.object_buffer, products.object_length, object);
    for (uint32_t a = 0; a < image_size; ++a) {
        if (!object.loaded[a]) continue;
        if (a >= chip_address_count) {
            result.error = "byte above 7FF";
            return result;
        }
        result.image.bytes[a] = object.bytes[a];
        result.image.present[a] = true;
    }
    result.ok = true;
    return result;
}

MemoryImage image_of(const std::vector<Placed>& pieces) {
    MemoryImage image;
    for (const Placed& piece : pieces) {
        for (size_t k = 0; k < piece.bytes.size(); ++k) {
            image.bytes[piece.address + k] = piece.bytes[k];
            image.present[piece.address + k] = true;
        }
    }
    return image;
}

Trip disassemble_and_check(const MemoryImage& image, const DisassemblyOptions& options) {
    Trip trip{disassemble(image, options), false, "", 0};
    if (!trip.result.ok) return trip;
    const RoundTripResult check = check_round_trip(trip.result.source, trip.result.image);
    trip.checked = check.ok;
    trip.check_message = check.message;
    trip.object_length = check.object_length;
    return trip;
}

std::set<uint16_t> instruction_line_addresses(const std::string& source) {
    static const std::set<std::string> directives = {"END", "PGE", "RMB", "ORG",
                                                     "FCB", "FDB", "FCC", "EQU"};
    std::set<uint16_t> addresses;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '*') continue;
        std::istringstream words(line);
        std::string first;
        std::string mnemonic;
        words >> first;
        mnemonic = line[0] == ' ' ? first : (words >> mnemonic, mnemonic);
        if (directives.count(mnemonic) != 0) continue;
        // The comment's first word is the line's address.
        const size_t end = line.find_last_not_of("\r");
        std::string rest = line.substr(0, end + 1);
        std::string word;
        std::string address;
        std::istringstream all(rest);
        std::vector<std::string> fields;
        while (all >> word) fields.push_back(word);
        for (const std::string& field : fields) {
            if (field.size() == 4 && field.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
                address = field;
            }
        }
        if (!address.empty()) addresses.insert(static_cast<uint16_t>(std::stoul(address, nullptr, 16)));
    }
    return addresses;
}

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
