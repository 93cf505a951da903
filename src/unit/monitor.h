// The unit's monitor, as the link events drive it (see sim_link.h for the
// public side). Shared by the monitor's own source files.
#pragma once

#include <cstdint>

#include "base/ascii.h"
#include "unit/unit.h"

namespace sim {

constexpr int64_t upload_answer_wait = 2'000'000;  // microseconds
// A load whose stream stops without its end record ends after this silence.
constexpr int64_t load_silence_limit = 1'000'000;  // microseconds

void monitor_power_on(Unit& unit);
// A byte received while the line is not in break.
void monitor_take_byte(Unit& unit, uint8_t byte);
// A break began: a running program stops, any dialog is left.
void monitor_break_seen(Unit& unit);
void monitor_short_break(Unit& unit);
void monitor_long_break(Unit& unit);
// Time has reached `time`: runs a paced program up to it, ends an upload
// that got no answer and a load that has gone silent.
void monitor_advance(Unit& unit, int64_t time);
// When the monitor next acts without a byte: now while a program runs, the
// end of the upload wait or of a load's silence; otherwise no_monitor_event.
constexpr int64_t no_monitor_event = INT64_MAX;
int64_t monitor_next_event(const Unit& unit);

// Between the monitor's files.
void monitor_to_prompt(Unit& unit);
void monitor_start_entry(Unit& unit, Dialog dialog, uint8_t max_digits);
void monitor_start_run(Unit& unit);
void monitor_single_step(Unit& unit);
void monitor_send_upload(Unit& unit);
void monitor_finish_load(Unit& unit);
// The command of a key at the prompt; false for a key that is none.
bool monitor_start_command(Unit& unit, uint8_t key);

}  // namespace sim
