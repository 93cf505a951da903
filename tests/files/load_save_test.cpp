#include "files/load_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/main_menu.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_store.h"
#include "editor/blocks.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "session.h"

namespace {

// A text of `size` bytes made of numbered lines, with binary bytes mixed in.
std::string sample_text(size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) {
        text += "L" + std::to_string(line) + " \x00\x1a\xff\x09 NOP";
        text += "\r\n";
    }
    text.resize(size);
    return text;
}

std::vector<std::string> directory_names(const SessionDir& dir) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Load, NameRules) {
    struct Case {
        const char* typed;
        const char* file_on_disc;
        const char* loaded_as;
    };
    const Case cases[] = {
        {"TEST", "TEST.SRC", "TEST.SRC"},     {"test", "TEST.SRC", "TEST.SRC"},
        {"ABCD.SRC", "ABCD.SRC", "ABCD.SRC"}, {"AB.SRC", "AB.SRC", "AB.SRC"},
        {"mixed", "Mixed.src", "MIXED.SRC"},  // found whatever its case on disc
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file(c.file_on_disc, "NOP\r\n");
        run_session(Keys{}.type("L").type(c.typed).enter());
        EXPECT_EQ(screen_row_trimmed(7), std::string(" ") + c.loaded_as + " LOADED")
            << c.typed << "\n"
            << screen_dump();
        EXPECT_EQ(shared.current_file_name, c.loaded_as);
        EXPECT_EQ(source_text(), "NOP\r\n");
        EXPECT_EQ(error_beep_count(), 0);
    }
}

TEST(Load, SizesAtTheBlockSplit) {
    struct Case {
        size_t size;
        uint16_t end1, end2;
    };
    const Case cases[] = {{0, 0, 0},
                          {65534, 65534, 0},
                          {65535, 65534, 1},
                          {70000, 65534, 4466},
                          {80000, 65534, 14466}};
    for (const Case& c : cases) {
        SessionDir dir;
        const std::string text = sample_text(c.size);
        dir.write_file("BIG.SRC", text);
        run_session(Keys{}.type("LBIG").enter());
        EXPECT_EQ(screen_row_trimmed(7), " BIG.SRC LOADED") << c.size;
        EXPECT_EQ(source_buffer.length, c.size);
        EXPECT_EQ(source_buffer.end1, c.end1);
        EXPECT_EQ(source_buffer.end2, c.end2);
        EXPECT_TRUE(source_text() == text) << c.size;
    }
}

