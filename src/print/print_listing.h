// PRINT ASM: the listing to the printer, whole or between labels.
#pragma once

// The main menu's command: "PRINT", then the range menu until ESC.
void print_listing();
