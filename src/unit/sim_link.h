// The simulated unit as a serial device: the narrow interface through which
// the target link (device `sim`), quillmor-unit's tests and the fuzzer talk
// to it. Every call acts on one Unit record owned by the caller.
//
// Time is the link's clock in seconds, 0 at power-on; it only moves forward
// (a time earlier than the unit's clock counts as now). Breaks take the time
// at which they begin and end; unit_advance_time moves the clock on by a
// span. While time passes, a running program executes at 1 MHz (one machine
// cycle per microsecond), and the unit settles breaks and time-outs.
//
// unit_reset_power_on   clears the whole unit; the unit then waits at its
//                       prompt without having sent anything.
// unit_receive_byte     a byte arrives from the PC. Discarded while the line
//                       is in break; ignored while a program runs.
// unit_break_begin      the PC holds the line in break from `time`: a
//                       running program stops at once.
// unit_break_end        the PC releases the line at `time`. What the next
//                       break means depends on the gap since this release:
//                       under 0.1 s it continues this break (one break, as
//                       if the line had stayed in break); from 0.1 s to under
//                       0.3 s the two make a long break; a gap of 0.3 s or
//                       more, or none coming, leaves this break (or the long
//                       break so far) to stand alone. One break is a short
//                       break. The unit answers 0.3 s after the last release,
//                       or at once when a byte comes first.
// unit_advance_time     the link's clock moves on by `seconds`.
// unit_time             the unit's clock, in seconds.
// unit_next_event_time  the unit's clock time, in seconds, of the next thing
//                       the unit does on its own: a break sequence settling,
//                       the upload wait or a silent load's 1 s ending. Now
//                       while a program runs (its time must pass without a
//                       pause); +infinity while the unit only waits for bytes
//                       or for the line to leave break.
// unit_program_running  whether a program runs (V R), so that nothing the
//                       unit does can be seen until it stops or something
//                       reaches it.
// unit_take_output      moves up to `capacity` bytes the unit has sent, in
//                       order, into `destination`; returns how many. Bytes
//                       left over stay queued for the next call.
// unit_pending_output   how many sent bytes wait to be taken.
// unit_set_stimulus     gives every later run of V R the stimulus: at the
//                       start of each run every input pin, the interrupt
//                       pin and the timer pin go high, and the stimulus
//                       starts again from its first line, its time 0 at the
//                       run's first cycle (1 cycle a microsecond). A single
//                       step (V S) sees none of it. Kept over power-on. A
//                       program already running gets it from now on, timed
//                       from its own start (lines already past are skipped).
// unit_clear_stimulus   runs go without a stimulus again, their pins as
//                       they were left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "unit/unit.h"

namespace sim {

void unit_reset_power_on(Unit& unit);
void unit_receive_byte(Unit& unit, uint8_t byte);
void unit_break_begin(Unit& unit, double time);
void unit_break_end(Unit& unit, double time);
void unit_advance_time(Unit& unit, double seconds);
double unit_time(const Unit& unit);
double unit_next_event_time(const Unit& unit);
bool unit_program_running(const Unit& unit);
size_t unit_take_output(Unit& unit, uint8_t* destination, size_t capacity);
size_t unit_pending_output(const Unit& unit);
void unit_set_stimulus(Unit& unit, const Stimulus& stimulus);
void unit_clear_stimulus(Unit& unit);

}  // namespace sim
