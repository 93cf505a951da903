// The U command's records: the memory 0x080-0x7FF that is not 0x00, as S1
// records of at most 16 data bytes, then an S9 record; each line ends CR LF.
#pragma once

#include <string>

#include "chip/chip.h"

namespace sim {

void append_upload_records(std::string& out, const Cpu& cpu);

}  // namespace sim
