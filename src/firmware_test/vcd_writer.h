// A value change dump of a run, for a waveform viewer (GTKWave, PulseView):
// every pin's level outside the chip (one wire a pin), each port as a vector
// of those levels, the data direction registers, the interrupt pin, the
// timer pin, the timer counter (TDR) and its request bit (TIR), the
// interrupt mask I, and on request the program counter. Times are real:
// the instruction clock is the crystal / 4, and the timescale is the
// coarsest power of ten in which every cycle falls on a whole unit (1 us at
// 4 MHz), or 1 ps rounded for a crystal with no such unit.
//
// vcd_observe is called after every step: it compares a few bytes of the
// state with what it saw last and returns at once when nothing it shows
// has changed, so that a dump costs little more than the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "chip/chip.h"
#include "firmware_test/trace.h"

namespace sim {

constexpr uint32_t vcd_signal_limit = 40;

struct VcdWriter {
    TraceSink sink;
    // What is to be written, handed to the sink when it is nearly full.
    char block[1 << 16];
    size_t used;
    uint64_t crystal_hz;
    uint64_t units_per_cycle;  // 0: picoseconds, rounded
    bool with_pc;
    uint64_t key_low;  // the bytes last seen (vcd_key)
    uint64_t key_high;
    uint64_t last_time;  // in timescale units
    uint32_t signal_count;
    uint16_t values[vcd_signal_limit];  // as last written
};

// Writes the header and the values at cpu.cycles.
void vcd_start(VcdWriter& vcd, const Cpu& cpu, uint64_t crystal_hz, bool with_pc,
               const TraceSink& sink);
// The "$timescale" text: "1 us", "100 ns", ...
std::string vcd_timescale(uint64_t crystal_hz);

// Writes what changed since the last record, at `cycle` (not before the
// last time written).
void vcd_record(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle);
// Writes, at `cycle`, only what the world outside drives: the interrupt and
// timer pins and the levels of the pins that are inputs. A stimulus event
// that falls inside an instruction is written so at its own time, before
// the instruction's own changes at its end (vcd_record then).
void vcd_record_inputs(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle);

// The bytes a change of a signal shows in: the ports as read (an output
// gives its latch, an input its level: the pins) and the DDRs in the first
// eight bytes of memory, the timer's counter and control in the next eight
// (the rest of them unused registers, always 0), the interrupt mask, and
// with the program counter asked for, the PC. The interrupt and timer pins
// move only by the stimulus, whose events vcd_record_inputs writes.
inline void vcd_key(const Cpu& cpu, bool with_pc, uint64_t& low, uint64_t& high) {
    std::memcpy(&low, cpu.memory, sizeof low);
    std::memcpy(&high, cpu.memory + 8, sizeof high);
    high ^= static_cast<uint64_t>(cpu.cc & cc_interrupt_mask) << 56;
    if (with_pc) high ^= static_cast<uint64_t>(cpu.pc) << 40;
}

inline void vcd_key(const VcdWriter& vcd, const Cpu& cpu, uint64_t& low, uint64_t& high) {
    vcd_key(cpu, vcd.with_pc, low, high);
}

inline void vcd_observe(VcdWriter& vcd, const Cpu& cpu, uint64_t cycle) {
    uint64_t low;
    uint64_t high;
    vcd_key(vcd, cpu, low, high);
    if (low == vcd.key_low && high == vcd.key_high) return;
    vcd_record(vcd, cpu, cycle);
}

// Writes the end time, so that the last values have a length, and the rest
// of the buffer.
void vcd_finish(VcdWriter& vcd, const Cpu& cpu);

}  // namespace sim
