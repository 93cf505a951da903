// One tool output written whole: created through the platform's replacement
// of a file (a temporary file beside it renamed over it, or straight into a
// device, a FIFO or a standard stream), every byte written, then closed; on
// any failure the temporary file is given up and the old file stays. Returns
// dos_ok or the error; each tool words the failure itself.
#pragma once

#include <string>

#include "platform/files.h"

DosError write_whole_output(const std::string& path, const std::string& bytes);
