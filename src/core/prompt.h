// The prompt line: ">:" and a field of up to prompt_max_length characters,
// upper case. Sets prompt_answer (empty when cancelled or nothing was typed)
// and resets prompt_max_length to 8.
#pragma once

void prompt_input();
