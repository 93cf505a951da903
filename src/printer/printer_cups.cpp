// Printers that are CUPS queues: the destination's state from the scheduler,
// and each print as one job of the raw document format, so that CUPS passes
// the bytes on unchanged (no filters, no page headers). Every print opens its
// own connection to the scheduler and closes it at the end.
//
// A scheduler that takes the connection and never answers must not hold the
// program for the minutes libcups waits by default: the connection is given
// a time limit (httpConnect2), and so is every request and every piece of
// the print sent on it. A scheduler on this machine or the network answers
// in milliseconds; a few seconds mean it is hung. libcups waits on the
// connection in short steps (httpSetTimeout) and asks keep_waiting after
// each step that brought nothing; it gives up at the request's limit, at the
// print's overall limit and at once on a terminating signal
// (printer_limits.h). A cancel gets a short time of its own.
//
// libcups is loaded by the first status query or print (cups_library.h);
// without it neither can succeed.
#include <cstring>

#include "printer/cups_library.h"
#include "printer/printer.h"
#include "printer/printer_backend.h"
#include "printer/printer_limits.h"

namespace {

constexpr int connect_timeout_ms = 5000;
constexpr int64_t request_timeout_ms = 5000;
constexpr int64_t cancel_timeout_ms = 1000;
// How often a wait on the scheduler looks at the limits and for a signal.
constexpr double wait_step_seconds = 0.05;
// The print goes in pieces, each one a wait of its own.
constexpr uint32_t piece_bytes = 4096;
constexpr const char* state_idle = "3";
constexpr const char* state_processing = "4";

struct CupsJob {
    http_t* http = nullptr;
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    int job_id = 0;
};

// The print in progress through the scheduler: the loaded library (set by
// cups_ready and cups_open before any other call), the job, when the present
// request (or piece of the print) started, and whether it is the cancel of a
// failed print. At namespace scope because libcups asks keep_waiting, a
// callback of its own, about the request in progress; one print runs at a
// time.
struct CupsPrint {
    const CupsLibrary* cups = nullptr;
    CupsJob job;
    int64_t request_started = 0;
    bool cancelling = false;
};
CupsPrint print_job;

void start_request() {
    print_job.request_started = printer_now_milliseconds();
}

// Asked by libcups after each wait step without progress: 1 waits on.
int keep_waiting(http_t*, void*) {
    const int64_t waited = printer_now_milliseconds() - print_job.request_started;
    if (print_job.cancelling) return waited < cancel_timeout_ms ? 1 : 0;
    return !print_limits_stop() && waited < request_timeout_ms ? 1 : 0;
}

http_t* connect_to_scheduler() {
    start_request();
    http_t* http = print_job.cups->httpConnect2(
        print_job.cups->cupsServer(), print_job.cups->ippPort(), nullptr, AF_UNSPEC,
        print_job.cups->cupsEncryption(), 1, connect_timeout_ms, nullptr);
    if (http != nullptr)
        print_job.cups->httpSetTimeout(http, wait_step_seconds, keep_waiting, nullptr);
    return http;
}

// The successful-ok statuses all lie below the redirection ones.
bool succeeded(ipp_status_t status) {
    return status >= IPP_STATUS_OK && status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// Whether the scheduler, asked over `http` (within its time limits), has
// the queue `name`.
bool scheduler_has_queue(http_t* http, const std::string& name) {
    char uri[HTTP_MAX_URI];
    print_job.cups->httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr,
                                     "localhost", print_job.cups->ippPort(), "/printers/%s",
                                     name.c_str());
    ipp_t* request = print_job.cups->ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    print_job.cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                                 uri);
    print_job.cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD,
                                 "requested-attributes", nullptr, "printer-state");
    ipp_t* response = print_job.cups->cupsDoRequest(http, request, "/");
    const bool found = response != nullptr && succeeded(print_job.cups->ippGetStatusCode(response));
    print_job.cups->ippDelete(response);
    return found;
}

// The destination over `http`. A named queue is looked up on the scheduler
// first: for a name it does not find, cupsGetNamedDest goes on to look for
// printers on the network over a connection of its own, without our limits.
cups_dest_t* find_destination(http_t* http, const std::string& queue) {
    if (queue.empty()) return print_job.cups->cupsGetNamedDest(http, nullptr, nullptr);
    if (!scheduler_has_queue(http, queue)) return nullptr;
    return print_job.cups->cupsGetNamedDest(http, queue.c_str(), nullptr);
}

bool option_is(const cups_dest_t* dest, const char* name, const char* value) {
    const char* found = print_job.cups->cupsGetOption(name, dest->num_options, dest->options);
    return found != nullptr && std::strcmp(found, value) == 0;
}

void release_job() {
    if (print_job.job.info != nullptr) print_job.cups->cupsFreeDestInfo(print_job.job.info);
    if (print_job.job.dest != nullptr) print_job.cups->cupsFreeDests(1, print_job.job.dest);
    if (print_job.job.http != nullptr) print_job.cups->httpClose(print_job.job.http);
    print_job.job = CupsJob{};
}

