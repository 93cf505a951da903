// TARGET and EXEC against a stand-in unit that each test scripts: what the
// link sends, bytes and breaks with their times, for what the unit says,
// including what the simulated unit never says.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/products.h"
#include "core/text_store.h"
#include "link/target_commands.h"
#include "platform/screen.h"
#include "stand_in_unit.h"
#include "target_session.h"

namespace {

const std::string unit_ready(1, '\x81');
const std::string download_request(1, '\x80');
const std::string upload_request(1, '\x82');
const std::string upload_end(1, '\x83');
constexpr uint8_t esc_key = 27;
// The opening break and the unit's answer after it.
constexpr uint32_t settle_ms = 1000;
// A byte's time on the line at 9600 baud.
constexpr uint64_t byte_time_9600 = 1042;

Cue on_break_off(const std::vector<SerialEvent>& replies = {}) {
    return Cue{CueOn::break_off, 0, replies};
}
Cue on_break_off(const std::string& text) {
    return on_break_off(bytes_of(text));
}
Cue on_byte(uint8_t byte, const std::vector<SerialEvent>& replies) {
    return Cue{CueOn::byte, byte, replies};
}
Cue on_byte(uint8_t byte, const std::string& text) {
    return on_byte(byte, bytes_of(text));
}
// The unit announces itself and prompts once the opening break is released.
Cue ready_after_opening() {
    return on_break_off(unit_ready + ":");
}

std::vector<SerialEvent> join(std::initializer_list<std::vector<SerialEvent>> parts) {
    std::vector<SerialEvent> events;
    for (const auto& part : parts) events.insert(events.end(), part.begin(), part.end());
    return events;
}

Keys target() {
    return Keys{}.type("T");
}

// The break signals as the unit saw them, in order: "B<us>" for a break held
// that long, "R<us>" for the release before the next break; "HELD" when the
// line was left in break.
std::vector<std::string> break_intervals(const std::vector<LineRecord>& records) {
    std::vector<LineRecord> breaks;
    for (const LineRecord& r : records) {
        if (r.kind == LineRecord::Kind::break_on || r.kind == LineRecord::Kind::break_off) {
            breaks.push_back(r);
        }
    }
    std::vector<std::string> intervals;
    for (size_t k = 1; k < breaks.size(); ++k) {
        const bool held = breaks[k - 1].kind == LineRecord::Kind::break_on;
        intervals.push_back((held ? "B" : "R") +
                            std::to_string(breaks[k].time - breaks[k - 1].time));
    }
    if (!breaks.empty() && breaks.back().kind == LineRecord::Kind::break_on) {
        intervals.push_back("HELD");
    }
    return intervals;
}

std::string joined(const std::vector<std::string>& parts, size_t from) {
    std::string text;
    for (size_t k = from; k < parts.size(); ++k) text += (text.empty() ? "" : " ") + parts[k];
    return text;
}

// What the unit received in order: the bytes, and "{break}" for each break.
std::string line_trace(const std::vector<LineRecord>& records) {
    std::string trace;
    for (const LineRecord& r : records) {
        if (r.kind == LineRecord::Kind::byte) trace.push_back(static_cast<char>(r.byte));
        if (r.kind == LineRecord::Kind::break_on) trace += "{break}";
    }
    return trace;
}

std::string object_stream() {
    return std::string(reinterpret_cast<const char*>(products.object_buffer),
                       products.object_length);
}

// `lines` lines of 16 data bytes from 0x080: a download of about a second.
std::string long_program(int lines) {
    std::string text = "        ORG  $80\r\n";
    for (int k = 0; k < lines; ++k) {
        text += "        FCB  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\n";
    }
    return text + "        END\r\n";
}

TEST(StandIn, BreakSignalsHoldTheirTimes) {
    struct Case {
        const char* name;
        bool with_object;  // TEST.SRC assembled, and the unit asks for it after the opening break
        Keys keys;         // after T
        const char* after_opening;
    };
    const Case cases[] = {
        {"the opening break alone", false, Keys{}.pause(settle_ms), ""},
        {"Ctrl-B: the short break", false, Keys{}.pause(settle_ms).key(ctrl_b_key).pause(settle_ms),
         "B500000"},
        {"space: the long break", false, Keys{}.pause(settle_ms).type(" ").pause(2000),
         "B500000 R200000 B500000"},
        // The download runs from 0.5 s to about 1.5 s.
        {"space during a download", true, Keys{}.pause(800).type(" ").pause(2000),
         "B500000 R200000 B500000"},
        {"Ctrl-B during a download: the long break all the same", true,
         Keys{}.pause(800).key(ctrl_b_key).pause(2000), "B500000 R200000 B500000"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        StandInUnit unit{StandInScript{{on_break_off(c.with_object ? download_request : "")}}};
        unit.set_byte_time(byte_time_9600);
        Keys keys = c.with_object ? load_and_assemble(dir, long_program(60)) : Keys{};
        run_session(keys.type("T").then(c.keys));
        const std::vector<std::string> intervals = break_intervals(unit.received());
        ASSERT_FALSE(intervals.empty()) << c.name;
        EXPECT_EQ(intervals[0], "B500000") << c.name;
        EXPECT_EQ(joined(intervals, 2), c.after_opening) << c.name;
        if (c.with_object) {
            ASSERT_GT(products.object_length, 900) << c.name;
            EXPECT_LT(unit.bytes_received().size(), products.object_length) << c.name;
            EXPECT_FALSE(screen_shows("DOWNLOADED")) << c.name << "\n" << screen_dump();
        }
    }
}

TEST(StandIn, AControlByteFromTheUnitIsAnsweredAtOnce) {
    struct Case {
        const char* name;
        const char* source;  // loaded before TARGET; "" for none
        std::string control;
        std::string sent_back;
        const char* message_row;
        int beeps;
        bool ended;
    };
    const Case cases[] = {
        {"download request with no object", "", download_request, std::string("\x00\xFF", 2),
         " NOTHING TO DOWNLOAD", 1, false},
        {"upload request with an empty source", "", upload_request, upload_request,
         "IN PROGRESS...", 0, false},
        {"upload request while the source holds text", "KEEP\r\n", upload_request, "",
         " NOT A NEW SRC FILE", 1, true},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        StandInUnit unit{StandInScript{{on_break_off(unit_ready + ":" + c.control)}}};
        Keys keys;
        if (c.source[0] != '\0') {
            dir.write_file("OLD.SRC", c.source);
            keys.type("LOLD").enter();
        }
        run_session(keys.type("T").pause(settle_ms));
        EXPECT_EQ(unit.bytes_received(), c.sent_back) << c.name;
        EXPECT_GT(last_row_equal(c.message_row), 0) << c.name << "\n" << screen_dump();
        EXPECT_EQ(error_beep_count(), c.beeps) << c.name;
        EXPECT_EQ(menu_waits(), c.ended) << c.name << "\n" << screen_dump();
        EXPECT_EQ(source_text(), c.source) << c.name;
    }
}

TEST(StandIn, DownloadSendsTheObjectStreamAsAssembled) {
    SessionDir dir;
    StandInUnit unit{StandInScript{{ready_after_opening(), on_byte('L', download_request)}}};
    Keys keys = load_and_assemble(dir,
                                  "        ORG  $80\r\n"
                                  "        FCB  0 1 0 0 $7F $80 $FE $1B 0\r\n"
                                  "        END\r\n");
    run_session(keys.type("T").pause(settle_ms).type("l").pause(1000));
    const std::string object = object_stream();
    // Data bytes 0x00 travel escaped as 0x00 0x00.
    ASSERT_NE(object.find(std::string("\x00\x00", 2)), std::string::npos) << object.size();
    EXPECT_EQ(unit.bytes_received(), "L" + object);
    EXPECT_GT(last_row_equal(" TEST.OBJ DOWNLOADED"), 0) << screen_dump();
    EXPECT_EQ(error_beep_count(), 0);
}

TEST(StandIn, ADownloadTheLineDoesNotTakeIsALinkError) {
    struct Case {
        const char* name;
        size_t bytes_taken;  // of the object, before the line hangs up
    };
    const Case cases[] = {
        {"the unit hangs up right after asking", 0},
        {"the unit hangs up during the transfer", 5},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        StandInUnit unit{StandInScript{{ready_after_opening(), on_byte('L', download_request)}}};
        unit.hang_up_after(1 + c.bytes_taken);  // the L, then that much of the object
        Keys keys = load_and_assemble(dir, looping_program);
        run_session(keys.type("T").pause(settle_ms).type("l").pause(1000));
        EXPECT_EQ(unit.bytes_received(), "L" + object_stream().substr(0, c.bytes_taken)) << c.name;
        EXPECT_GT(last_row_equal(" SERIAL LINK ERROR"), 0) << c.name << "\n" << screen_dump();
        EXPECT_FALSE(screen_shows("DOWNLOADED")) << c.name << "\n" << screen_dump();
        EXPECT_EQ(error_beep_count(), 1) << c.name;
        EXPECT_FALSE(menu_waits()) << c.name;
    }
}

TEST(StandIn, WhatTheKeyboardSendsToTheUnit) {
    struct Case {
        const char* name;
        std::vector<Cue> cues;
        Keys keys;  // after T
        std::string sent;
        bool ended;  // the main menu came back
    };
    const std::string esc(1, '\x1b');
    const Case cases[] = {
        {"letters go in upper case",
         {ready_after_opening()},
         Keys{}.pause(settle_ms).type("abC1").pause(100),
         "ABC1",
         false},
        {"W and w never go",
         {on_break_off(unit_ready + ">")},
         Keys{}.pause(settle_ms).type("aWwb").pause(100),
         "AB",
         false},
        {"W and w never go from the prompt either",
         {ready_after_opening()},
         Keys{}.pause(settle_ms).type("wAW").pause(100),
         "A",
         false},
        {"a key before the unit is ready is not sent",
         {ready_after_opening()},
         Keys{}.type("q").pause(settle_ms).type("b").pause(100),
         "B",
         false},
        {"ESC before the unit is ready ends the connection",
         {},
         Keys{}.pause(settle_ms).escape(),
         "",
         true},
        {"ESC after a key typed before the unit is ready ends it",
         {on_break_off()},
         Keys{}.type("q").pause(settle_ms).escape(),
         "",
         true},
        {"ESC once the unit is ready ends it",
         {ready_after_opening()},
         Keys{}.pause(settle_ms).escape(),
         "",
         true},
        {"ESC after a W still ends it",
         {ready_after_opening()},
         Keys{}.pause(settle_ms).type("w").pause(100).escape(),
         "",
         true},
        {"ESC goes to the unit after a key until 0x81 comes again",
         {ready_after_opening(), on_byte(esc_key, ""), on_byte(esc_key, unit_ready + ":")},
         Keys{}
             .pause(settle_ms)
             .type("h")
             .pause(100)
             .escape()
             .pause(100)
             .escape()
             .pause(100)
             .escape(),
         "H" + esc + esc,
         true},
        {"a receive error makes ESC end it again",
         {ready_after_opening(), on_byte('H', {receive_error()})},
         Keys{}.pause(settle_ms).type("h").pause(100).escape(),
         "H",
         true},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        StandInUnit unit{StandInScript{c.cues}};
        run_session(target().then(c.keys));
        EXPECT_EQ(unit.bytes_received(), c.sent) << c.name;
        EXPECT_EQ(menu_waits(), c.ended) << c.name << "\n" << screen_dump();
    }
}

constexpr uint8_t leave_key_code = 0x1D;  // Ctrl-]

TEST(StandIn, CtrlRightBracketEndsTheConnectionWhateverTheUnitDoes) {
    struct Case {
        const char* name;
        std::string source;  // assembled before TARGET; "" for none
        std::vector<Cue> cues;
        Keys keys;  // after T, before Ctrl-]
        std::string sent;
    };
    const std::string esc(1, '\x1b');
    const Case cases[] = {
        {"before the unit is ready", "", {}, Keys{}.pause(settle_ms), ""},
        {"at the unit's prompt", "", {ready_after_opening()}, Keys{}.pause(settle_ms), ""},
        // The unit takes H and then answers nothing, breaks included: ESC,
        // Ctrl-B, space and F10 all go to the line.
        {"a unit that stopped answering",
         "",
         {ready_after_opening()},
         Keys{}
             .pause(settle_ms)
             .type("h")
             .pause(100)
             .escape()
             .pause(100)
             .key(ctrl_b_key)
             .pause(settle_ms)
             .type(" ")
             .pause(2000)
             .extended(68)
             .pause(100),
         "H" + esc + std::string("\0\x44", 2)},
        {"during a download",
         long_program(60),
         {ready_after_opening(), on_byte('L', download_request)},
         Keys{}.pause(settle_ms).type("l").pause(300),
         "L"},
        {"during an upload",
         "",
         {on_break_off(unit_ready + ":" + upload_request),
          on_byte(upload_request[0], std::string(3000, 'S'))},
         Keys{}.pause(settle_ms + 500),
         upload_request},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        StandInUnit unit{StandInScript{c.cues}};
        unit.set_byte_time(byte_time_9600);
        Keys keys = c.source.empty() ? Keys{} : load_and_assemble(dir, c.source);
        run_session(keys.type("T").then(c.keys).key(leave_key_code).pause(1000));
        const std::string received = unit.bytes_received();
        // The object, when one was asked for, went only in part.
        EXPECT_EQ(received.substr(0, c.sent.size()), c.sent) << c.name;
        if (!c.source.empty()) {
            ASSERT_GT(products.object_length, 900) << c.name;
            EXPECT_LT(received.size(), 1 + size_t{products.object_length}) << c.name;
        } else {
            EXPECT_EQ(received, c.sent) << c.name;
        }
        EXPECT_EQ(received.find(static_cast<char>(leave_key_code)), std::string::npos) << c.name;
        EXPECT_TRUE(menu_waits()) << c.name << "\n" << screen_dump();
        EXPECT_FALSE(screen_shows("DOWNLOADED")) << c.name;
    }
}

TEST(StandIn, ControlBytesWithoutMeaningAreIgnored) {
    for (const uint8_t control : std::initializer_list<uint8_t>{0x83, 0x84, 0xA5, 0xFF}) {
        SessionDir dir;
        const std::string x(1, static_cast<char>(control));
        // Between the characters of the pattern too: they are no text.
        StandInUnit unit{StandInScript{
            {ready_after_opening(), on_byte('H', "\r\n[P]" + x + "=123 A" + x + "B\r\n:")}}};
        run_session(target().pause(settle_ms).type("h").pause(200).escape().pause(100));
        // ESC still goes to the unit: the byte did not announce it ready.
        EXPECT_EQ(unit.bytes_received(), "H\x1b") << int{control};
        EXPECT_GT(last_row_equal("[P]=123 AB"), 0) << int{control} << "\n" << screen_dump();
        EXPECT_EQ(current_link().capture_text, "123") << int{control};
        EXPECT_EQ(error_beep_count(), 0) << int{control};
        EXPECT_EQ(source_text(), "") << int{control};
        EXPECT_FALSE(menu_waits()) << int{control};
    }
}

TEST(StandIn, TheProgramCounterIsCapturedAfterItsPattern) {
    struct Case {
        const char* name;
        std::vector<SerialEvent> text;
        const char* row;  // as the screen shows it
        const char* captured;
    };
    const Case cases[] = {
        {"three characters after [P]=", bytes_of("[P]=1A3 A=00"), "[P]=1A3 A=00", "1A3"},
        {"no more than three", bytes_of("[P]=1234"), "[P]=1234", "123"},
        {"the last pattern counts", bytes_of("[P]=111 [P]=222"), "[P]=111 [P]=222", "222"},
        {"a BS inside the pattern keeps it", bytes_of("[P\b]=1A3"), "[]=1A3", "1A3"},
        {"a BS before = keeps it", bytes_of("[P]\b=1A3"), "[P=1A3", "1A3"},
        {"a BS after the pattern is not captured", bytes_of("[P]=1\bA3"), "[P]=A3", "1A3"},
        {"a CR inside the pattern breaks it", bytes_of("[P\r]=1A3"), "]=1A3", ""},
        {"the reset vector's patterns only in EXEC", bytes_of("7FE 07 7FF A0"), "7FE 07 7FF A0",
         ""},
        {"a receive error inside the pattern is nothing",
         join({bytes_of("[P"), {receive_error()}, bytes_of("]=456")}), "[P]=456", "456"},
        {"a receive error inside the capture is nothing",
         join({bytes_of("[P]=4"), {receive_error()}, bytes_of("56")}), "[P]=456", "456"},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        const std::vector<SerialEvent> replies =
            join({bytes_of(unit_ready + "\r\n"), c.text, bytes_of("\r\n:")});
        StandInUnit unit{StandInScript{{on_break_off(replies)}}};
        run_session(target().pause(settle_ms));
        const int prompt = last_row_equal(":");
        ASSERT_GT(prompt, 1) << c.name << "\n" << screen_dump();
        EXPECT_EQ(screen_row_trimmed(prompt - 1), c.row) << c.name << "\n" << screen_dump();
        EXPECT_EQ(current_link().capture_text, c.captured) << c.name;
    }
}

// Every byte value but the end byte, CR LF among them, `length` bytes in all.
std::string upload_bytes(size_t length) {
    std::string bytes;
    for (size_t k = 0; bytes.size() < length; ++k) {
        const auto byte = static_cast<char>(k % 256);
        if (byte != upload_end[0]) bytes.push_back(byte);
        if (k % 64 == 63 && bytes.size() + 2 <= length) bytes += "\r\n";
    }
    return bytes;
}

TEST(StandIn, AnUploadStoresEveryByteUpToTheSourcesMaximum) {
    struct Case {
        const char* name;
        size_t length;
        const char* message_row;
        int beeps;
    };
    const Case cases[] = {
        {"every byte value", 600, " FILE UPLOADED", 0},
        {"into the second storage block", 70000, " FILE UPLOADED", 0},
        {"past the maximum", 80010, " FILE UPLOADED, 10 BYTE(S) LOST (MAX 80000)", 1},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        const std::string bytes = upload_bytes(c.length);
        StandInUnit unit{StandInScript{{on_break_off(unit_ready + ":" + upload_request),
                                        on_byte(upload_request[0], bytes + upload_end)}}};
        run_session(target().pause(settle_ms + static_cast<uint32_t>(c.length) + 1000));
        const std::string kept = bytes.substr(0, source_capacity);
        EXPECT_EQ(unit.bytes_received(), upload_request) << c.name;
        EXPECT_TRUE(source_text() == kept) << c.name << ": " << source_text().size() << " bytes";
        EXPECT_EQ(size_t{source_buffer.end1}, std::min<size_t>(kept.size(), block1_size)) << c.name;
        EXPECT_EQ(size_t{source_buffer.end2}, kept.size() - source_buffer.end1) << c.name;
        EXPECT_GT(last_row_equal(c.message_row), 0) << c.name << "\n" << screen_dump();
        EXPECT_EQ(error_beep_count(), c.beeps) << c.name;
        EXPECT_FALSE(menu_waits()) << c.name;
    }
}

TEST(StandIn, SpaceDuringAnUploadEndsItAndResetsTheUnit) {
    SessionDir dir;
    std::string text;
    while (text.size() < 3000) text += "S1130080000102030405060708090A0B0C0D0E6C\r\n";
    StandInUnit unit{StandInScript{{on_break_off(unit_ready + ":" + upload_request),
                                    on_byte(upload_request[0], text + upload_end)}}};
    run_session(target().pause(settle_ms + 500).type(" ").pause(4000));
    const std::string kept = source_text();
    ASSERT_GT(kept.size(), 0u);
    // What came during and after the break is not stored.
    EXPECT_LT(kept.size(), 1000u);
    EXPECT_EQ(text.substr(0, kept.size()), kept);
    EXPECT_FALSE(screen_shows(" FILE UPLOADED")) << screen_dump();
    EXPECT_EQ(joined(break_intervals(unit.received()), 2), "B500000 R200000 B500000");
}

// The unit's answers to EXEC until it has loaded the object and shown its
// prompt after the short break of step 4 (with `registers` before it).
std::vector<Cue> unit_through_download(const std::string& registers = "") {
    return {
        // The opening break, then both halves of the long break of step 1.
        on_break_off(),
        on_break_off(),
        on_break_off(unit_ready + ":"),
        on_byte('C', ":"),
        on_byte('L', download_request),
        // The end record of the object stream.
        on_byte(0xFF, ":"),
        // The short break of step 4.
        on_break_off(registers + unit_ready + "\r\n:"),
    };
}

// The unit answers each of `keys` with its prompt.
void prompt_after(std::vector<Cue>& cues, const std::string& keys) {
    for (const char key : keys) cues.push_back(on_byte(static_cast<uint8_t>(key), ":"));
}
// The unit echoes each of `keys`.
void echo(std::vector<Cue>& cues, const std::string& keys) {
    for (const char key : keys) {
        cues.push_back(on_byte(static_cast<uint8_t>(key), std::string(1, key)));
    }
}

TEST(StandIn, ExecReadsTheResetVectorFromTheUnit) {
    const std::string registers = "\r\n[P]=123 A=00 X=00 C=E0 S=7F";
    struct Case {
        const char* name;
        std::string at_step_4;  // what the unit shows before its prompt after the short break
        const char* at_7fe;     // the unit's answer to the first CR of the memory dialog
        const char* at_7ff;     // and to the second
        const char* echoes;     // the digits it echoes, in order
        std::string sent_after_memory;
        bool abandoned;
    };
    const Case cases[] = {
        {"both bytes read", "", "\r\n7FE 07:", "\r\n7FF A0:", "7A0", "\r\r\x1bRP7A0\rVR", false},
        {"both read after a program counter", registers, "\r\n7FE 07:", "\r\n7FF A0:", "7A0",
         "\r\r\x1bRP7A0\rVR", false},
        {"neither byte read", "", "\r\n:", "\r\n:", "", "\r", true},
        // The program counter shown before is no reset vector.
        {"neither read after a program counter", registers, "\r\n:", "\r\n:", "123", "\r", true},
        {"only the high byte read", "", "\r\n7FE 07:", "\r\n:", "707", "\r\r", true},
        {"only the low byte read", "", "\r\n:", "\r\n7FF A0:", "0", "\r", true},
        {"the lines in the wrong order", "", "\r\n7FF A0:", "\r\n7FE 07:", "0A0", "\r", true},
        // The two characters after the pattern are the byte, whatever stands
        // between them and the ':'.
        {"a blank before each ':'", "", "\r\n7FE 07 :", "\r\n7FF A0 :", "7A0",
         "\r\r\x1bRP7A0\rVR", false},
        {"one digit only", "", "\r\n7FE 7:", "\r\n7FF A0:", "7A0", "\r", true},
        {"no digits", "", "\r\n7FE ::", "\r\n7FF A0:", "", "\r", true},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        std::vector<Cue> cues = unit_through_download(c.at_step_4);
        prompt_after(cues, "DB1\r2\r3\r\x1bM");
        echo(cues, "7FE");
        cues.push_back(on_byte('\r', c.at_7fe));
        cues.push_back(on_byte('\r', c.at_7ff));
        prompt_after(cues, "\x1bRP");
        echo(cues, c.echoes);
        cues.push_back(on_byte('\r', ":"));
        cues.push_back(on_byte('V', ":"));
        StandInUnit unit{StandInScript{cues}};
        // After the script a key is a key for the unit again.
        run_session(
            load_and_assemble(dir, looping_program).type("X").pause(4000).type("h").pause(500));
        const std::string object = object_stream();
        ASSERT_EQ(object.find('\xFF'), object.size() - 1) << c.name;
        EXPECT_EQ(line_trace(unit.received()), "{break}{break}{break}CL" + object +
                                                   "{break}DB1\r2\r3\r\x1bM7FE" +
                                                   c.sent_after_memory + "H")
            << c.name;
        EXPECT_EQ(last_row_equal(" RESET VECTOR NOT READ, SCRIPT ABANDONED") > 0, c.abandoned)
            << c.name << "\n"
            << screen_dump();
        EXPECT_EQ(error_beep_count(), c.abandoned ? 1 : 0) << c.name;
        EXPECT_FALSE(menu_waits()) << c.name;
    }
}

TEST(StandIn, ExecWaitsForAMissingReplyUntilSpace) {
    struct Case {
        const char* name;
        std::vector<SerialEvent> after_d;  // the unit's answer to D
    };
    const Case cases[] = {
        {"no reply at all", {}},
        {"a faulty byte in the place of the prompt", {SerialEvent{':', true}}},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        std::vector<Cue> cues = unit_through_download();
        cues.push_back(on_byte('D', c.after_d));
        // The unit answers the long break of the space.
        cues.push_back(on_break_off());
        cues.push_back(on_break_off(unit_ready + "\r\n:"));
        StandInUnit unit{StandInScript{cues}};
        run_session(
            load_and_assemble(dir, looping_program).type("X").pause(5000).type(" ").pause(2000));
        // The prompt after the reset no longer plays the script.
        EXPECT_EQ(line_trace(unit.received()),
                  "{break}{break}{break}CL" + object_stream() + "{break}D{break}{break}")
            << c.name;
        const std::vector<std::string> intervals = break_intervals(unit.received());
        ASSERT_GE(intervals.size(), 3u) << c.name;
        EXPECT_EQ(joined(intervals, intervals.size() - 3), "B500000 R200000 B500000") << c.name;
        EXPECT_FALSE(menu_waits()) << c.name << "\n" << screen_dump();
    }
}

TEST(StandIn, ExecAfterAConnectionThatEndedOnThePromptStillResetsTheUnit) {
    SessionDir dir;
    // The script starts again at each open. The greeting lasts 1.7 s, past
    // the end of EXEC's long break (its wait for an answer to the opening
    // break, then 1.2 s): the ready byte is not taken during a break, so
    // the greeting must end after it.
    const std::string greeting = std::string(1700, '.') + unit_ready + ":";
    StandInUnit unit{StandInScript{{on_break_off(greeting), on_byte('C', "")}}};
    Keys keys = load_and_assemble(dir, looping_program);
    run_session(keys.type("T").pause(2500).escape().type("X").pause(3000));
    // The prompt the TARGET connection ended on does not answer step 1.
    EXPECT_EQ(line_trace(unit.received()), "{break}{break}{break}C");
}

Cue on_short_break(const std::string& text) {
    return Cue{CueOn::short_break, 0, bytes_of(text)};
}
Cue on_long_break(const std::string& text) {
    return Cue{CueOn::long_break, 0, bytes_of(text)};
}

// What the unit read, in order: the bytes, "{short}" and "{long}" for the
// breaks as a unit that does not merge close breaks reads them.
std::string unit_view(const std::vector<LineRecord>& records) {
    std::string view;
    for (const LineRecord& r : records) {
        if (r.kind == LineRecord::Kind::byte) view.push_back(static_cast<char>(r.byte));
        if (r.kind == LineRecord::Kind::short_break) view += "{short}";
        if (r.kind == LineRecord::Kind::long_break) view += "{long}";
    }
    return view;
}

// The time from the release of the opening break to the next break.
uint64_t gap_after_opening(const std::vector<LineRecord>& records) {
    uint64_t released = 0;
    for (const LineRecord& r : records) {
        if (r.kind == LineRecord::Kind::break_off && released == 0) released = r.time;
        if (r.kind == LineRecord::Kind::break_on && released != 0) return r.time - released;
    }
    return 0;
}

TEST(StandIn, ExecResetsAUnitThatDoesNotMergeCloseBreaks) {
    // The opening answer's longest time at 9600 baud: 0.3 s and 64 bytes.
    constexpr uint64_t answer_limit = 300000 + 64 * 1041;
    const std::string prompt = unit_ready + "\r\n:";
    struct Case {
        const char* name;
        std::vector<Cue> cues;
        uint64_t shortest_gap;
        uint64_t longest_gap;
    };
    const Case cases[] = {
        // The script starts at the answer's prompt, 0.3 s and 4 bytes after the release.
        {"a unit that answers the opening break",
         {on_short_break(prompt), on_long_break(prompt), on_byte('C', "\r\nCLEARED\r\n:")},
         304000,
         304000},
        {"a unit that does not answer it",
         {on_long_break(prompt), on_byte('C', "\r\nCLEARED\r\n:")},
         answer_limit,
         answer_limit},
        // An answer that ends after the longest time is not waited for, and
        // its prompt, come during the long break, answers nothing.
        {"a unit that answers too late",
         {on_short_break(std::string(100, '.') + prompt), on_long_break(prompt),
          on_byte('C', "\r\nCLEARED\r\n:")},
         answer_limit,
         answer_limit},
    };
    for (const Case& c : cases) {
        SessionDir dir;
        StandInUnit unit{StandInScript{c.cues}};
        run_session(load_and_assemble(dir, looping_program).type("X").pause(4000));
        // The opening break alone is a short break; the long break resets
        // the unit, and only then comes C, and L after its prompt.
        const std::string view = unit_view(unit.received());
        EXPECT_EQ(view, "{short}{long}CL") << c.name;
        const uint64_t gap = gap_after_opening(unit.received());
        EXPECT_GE(gap, c.shortest_gap) << c.name;
        EXPECT_LE(gap, c.longest_gap) << c.name;
    }
}

TEST(StandIn, ExecWithoutAnObjectNeverOpensThePort) {
    SessionDir dir;
    StandInUnit unit{StandInScript{{ready_after_opening()}}};
    run_session(Keys{}.type("X").pause(settle_ms));
    const int message = last_row_equal(" NOTHING TO EXECUTE");
    ASSERT_GT(message, 1) << screen_dump();
    EXPECT_EQ(screen_row_trimmed(message - 1), "EXECUTION");
    EXPECT_EQ(error_beep_count(), 1);
    EXPECT_TRUE(unit.received().empty());
}

}  // namespace
