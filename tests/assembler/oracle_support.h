// Running the independent tools the tests compare against: sdas6808 and
// sdld6808 (package sdcc) and srec_cat (package srecord), in a scratch
// directory of their own.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Byte per address.
using MemoryImage = std::map<uint32_t, uint8_t>;

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

  private:
    std::string path_;
};

struct ToolRun {
    int status;          // exit status, -1 when it could not run
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs `command` (a shell command line) with its outputs captured in `dir`.
ToolRun run_tool(const ScratchDir& dir, const std::string& command);

// Empty when the tool was found at configure time; else the reason.
std::string missing_oracle_tools();

// Assembles `source` (sdas6808 syntax) and links it to Intel HEX. `assembled`
// is the assembler's run (status and messages); the image is read from the
// linked file, empty when the assembler failed.
struct OracleResult {
    ToolRun assembled;
    MemoryImage image;
};
OracleResult sdas6808_assemble(const ScratchDir& dir, const std::string& source);

// Parses Intel HEX type 00 records into an image; false on a malformed line.
bool parse_intel_hex(const std::string& text, MemoryImage& image);
// Quotes a path for the shell.
std::string shell_quote(const std::string& text);

extern const char* const sdas6808_path;
extern const char* const sdld6808_path;
extern const char* const srec_cat_path;
extern const char* const quillmor_asm_path;
