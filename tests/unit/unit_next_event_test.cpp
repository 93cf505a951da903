// unit_next_event_time: when the unit next acts on its own, so that the link
// can sleep until then. Advancing the clock to that time makes it happen.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "link_support.h"

namespace unit_test {
namespace {

constexpr double never = std::numeric_limits<double>::infinity();
constexpr double one_microsecond = 1e-6;

void begin_break_at(TestLink& link, double time) {
    unit_break_begin(link.unit, time);
}
void end_break_at(TestLink& link, double time) {
    unit_break_end(link.unit, time);
}

void load_bra_program(TestLink& link) {
    link.send("L");
    link.send(object_stream({{0x100, {0x20, 0xFE}}}));  // BRA *
    link.send("RP100\r");
    link.take();
}

struct NextEventCase {
    const char* name;
    void (*setup)(TestLink&);
    double next;        // what unit_next_event_time gives after the setup
    std::string reply;  // what the unit sends when the clock gets there
};

const NextEventCase next_event_cases[] = {
    {"waiting at the prompt", [](TestLink&) {}, never, ""},
    {"while the line is in break", [](TestLink& link) { begin_break_at(link, 0.1); }, never, ""},
    {"a released break settles 0.3 s later",
     [](TestLink& link) {
         begin_break_at(link, 0.1);
         end_break_at(link, 0.6);
     },
     0.9, "\r\n[P]=000 A=00 X=00 C=E8 S=7F\x81\r\n:"},
    {"a continued break settles 0.3 s after its last release",
     [](TestLink& link) {
         link.hold_break(0.0, 0.5);
         link.hold_break(0.05, 0.5);
     },
     1.35, "\r\n[P]=000 A=00 X=00 C=E8 S=7F\x81\r\n:"},
    {"a long break settles 0.3 s after its second release",
     [](TestLink& link) {
         link.hold_break(0.0, 0.5);
         link.hold_break(0.2, 0.5);
     },
     1.5, "\r\nQUILLMOR SIMULATED MC68705P3 UNIT\x81\r\n:"},
    {"a settled break leaves nothing to do", [](TestLink& link) { link.short_break(); }, never, ""},
    {"the upload wait ends 2 s after U",
     [](TestLink& link) {
         link.wait(0.25);
         link.send("U");
     },
     2.25, "\r\nUPLOAD REFUSED\r\n:"},
    {"a load ends 1 s after L without bytes",
     [](TestLink& link) {
         link.wait(0.25);
         link.send("L");
     },
     1.25, "\r\n0000 BYTES LOADED\r\n:"},
    {"a load ends 1 s after its last byte",
     [](TestLink& link) {
         link.send("L");
         link.wait(0.5);
         link.send("\x11");
     },
     1.5, "\r\n0001 BYTES LOADED\r\n:"},
    {"a finished load leaves nothing to do",
     [](TestLink& link) {
         link.send("L");
         link.send(object_stream({}));
     },
     never, ""},
};

TEST(UnitNextEvent, IsTheTimeTheUnitNextActsAtAndItActsThen) {
    for (const NextEventCase& c : next_event_cases) {
        SCOPED_TRACE(c.name);
        TestLink link;
        c.setup(link);
        link.take();
        const double next = unit_next_event_time(link.unit);
        if (c.next == never) {
            EXPECT_EQ(next, never);
            continue;
        }
        EXPECT_DOUBLE_EQ(next, c.next);
        unit_advance_time(link.unit, next - unit_time(link.unit) - one_microsecond);
        EXPECT_EQ(link.take(), "");
        unit_advance_time(link.unit, one_microsecond);
        EXPECT_EQ(link.take(), c.reply);
        EXPECT_EQ(unit_next_event_time(link.unit), never);
    }
}

TEST(UnitNextEvent, IsAlwaysNowWhileAProgramRuns) {
    TestLink link;
    load_bra_program(link);
    link.wait(0.25);
    link.send("VR");
    EXPECT_DOUBLE_EQ(unit_next_event_time(link.unit), 0.25);
    link.wait(0.01);
    EXPECT_DOUBLE_EQ(unit_next_event_time(link.unit), 0.26);
    // A break stops the program: then only the break's release counts.
    begin_break_at(link, 0.3);
    EXPECT_EQ(unit_next_event_time(link.unit), never);
    end_break_at(link, 0.8);
    EXPECT_DOUBLE_EQ(unit_next_event_time(link.unit), 1.1);
}

}  // namespace
}  // namespace unit_test
