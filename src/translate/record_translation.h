// Translation of S1-S9 and Intel HEX record text in the source store into
// the object stream, for object code made by other tools. Records whose
// checksum does not match, or that hold a character that is not a hex digit,
// are translated as read and counted: a warning row after " TRANSLATION OK"
// names the count, beeps and ends a batch run.
#pragma once

// OTHERS, OBJECT, [S] S1-S9: S1 data records and the S9 end record.
void translate_s_records();
// OTHERS, OBJECT, [I] INTEL HEX: type 00 data records and the type 01 end record.
void translate_intel_hex();
// " FORMAT ERROR " with the beep: no object, no listing, batch run ended, and
// the error mark on the offending record for the editor.
void report_format_error();
