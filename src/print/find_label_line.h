// Finding the listing line that carries a label.
#pragma once

#include <string>

#include "core/text_store.h"

struct LabelLine {
    bool found;
    TextPos line_start;  // start of the label's line, when found
};

// Shows "SEARCHING name..." while it searches the listing from its start
// and erases it afterwards. A line carries the label when its label field
// (from column 13) begins with the name, byte for byte, followed by a blank;
// comment lines ('*' in column 13) and lines without a label are passed over:
// the label-field search of core/text_search.h over the listing view.
LabelLine find_label_line(const std::string& name);
