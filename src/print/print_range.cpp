#include "print/print_range.h"

#include "core/file_names.h"
#include "core/run_notes.h"
#include "core/shared_state.h"
#include "core/status.h"
#include "platform/screen.h"
#include "printer/printer.h"

namespace {

// The whole range as one print; false when the printer refused any of it.
bool send_range(const TextPieces& range, const std::string& title) {
    if (!printer_open(shared.printer_device, title)) return false;
    // printer_close gives up a print whose writes failed, so its result alone tells.
    printer_write(range.first, range.first_count);
    if (range.second_count > 0) printer_write(range.second, range.second_count);
    return printer_close();
}

// The reason for the line after the run: what the printer's report found,
// or, for a print that started, that the printer stopped taking it.
void note_print_failure(bool was_ready) {
    const PrinterReport report = printer_report(shared.printer_device);
    if (was_ready) {
        note_failure(report.what, "the print was not taken whole");
    } else {
        note_failure(report.what, report.found + (report.advice.empty() ? "" : "; " + report.advice));
    }
}

}  // namespace

void print_range(const TextPieces& range) {
    show_in_progress();
    const std::string listing_name = name_stem(shared.current_file_name) + ".ASM";
    const bool ready = printer_ready(shared.printer_device);
    if (!ready || !send_range(range, listing_name)) {
        note_print_failure(ready);
        clear_status_line();
        show_failure(" ERROR ON " + shared.printer_device);
        return;
    }
    clear_status_line();
    show_result(" " + listing_name + " PRINTED");
}