// Gives the job up. The connection may be inside an unfinished document, so
// the cancel goes over a new one.
void cancel_job() {
    if (print_job.job.job_id > 0 && print_job.job.dest != nullptr) {
        print_job.cups->httpClose(print_job.job.http);
        print_job.cancelling = true;
        print_job.job.http = connect_to_scheduler();
        if (print_job.job.http != nullptr)
            print_job.cups->cupsCancelDestJob(print_job.job.http, print_job.job.dest,
                                              print_job.job.job_id);
        print_job.cancelling = false;
    }
    release_job();
}

bool cups_ready(const std::string& queue) {
    print_job.cups = cups_library();
    if (print_job.cups == nullptr) return false;
    http_t* http = connect_to_scheduler();
    if (http == nullptr) return false;
    cups_dest_t* dest = find_destination(http, queue);
    bool ready = false;
    if (dest != nullptr) {
        ready = (option_is(dest, "printer-state", state_idle) ||
                 option_is(dest, "printer-state", state_processing)) &&
                option_is(dest, "printer-is-accepting-jobs", "true");
        print_job.cups->cupsFreeDests(1, dest);
    }
    print_job.cups->httpClose(http);
    return ready;
}

// The state of a queue in words: printer-state 3 idle, 4 processing, 5 stopped.
std::string state_words(const cups_dest_t* dest) {
    if (option_is(dest, "printer-state", state_idle)) return "idle";
    if (option_is(dest, "printer-state", state_processing)) return "printing";
    return "stopped";
}

bool cups_open(const std::string& queue, const std::string& title) {
    if (print_job.job.http != nullptr) return false;
    print_job.cups = cups_library();
    if (print_job.cups == nullptr) return false;
    print_job.job.http = connect_to_scheduler();
    if (print_job.job.http != nullptr)
        print_job.job.dest = find_destination(print_job.job.http, queue);
    if (print_job.job.dest != nullptr)
        print_job.job.info =
            print_job.cups->cupsCopyDestInfo(print_job.job.http, print_job.job.dest);
    if (print_job.job.info == nullptr ||
        !succeeded(print_job.cups->cupsCreateDestJob(print_job.job.http, print_job.job.dest,
                                                     print_job.job.info, &print_job.job.job_id,
                                                     title.c_str(), 0, nullptr))) {
        cancel_job();
        return false;
    }
    if (print_job.cups->cupsStartDestDocument(
            print_job.job.http, print_job.job.dest, print_job.job.info, print_job.job.job_id,
            title.c_str(), CUPS_FORMAT_RAW, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        cancel_job();
        return false;
    }
    return true;
}

bool cups_write(const uint8_t* bytes, uint32_t count) {
    while (count > 0) {
        const uint32_t piece = count < piece_bytes ? count : piece_bytes;
        start_request();
        if (print_job.cups->cupsWriteRequestData(print_job.job.http,
                                                 reinterpret_cast<const char*>(bytes),
                                                 piece) != HTTP_STATUS_CONTINUE ||
            print_limits_stop()) {
            return false;
        }
        print_limits_accepted(piece);
        bytes += piece;
        count -= piece;
    }
    return true;
}

bool cups_finish(bool complete) {
    start_request();
    if (complete && succeeded(print_job.cups->cupsFinishDestDocument(
                        print_job.job.http, print_job.job.dest, print_job.job.info))) {
        release_job();
        return true;
    }
    cancel_job();
    return false;
}

}  // namespace

void cups_report(const std::string& queue, PrinterReport& report) {
    report.usable = false;
    print_job.cups = cups_library();
    if (print_job.cups == nullptr) {
        report.found = "libcups cannot be loaded, so no CUPS queue can print";
        report.advice =
            "install libcups2 (apt install libcups2), or set QUILLMOR_LPTn to a "
            "device or a file";
        return;
    }
    http_t* http = connect_to_scheduler();
    if (http == nullptr) {
        report.found = std::string("the CUPS scheduler (") + print_job.cups->cupsServer() +
                       ") does not answer";
        report.advice =
            "start CUPS (systemctl start cups), or set QUILLMOR_LPTn to a device or a file";
        return;
    }
    cups_dest_t* dest = find_destination(http, queue);
    if (dest == nullptr) {
        report.found = queue.empty() ? "no default CUPS destination" : "no CUPS queue " + queue;
        report.advice = queue.empty() ? "choose one with lpoptions -d QUEUE (lpstat -p lists the "
                                        "queues), or set LPDEST or PRINTER, or QUILLMOR_LPTn to "
                                        "cups:QUEUE, a device or a file"
                                      : "lpstat -p lists the queues";
        print_job.cups->httpClose(http);
        return;
    }
    const std::string name = dest->name != nullptr ? dest->name : queue;
    const bool accepting = option_is(dest, "printer-is-accepting-jobs", "true");
    const std::string state = state_words(dest);
    report.found = "CUPS queue " + name + ": " + state +
                   (accepting ? ", accepting jobs" : ", not accepting jobs");
    report.usable = accepting && state != "stopped";
    if (!accepting) {
        report.advice = "cupsaccept " + name;
    } else if (!report.usable) {
        report.advice = "cupsenable " + name;
    }
    print_job.cups->cupsFreeDests(1, dest);
    print_job.cups->httpClose(http);
}

const PrinterBackend printer_cups_backend{cups_ready, cups_open, cups_write, cups_finish};
