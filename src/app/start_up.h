// The program entry: shared state, configuration, command tail, main menu.
#pragma once

#include <string>

// Runs the whole program for the given command tail (the words after the
// program name joined by blanks) and returns when QUIT was chosen.
void start_up(const std::string& command_tail);
