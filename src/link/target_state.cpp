#include "link/target_state.h"

bool exec_mode = false;
std::string capture_text;
