// Translation of S1-S9 and Intel HEX record text in the source store into
// the object stream, for object code made by other tools. Records whose
// checksum does not match, or that hold a character that is not a hex digit,
// are translated as read and counted: a warning row after " TRANSLATION OK"
// names the count, beeps and ends a batch run.
#pragma once

#include "core/products.h"
#include "core/text_store.h"

enum class RecordFormat { s_records, intel_hex };

// What a translation hands back beside the object stream it filled.
struct TranslationResult {
    // error_flag with the offending record's start after a format error, or
    // a stream too long for the object buffer.
    ErrorMark error_mark;
    // A failure or damaged records: a batch run must not go on to send it.
    bool ends_batch = false;
};

// The translation of `source` into the object stream of `made`, its title,
// progress and result on the screen. The listing and `made` are emptied
// first.
TranslationResult translate_records(RecordFormat format, const TextStore& source,
                                    TextStore& listing, Products& made);

// OTHERS, OBJECT, [S] S1-S9: S1 data records and the S9 end record, from the
// run's source into its products, the mark kept there for the editor; a
// failure or damaged records end a batch run.
void translate_s_records();
// OTHERS, OBJECT, [I] INTEL HEX: type 00 data records and the type 01 end record.
void translate_intel_hex();
// " FORMAT ERROR " with the beep, during translate_records: no object, no
// listing, the batch run to end, and the error mark on the offending record.
void report_format_error();
