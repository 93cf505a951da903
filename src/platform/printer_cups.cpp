// Printers that are CUPS queues: the destination's state from the scheduler,
// and each print as one job of the raw document format, so that CUPS passes
// the bytes on unchanged (no filters, no page headers). Every print opens its
// own connection to the scheduler and closes it at the end.
#include <cups/cups.h>

#include <cstring>

#include "platform/printer_backend.h"

namespace {

constexpr int connect_timeout_ms = 30000;
constexpr const char* state_idle = "3";
constexpr const char* state_processing = "4";

struct CupsJob {
    http_t* http = nullptr;
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    int job_id = 0;
};

CupsJob job;

http_t* connect_to_scheduler() {
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        connect_timeout_ms, nullptr);
}

// The successful-ok statuses all lie below the redirection ones.
bool succeeded(ipp_status_t status) {
    return status >= IPP_STATUS_OK && status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

cups_dest_t* find_destination(http_t* http, const std::string& queue) {
    return cupsGetNamedDest(http, queue.empty() ? nullptr : queue.c_str(), nullptr);
}

bool option_is(const cups_dest_t* dest, const char* name, const char* value) {
    const char* found = cupsGetOption(name, dest->num_options, dest->options);
    return found != nullptr && std::strcmp(found, value) == 0;
}

void release_job() {
    if (job.info != nullptr) cupsFreeDestInfo(job.info);
    if (job.dest != nullptr) cupsFreeDests(1, job.dest);
    if (job.http != nullptr) httpClose(job.http);
    job = CupsJob{};
}

// Gives the job up. The connection may be inside an unfinished document, so
// the cancel goes over a new one.
void cancel_job() {
    if (job.job_id > 0 && job.dest != nullptr) {
        httpClose(job.http);
        job.http = connect_to_scheduler();
        if (job.http != nullptr) cupsCancelDestJob(job.http, job.dest, job.job_id);
    }
    release_job();
}

bool cups_ready(const std::string& queue) {
    http_t* http = connect_to_scheduler();
    if (http == nullptr) return false;
    cups_dest_t* dest = find_destination(http, queue);
    bool ready = false;
    if (dest != nullptr) {
        ready = (option_is(dest, "printer-state", state_idle) ||
                 option_is(dest, "printer-state", state_processing)) &&
                option_is(dest, "printer-is-accepting-jobs", "true");
        cupsFreeDests(1, dest);
    }
    httpClose(http);
    return ready;
}

bool cups_open(const std::string& queue, const std::string& title) {
    if (job.http != nullptr) return false;
    job.http = connect_to_scheduler();
    if (job.http != nullptr) job.dest = find_destination(job.http, queue);
    if (job.dest != nullptr) job.info = cupsCopyDestInfo(job.http, job.dest);
    if (job.info == nullptr ||
        !succeeded(cupsCreateDestJob(job.http, job.dest, job.info, &job.job_id, title.c_str(), 0,
                                     nullptr))) {
        cancel_job();
        return false;
    }
    if (cupsStartDestDocument(job.http, job.dest, job.info, job.job_id, title.c_str(),
                              CUPS_FORMAT_RAW, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        cancel_job();
        return false;
    }
    return true;
}

bool cups_write(const uint8_t* bytes, uint32_t count) {
    return cupsWriteRequestData(job.http, reinterpret_cast<const char*>(bytes), count) ==
           HTTP_STATUS_CONTINUE;
}

bool cups_finish(bool complete) {
    if (complete && succeeded(cupsFinishDestDocument(job.http, job.dest, job.info))) {
        release_job();
        return true;
    }
    cancel_job();
    return false;
}

}  // namespace

const PrinterBackend printer_cups_backend{cups_ready, cups_open, cups_write, cups_finish};