TEST(Load, FailuresKeepTheOldTextAndName) {
    struct Case {
        const char* name;
        void (*prepare)(SessionDir&);
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", [](SessionDir&) {}, "NONE", " FILE NOT FOUND"},
        {"a directory of that name",
         [](SessionDir& d) { std::filesystem::create_directory(d.host_path("DIRNAME.SRC")); },
         "DIRNAME", " FILE NOT FOUND"},
        {"too large", [](SessionDir& d) { d.write_file("HUGE.SRC", std::string(80001, 'A')); },
         "HUGE", " FILE TOO LARGE"},
        {"vanishes between lookup and open",
         [](SessionDir& d) {
             d.write_file("GONE.SRC", "X");
             file_fail_next(FileOperation::open, ENOENT, "GONE");
         },
         "GONE", " READ ERROR"},
        {"unreadable",
         [](SessionDir& d) {
             d.write_file("BAD.SRC", "NEW TEXT\r\n");
             file_fail_next(FileOperation::read, EIO, "BAD");
         },
         "BAD", " READ ERROR"},
        {"lookup fails otherwise",
         [](SessionDir& d) {
             d.write_file("ODD.SRC", "X");
             file_fail_next(FileOperation::find, EIO, "ODD");
         },
         "ODD", " READ ERROR"},
        {"a path through a regular file", [](SessionDir& d) { d.write_file("PLAIN", "X"); },
         "PLAIN\\X", " READ ERROR"},
        {"a read that comes back short",
         [](SessionDir& d) {
             d.write_file("SHORT.SRC", "NEW TEXT\r\n");
             file_shorten_read(1, 1, "SHORT");
         },
         "SHORT", " READ ERROR"},
        {"the second transfer of a large file comes back short",
         [](SessionDir& d) {
             d.write_file("LARGE.SRC", std::string(70000, 'A'));
             file_shorten_read(2, 1, "LARGE");
         },
         "LARGE", " READ ERROR"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("OLD.SRC", "OLD TEXT\r\n");
        c.prepare(dir);
        run_session(Keys{}.type("LOLD").enter().type("L").type(c.typed).enter());
        EXPECT_EQ(screen_row_trimmed(14), c.message) << c.name << "\n" << screen_dump();
        EXPECT_EQ(error_beep_count(), 1) << c.name;
        EXPECT_EQ(shared.current_file_name, "OLD.SRC") << c.name;
        EXPECT_EQ(source_text(), "OLD TEXT\r\n") << c.name;
    }
}

TEST(Load, ThroughASixtyFourCharacterPath) {
    SessionDir dir;
    const std::string deep = "D" + std::string(59, 'P');  // "A:\\" + deep + "\\" is 64 characters
    std::filesystem::create_directory(dir.host_path(deep));
    dir.write_file(deep + "/T.SRC", "DEEP\r\n");
    run_session(Keys{}.type("OPS").type("A:\\" + deep).enter().escape().type("LT").enter());
    EXPECT_EQ(shared.source_path.size(), 64u);
    EXPECT_EQ(shared.current_file_name, "T.SRC") << screen_dump();
    EXPECT_EQ(source_text(), "DEEP\r\n");

    // A path of 64 characters that leads nowhere: a plain failure.
    run_session(
        Keys{}.type("OPS").type("A:\\" + std::string(62, 'Q')).enter().escape().type("LT").enter());
    EXPECT_EQ(last_result_row(), " READ ERROR");
    EXPECT_EQ(error_beep_count(), 1);
}

TEST(Load, EscapeOnThePromptChangesNothing) {
    SessionDir dir;
    dir.write_file("OLD.SRC", "OLD\r\n");
    run_session(Keys{}.type("LOLD").enter().type("L").escape());
    EXPECT_EQ(shared.current_file_name, "OLD.SRC");
    EXPECT_EQ(source_text(), "OLD\r\n");
    EXPECT_EQ(error_beep_count(), 0);
}

TEST(Load, EmptiesTheListingAndObject) {
    SessionDir dir;
    dir.write_file("A.SRC", "NOP\r\n");
    run_session(Keys{}.type("LA"));  // stops at the prompt
    set_text_length(listing_buffer, 10);
    products.listing_line_count = 1;
    products.object_length = 3;
    products.object_data_byte_count = 1;
    products.error_mark.error_flag = true;
    keyboard_use_script(Keys{}.type("A").enter().keys);
    try {
        load_source();
    } catch (const KeyScriptEnded&) {
    }
    keyboard_use_terminal();
    EXPECT_EQ(listing_buffer.length, 0u);
    EXPECT_EQ(products.listing_line_count, 0u);
    EXPECT_EQ(products.object_length, 0u);
    EXPECT_EQ(products.object_data_byte_count, 0u);
    EXPECT_FALSE(products.error_mark.error_flag);
}

// --- SAVE and SAVE ASM ---

TEST(Save, RoundTripOfSeventyThousandBytes) {
    SessionDir dir;
    const std::string text = sample_text(70000);
    dir.write_file("BIG.SRC", text);
    run_session(Keys{}.type("LBIG").enter().type("S").enter());
    // SAVE of the loaded file asks first.
    EXPECT_EQ(screen_row_trimmed(14), "FILE ALREADY EXISTS") << screen_dump();
    EXPECT_EQ(screen_row_trimmed(15), " BIG.SRC SAVED");
    EXPECT_EQ(error_beep_count(), 1);  // the question beeps
    EXPECT_TRUE(dir.read_file("BIG.SRC") == text);
    EXPECT_EQ(directory_names(dir), std::vector<std::string>{"BIG.SRC"});
}

// Texts another editor wrote: LOAD, the editor walked over every line and
// left, ASSEMBLE, and SAVE under the same and under a new name keep the
// bytes as the file held them; no line end is changed on the way.
TEST(Save, TextsWithOtherLineEndsComeBackByteForByte) {
    const std::string texts[] = {
        " ORG $80\nSTART NOP\n BRA START\n END\n",
        "\n NOP\r\n NOP\n\n* LAST LINE WITHOUT ITS END",
        " NOP\r JUNK\n\r\n END\n\x1a",
    };
    for (const std::string& text : texts) {
        SessionDir dir;
        dir.write_file("LF.SRC", text);
        Keys keys = Keys{}.type("LLF").enter().type("E");
        for (int k = 0; k < 8; ++k) keys.extended(scan_down).extended(scan_end);
        keys.extended(scan_page_up).extended(scan_page_down).extended(scan_page_up).escape();
        keys.type("A").type("S").enter().type("RCOPY").enter().type("S");
        run_session(keys);
        EXPECT_GT(last_row_equal(" LF.SRC SAVED"), 0) << screen_dump();
        EXPECT_EQ(last_result_row(), " COPY.SRC SAVED") << screen_dump();
        EXPECT_EQ(source_text(), text);
        EXPECT_EQ(dir.read_file("LF.SRC"), text);
        EXPECT_EQ(dir.read_file("COPY.SRC"), text);
    }
}

TEST(Save, NewFileAfterRenameAndPermissionBitsKept) {
    SessionDir dir;
    dir.write_file("OLD.SRC", "TEXT\r\n");
    chmod(dir.host_path("OLD.SRC").c_str(), 0640);
    run_session(Keys{}.type("LOLD").enter().type("RNEW").enter().type("S"));
    EXPECT_EQ(last_result_row(), " NEW.SRC SAVED") << screen_dump();
    EXPECT_EQ(dir.read_file("NEW.SRC"), "TEXT\r\n");
    EXPECT_EQ(dir.read_file("OLD.SRC"), "TEXT\r\n");

    run_session(Keys{}.type("LOLD").enter().type("S").enter());
    struct stat info;
    ASSERT_EQ(stat(dir.host_path("OLD.SRC").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(Save, NothingToSave) {
    struct Case {
        const char* name;
        Keys keys;
        int row;
    };
    const Case cases[] = {
        {"no name", Keys{}.type("S"), 7},
        {"named but empty", Keys{}.type("CNEW").enter().type("S"), 14},
        {"SAVE ASM with no listing", Keys{}.type("LA").enter().type("M"), 14},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("A.SRC", "NOP\r\n");
        run_session(c.keys);
        EXPECT_EQ(screen_row_trimmed(c.row), " NOTHING TO SAVE") << c.name << "\n" << screen_dump();
        EXPECT_EQ(error_beep_count(), 1) << c.name;
        EXPECT_FALSE(dir.exists("NEW.SRC"));
    }
}

TEST(Save, EscapeAtTheQuestionLeavesTheFile) {
    SessionDir dir;
    dir.write_file("A.SRC", "ON DISC\r\n");
    dir.write_file("B.SRC", "IN MEMORY\r\n");
    run_session(Keys{}.type("LB").enter().type("S").key('x').escape());
    EXPECT_EQ(dir.read_file("B.SRC"), "IN MEMORY\r\n");
    EXPECT_EQ(dir.read_file("A.SRC"), "ON DISC\r\n");
    EXPECT_EQ(screen_row_trimmed(14), "FILE ALREADY EXISTS") << screen_dump();
    // The question row is blanked and the menu's title takes it.
    EXPECT_EQ(screen_row_trimmed(15), title_line);
}

TEST(Save, FailuresLeaveTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        void (*arm)();
        const char* message;
    };
    const Case cases[] = {
        {"disc full", [] {}, " DISC FULL"},  // RLIMIT_FSIZE below
        {"write error", [] { file_fail_next(FileOperation::write, EIO, "A.SRC"); }, " WRITE ERROR"},
        {"replacing fails at the end", [] { file_fail_next(FileOperation::close, EIO, "A.SRC"); },
         " WRITE ERROR"},
        {"access denied", [] { file_fail_next(FileOperation::create, EACCES, "A.SRC"); },
         " UNABLE TO OPEN FILE A.SRC"},
        {"read-only file system", [] { file_fail_next(FileOperation::create, EROFS, "A.SRC"); },
         " DISC WRITE PROTECTED"},
    };
    const std::string old_text = "OLD FILE\r\n";
    const std::string new_text = sample_text(5000);
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("A.SRC", new_text);
        dir.write_file("KEEP.SRC", old_text);
        const bool disc_full = std::string(c.message) == " DISC FULL";
        rlimit old_limit{};
        getrlimit(RLIMIT_FSIZE, &old_limit);
        // Load A's new text, put the old text on disc under its name, and
        // save over it.
        run_session(Keys{}.type("LA").enter());
        dir.write_file("A.SRC", old_text);
        if (disc_full) {
            rlimit small = old_limit;
            small.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        keyboard_use_script(Keys{}.type("S").enter().keys);
        c.arm();
        try {
            save_text(SaveMode::save_source);
        } catch (const KeyScriptEnded&) {
        }
        keyboard_use_terminal();
        file_clear_faults();
        if (disc_full) setrlimit(RLIMIT_FSIZE, &old_limit);
        EXPECT_EQ(screen_row_trimmed(screen.cursor_row - 1), c.message) << c.name << "\n"
                                                                        << screen_dump();
        EXPECT_GE(error_beep_count(), 1) << c.name;
        EXPECT_EQ(dir.read_file("A.SRC"), old_text) << c.name;
        EXPECT_EQ(directory_names(dir), (std::vector<std::string>{"A.SRC", "KEEP.SRC"})) << c.name;
    }
}

TEST(Save, NoRoomForTheNewFileIsADiscFull) {
    struct Case {
        const char* name;
        FileOperation operation;
        int error_number;
    };
    const Case cases[] = {
        {"no free inode", FileOperation::create, ENOSPC},
        {"quota reached", FileOperation::create, EDQUOT},
        {"full when the file is put in place", FileOperation::close, ENOSPC},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        dir.write_file("A.SRC", "TEXT\r\n");
        run_session(Keys{}.type("LA").enter().type("RB").enter());
        keyboard_use_script(Keys{}.keys);
        file_fail_next(c.operation, c.error_number, "B.SRC");
        save_text(SaveMode::save_source);
        file_fail_next(c.operation, c.error_number, "BLK");
        keyboard_use_script(Keys{}.enter().keys);
        save_block_as("BLK.SRC", pos_from_index(0), pos_from_index(5));
        keyboard_use_terminal();
        file_clear_faults();
        EXPECT_EQ(screen_row_trimmed(screen.cursor_row - 1), " DISC FULL") << c.name << "\n"
                                                                           << screen_dump();
        EXPECT_EQ(screen_row_trimmed(1).substr(16), " DISC FULL") << c.name;
        EXPECT_EQ(error_beep_count(), 2) << c.name;
        EXPECT_EQ(directory_names(dir), std::vector<std::string>{"A.SRC"}) << c.name;
        EXPECT_EQ(keyboard_script_remaining(), 0u) << c.name;
    }
}

TEST(Save, CreateRefusedOnAPathThroughAFile) {
    SessionDir dir;
    dir.write_file("A.SRC", "TEXT\r\n");
    dir.write_file("PLAIN", "not a directory");
    run_session(Keys{}.type("LA").enter().type("OPS").type("A:\\PLAIN").enter().escape().type("S"));
    EXPECT_EQ(shared.source_path, "A:\\PLAIN\\");
    EXPECT_EQ(last_result_row(), " DISC WRITE PROTECTED") << screen_dump();
    EXPECT_EQ(error_beep_count(), 1);
}

TEST(SaveListing, WritesTheListingUnderTheAsmName) {
    SessionDir dir;
    std::filesystem::create_directory(dir.host_path("ASM"));
    dir.write_file("QUILLMOR.CFG", "LPT1\r\nCOM1:9600\r\nA:\\\r\nA:\\ASM\\\r\n");
    dir.write_file("TEST.SRC", "NOP\r\n");
    run_session(Keys{}.type("LTEST").enter());
    const std::string listing = "000  9D          NOP\r\n";
    set_text_length(listing_buffer, static_cast<uint32_t>(listing.size()));
    write_text(listing_buffer, text_start(), reinterpret_cast<const uint8_t*>(listing.data()),
               static_cast<uint32_t>(listing.size()));
    products.listing_line_count = 1;
    keyboard_use_script(std::vector<Key>{});
    save_text(SaveMode::save_listing);
    keyboard_use_terminal();
    EXPECT_EQ(screen_row_trimmed(screen.cursor_row - 1), " TEST.ASM SAVED") << screen_dump();
    EXPECT_EQ(dir.read_file("ASM/TEST.ASM"), listing);
}

TEST(SaveListing, AfterAssembleWritesTheListingStore) {
    SessionDir dir;
    dir.write_file("TEST.SRC", " ORG $80\r\nSTART LDA #$12\r\n BRA START\r\n END\r\n");
    run_session(Keys{}.type("LTEST").enter().type("AM"));
    ASSERT_GT(listing_buffer.length, 0u) << screen_dump();
    EXPECT_EQ(last_result_row(), " TEST.ASM SAVED") << screen_dump();
    const std::string listing = store_text(listing_buffer);
    EXPECT_EQ(dir.read_file("TEST.ASM"), listing);
    EXPECT_EQ(error_beep_count(), 0);
}

// --- the editor's block save ---

struct BlockSaveSetup {
    SessionDir dir;
    // A text whose block runs across the storage-block boundary.
    void load(const std::string& text) {
        dir.write_file("T.SRC", text);
        run_session(Keys{}.type("LT").enter());
    }
};

TEST(BlockSave, WritesTheMarkedBytesInclusively) {
    struct Case {
        const char* name;
        uint32_t start, end;  // linear indexes, end inclusive
    };
    const Case cases[] = {
        {"inside block 1", 10, 99},
        {"inside block 2", 65600, 69999},
        {"across the boundary", 65000, 66000},
        {"ending on the last byte of block 1", 65000, 65533},
        {"one byte", 5, 5},
    };
    const std::string text = sample_text(70000);
    for (const Case& c : cases) {
        BlockSaveSetup setup;
        setup.load(text);
        const std::string name = "BLK.SRC";
        keyboard_use_script(std::vector<Key>{});
        save_block_as(name, pos_from_index(c.start), pos_from_index(c.end));
        keyboard_use_terminal();
        EXPECT_TRUE(setup.dir.read_file("BLK.SRC") == text.substr(c.start, c.end - c.start + 1))
            << c.name;
        EXPECT_EQ(screen_row_trimmed(1).substr(16), "IN PROGRESS...") << c.name;
        EXPECT_EQ(error_beep_count(), 0);
    }
}

TEST(BlockSave, QuestionAndFailuresOnTheHeaderRow) {
    struct Case {
        const char* name;
        bool file_exists;
        Keys keys;
        void (*arm)();
        const char* header;  // row 1 from column 17
        bool written;
    };
    const Case cases[] = {
        {"exists, Enter writes", true, Keys{}.type("x").enter(), [] {}, "IN PROGRESS...", true},
        {"exists, ESC keeps", true, Keys{}.escape(), [] {},
         "FILE ALREADY EXISTS    CONFIRM  >:", false},
        {"access denied", false, Keys{}.type("a").enter(),
         [] { file_fail_next(FileOperation::create, EACCES, "BLK"); },
         "UNABLE TO OPEN FILE BLK.SRC", false},
        {"other create error", false, Keys{}.enter(),
         [] { file_fail_next(FileOperation::create, EROFS, "BLK"); }, "DISC WRITE PROTECTED",
         false},
        {"disc full", false, Keys{}.enter(),
         [] { file_fail_next(FileOperation::write, ENOSPC, "BLK"); }, " DISC FULL", false},
        {"write error", false, Keys{}.enter(),
         [] { file_fail_next(FileOperation::write, EIO, "BLK"); }, " WRITE ERROR", false},
    };
    for (const Case& c : cases) {
        BlockSaveSetup setup;
        setup.load("LINE ONE\r\nLINE TWO\r\n");
        if (c.file_exists) setup.dir.write_file("BLK.SRC", "OLD");
        const std::string name = "BLK.SRC";
        c.arm();
        keyboard_use_script(c.keys.keys);
        bool waited_out = false;
        try {
            save_block_as(name, pos_from_index(0), pos_from_index(9));
        } catch (const KeyScriptEnded&) {
            waited_out = true;
        }
        keyboard_use_terminal();
        file_clear_faults();
        EXPECT_FALSE(waited_out) << c.name << ": the keys should have ended the wait";
        EXPECT_EQ(screen_row_trimmed(1).substr(16), c.header) << c.name;
        EXPECT_EQ(setup.dir.exists("BLK.SRC") && setup.dir.read_file("BLK.SRC") == "LINE ONE\r\n",
                  c.written)
            << c.name;
        if (c.file_exists && !c.written) {
            EXPECT_EQ(setup.dir.read_file("BLK.SRC"), "OLD");
        }
        EXPECT_EQ(keyboard_script_remaining(), 0u) << c.name;
    }
}

}  // namespace
