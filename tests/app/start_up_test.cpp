#include <gtest/gtest.h>

#include <filesystem>

#include "app/config_file.h"
#include "core/shared_state.h"
#include "platform/screen.h"
#include "session.h"

namespace {

struct ConfigCase {
    const char* name;
    const char* file;  // nullptr: no QUILLMOR.CFG
    const char* printer;
    const char* com;
    const char* source;
    const char* listing;
};

TEST(Configuration, FieldsAndDefaults) {
    const ConfigCase cases[] = {
        {"no file", nullptr, "LPT1", "COM1:9600", "A:\\", "A:\\"},
        {"one field a line", "LPT2\r\nCOM2:1200\r\nC:\\SRC\\\r\nC:\\ASM\\\r\n", "LPT2", "COM2:1200",
         "C:\\SRC\\", "C:\\ASM\\"},
        {"commas and blanks", "  LPT3,  COM2:4800 ,B:\\,C:\\\r\n", "LPT3", "COM2:4800", "B:\\",
         "C:\\"},
        {"quoted field holds a comma", "\"LPT1\",COM1:9600,\"A:\\X,Y\\\",A:\\", "LPT1", "COM1:9600",
         "A:\\X,Y\\", "A:\\"},
        {"ends early: defaults", "LPT2\r\nCOM2:2400\r\n", "LPT2", "COM2:2400", "A:\\", "A:\\"},
        {"bare LF line ends", "LPT4\nCOM1:300\nD:\\\nE:\\\n", "LPT4", "COM1:300", "D:\\", "E:\\"},
        {"more than four fields", "LPT2,COM2:1200,C:\\,D:\\,EXTRA", "LPT2", "COM2:1200", "C:\\",
         "D:\\"},
        {"end-of-file byte",
         "LPT2\r\nCOM2:1200\r\n\x1a"
         "C:\\\r\n",
         "LPT2", "COM2:1200", "A:\\", "A:\\"},
        {"empty file", "", "LPT1", "COM1:9600", "A:\\", "A:\\"},
        {"unclosed quote ends at the line end", "\"LPT2\r\nCOM2:1200\r\n", "LPT2", "COM2:1200",
         "A:\\", "A:\\"},
        {"quote inside an item is kept", "LP\"T2,COM2:1200", "LP\"T2", "COM2:1200", "A:\\", "A:\\"},
        {"text after a closing quote is dropped", "\"LPT2\" junk,COM2:1200", "LPT2", "COM2:1200",
         "A:\\", "A:\\"},
        {"empty items", ",,C:\\,", "", "", "C:\\", "A:\\"},
    };
    for (const ConfigCase& c : cases) {
        SessionDir dir;
        if (c.file != nullptr) dir.write_file("QUILLMOR.CFG", c.file);
        run_session(Keys{});
        EXPECT_EQ(shared.printer_device, c.printer) << c.name;
        EXPECT_EQ(shared.com_setting, c.com) << c.name;
        EXPECT_EQ(shared.source_path, c.source) << c.name;
        EXPECT_EQ(shared.listing_path, c.listing) << c.name;
    }
}

// The configured source path is where LOAD looks.
TEST(Configuration, SourcePathIsUsedByLoad) {
    SessionDir dir;
    dir.write_file("QUILLMOR.CFG", "LPT1\r\nCOM1:9600\r\nA:\\SUB\\\r\nA:\\\r\n");
    std::filesystem::create_directory(dir.host_path("sub"));
    dir.write_file("sub/x.src", "NOP\r\n");
    run_session(Keys{}.type("LX").enter());
    EXPECT_EQ(screen_row_trimmed(7), " X.SRC LOADED") << screen_dump();
}

struct TailCase {
    const char* tail;
    bool batch;
    char kind;
    const char* name;
};

TEST(CommandTail, SwitchAndName) {
    const TailCase cases[] = {
        {"", false, 'S', ""},
        {"DEMO /I", true, 'I', "DEMO"},
        {"DEMO /S", true, 'S', "DEMO"},
        {"  DEMO /I", true, 'I', "DEMO"},
        {"TEST.SRC", true, 'S', "TEST.S"},
        {"demo /I", true, 'I', "DEMO"},
    };
    for (const TailCase& c : cases) {
        SessionDir dir;
        run_session(std::vector<Key>{}, c.tail);
        EXPECT_EQ(shared.batch_translation_kind, c.kind) << c.tail;
        if (c.batch) {
            // LOAD ran with the name from the tail (and failed: no such file).
            EXPECT_EQ(screen_row_trimmed(7), " FILE NOT FOUND") << c.tail;
            EXPECT_EQ(shared.batch_file_name, c.name) << c.tail;
        } else {
            EXPECT_EQ(screen_row_trimmed(6), ">:") << c.tail;
        }
    }
}

}  // namespace
