// What the unit sends, taken one event at a time at the polling points of
// line_signals.h: text for the screen, the control bytes 0x80 to 0x83, the
// uploaded file.
#pragma once

#include "link/link_state.h"
#include "serial/serial_port.h"

void receive_handler(Link& link, const SerialEvent& event);
// A break ends an upload: the bytes stored so far stay (a note with the beep
// when the full source had to drop some).
void interrupt_upload(Connection& connection);
