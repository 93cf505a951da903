// A whole connection to the unit, from opening the port to closing it: the
// opening break, then the terminal passes (keys to the unit, its text to the
// screen, breaks, the execution script, the ASM monitor) until ESC, or an
// upload the source cannot take.
#pragma once

#include "link/link_state.h"

void target_terminal(Link& link);
