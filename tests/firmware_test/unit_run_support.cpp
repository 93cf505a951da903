// Images, command lines and a reader of value change dumps for the tests.
#include "unit_run_support.h"

#include <sstream>

namespace unit_test {

std::string hex_byte(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

std::string s1(uint16_t address, const std::vector<uint8_t>& data) {
    unsigned sum = static_cast<unsigned>(data.size() + 3) + (address >> 8) + (address & 0xFF);
    std::string record = "S1" + hex_byte(static_cast<unsigned>(data.size() + 3)) +
                         hex_byte(address >> 8) + hex_byte(address & 0xFF);
    for (uint8_t byte : data) {
        record += hex_byte(byte);
        sum += byte;
    }
    return record + hex_byte(~sum & 0xFF) + "\r\n";
}

std::string image_at_100(const std::vector<uint8_t>& code,
                         std::initializer_list<std::pair<uint16_t, std::vector<uint8_t>>> more) {
    std::string text = s1(0x100, code);
    for (const auto& block : more) text += s1(block.first, block.second);
    return text + s1(0x7FE, {0x01, 0x00}) + "S9030000FC\r\n";
}

std::string UnitRun::file(const std::string& name, const std::string& contents) {
    const std::string path = folder + "/" + name;
    write_file(path, contents);
    return path;
}

Outcome UnitRun::unit(const std::string& arguments) {
    const int status = run_command(quoted(QUILLMOR_UNIT_COMMAND) + " " + arguments + " >" +
                                   quoted(folder + "/out") + " 2>" + quoted(folder + "/err"));
    return {status, read_file(folder + "/out"), read_file(folder + "/err")};
}

std::string UnitRun::report_of(const Outcome& outcome) {
    std::istringstream lines(outcome.out);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.rfind("PC=", 0) == 0) last = line;
    }
    return last;
}

VcdRead read_vcd(const std::string& text) {
    VcdRead read;
    std::map<std::string, std::string> names;  // identifier -> name
    std::istringstream words(text);
    std::string word;
    uint64_t time = 0;
    while (words >> word) {
        if (word == "$var") {
            std::string type, width, id, name;
            words >> type >> width >> id >> name;
            names[id] = name;
        } else if (word == "$timescale") {
            // "1 us" or "1us", on one line or more: read as "1us".
            std::string part;
            while (words >> part && part != "$end") read.timescale += part;
        } else if (word[0] == '#') {
            time = std::stoull(word.substr(1));
        } else if (word[0] == 'b') {
            std::string id;
            words >> id;
            read.signals[names[id]].push_back({time, word.substr(1)});
        } else if ((word[0] == '0' || word[0] == '1') && word.size() > 1) {
            read.signals[names[word.substr(1)]].push_back({time, word.substr(0, 1)});
        }
    }
    return read;
}

}  // namespace unit_test
