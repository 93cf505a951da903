// The simulated unit behind a `sim` serial port. There is one unit for the
// whole run: it is powered on at the first open, and its memory and a
// running program outlive every connection, as the hardware's do.
//
// serial_sim_power_off  switches the unit off, so that the next open powers
//                       it on afresh (tests start from a fresh unit). False,
//                       and nothing changes, while a sim port is open.
// serial_sim_unit       the unit itself, for tests to look at.
#pragma once

namespace sim {
struct Unit;
}

bool serial_sim_power_off();
const sim::Unit& serial_sim_unit();
