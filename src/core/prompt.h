// The prompt line: ">:" and a field of up to `max_length` characters, upper
// case, taken when Enter is pressed. ESC on a typed field blanks it and the
// field starts over; ESC on an empty field cancels.
#pragma once

#include <string>

// The field lengths of the prompts: a file or label name, and a path.
constexpr int name_prompt_length = 8;
constexpr int path_prompt_length = 64;

struct PromptAnswer {
    std::string text;        // what was typed; empty when cancelled or nothing was typed
    bool cancelled = false;  // ESC on the empty field ended the prompt
};

PromptAnswer prompt_input(int max_length);
