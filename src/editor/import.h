// Ctrl+P: a source file from disc inserted in front of the cursor line.
#pragma once

void import_file();
