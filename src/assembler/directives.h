// The eight directives (statement_index 1..8): END, PGE, RMB, ORG, FCB, FDB,
// FCC and EQU, with the read cursor at operand_start.
#pragma once

void process_directive();
