#include "oracle_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

const char* const sdas6808_path = QUILLMOR_SDAS6808;
const char* const sdld6808_path = QUILLMOR_SDLD6808;
const char* const srec_cat_path = QUILLMOR_SREC_CAT;
const char* const quillmor_asm_path = QUILLMOR_ASM;

namespace {

bool found(const char* path) {
    std::string text = path;
    return !text.empty() && text.find("NOTFOUND") == std::string::npos;
}

}  // namespace

ScratchDir::ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmor-asm-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ScratchDir::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

ToolRun run_tool(const ScratchDir& dir, const std::string& command) {
    std::string out = dir.path("tool.out");
    std::string err = dir.path("tool.err");
    std::string line = "cd " + shell_quote(dir.path("")) + " && " + command + " >" +
                       shell_quote(out) + " 2>" + shell_quote(err) + " </dev/null";
    int raw = std::system(line.c_str());
    ToolRun run{-1, dir.read("tool.out"), dir.read("tool.err")};
    if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}

std::string missing_oracle_tools() {
    std::string missing;
    if (!found(sdas6808_path)) missing += " sdas6808 and sdld6808 (package sdcc)";
    if (!found(srec_cat_path)) missing += " srec_cat (package srecord)";
    return missing.empty() ? missing : "not installed:" + missing;
}

bool parse_intel_hex(const std::string& text, MemoryImage& image) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] != ':' || line.size() < 11) return false;
        auto byte_at = [&](size_t index) {
            return static_cast<uint8_t>(std::stoul(line.substr(1 + 2 * index, 2), nullptr, 16));
        };
        uint8_t count = byte_at(0);
        uint32_t address = static_cast<uint32_t>(byte_at(1)) << 8 | byte_at(2);
        uint8_t type = byte_at(3);
        if (type == 0x01) return true;
        if (type != 0x00) continue;
        if (line.size() < 11 + 2u * count) return false;
        for (uint8_t i = 0; i < count; ++i) image[address + i] = byte_at(4 + i);
    }
    return true;
}

OracleResult sdas6808_assemble(const ScratchDir& dir, const std::string& source) {
    dir.write("oracle.s", source);
    OracleResult result;
    result.assembled = run_tool(dir, shell_quote(sdas6808_path) + " -o oracle.s");
    if (result.assembled.status != 0) return result;
    ToolRun linked = run_tool(dir, shell_quote(sdld6808_path) + " -i oracle.ihx oracle.rel");
    if (linked.status == 0) parse_intel_hex(dir.read("oracle.ihx"), result.image);
    return result;
}
