// Loads libcups by its run-time name and binds each function by name; one
// that is missing (a library too old) counts as no library at all.
#include "printer/cups_library.h"

#include <dlfcn.h>

#include <string>

#include "printer/printer.h"

namespace {

// The library as loaded on first use: its run-time name and its bound
// functions. dlopen keeps the library once per process, so its binding
// is kept the same way, for every print of the run.
struct LoadedCups {
    std::string file_name = printer_cups_library_name;
    CupsLibrary library;
    bool loaded = false;
};
LoadedCups cups_loaded;

template <typename Function>
bool bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

bool bind_all(void* handle, CupsLibrary& l) {
    return bind(handle, "cupsServer", l.cupsServer) && bind(handle, "ippPort", l.ippPort) &&
           bind(handle, "cupsEncryption", l.cupsEncryption) &&
           bind(handle, "httpConnect2", l.httpConnect2) &&
           bind(handle, "httpSetTimeout", l.httpSetTimeout) &&
           bind(handle, "httpClose", l.httpClose) &&
           bind(handle, "httpAssembleURIf", l.httpAssembleURIf) &&
           bind(handle, "ippNewRequest", l.ippNewRequest) &&
           bind(handle, "ippAddString", l.ippAddString) &&
           bind(handle, "ippGetStatusCode", l.ippGetStatusCode) &&
           bind(handle, "ippDelete", l.ippDelete) &&
           bind(handle, "cupsDoRequest", l.cupsDoRequest) &&
           bind(handle, "cupsGetNamedDest", l.cupsGetNamedDest) &&
           bind(handle, "cupsGetOption", l.cupsGetOption) &&
           bind(handle, "cupsFreeDests", l.cupsFreeDests) &&
           bind(handle, "cupsCopyDestInfo", l.cupsCopyDestInfo) &&
           bind(handle, "cupsFreeDestInfo", l.cupsFreeDestInfo) &&
           bind(handle, "cupsCreateDestJob", l.cupsCreateDestJob) &&
           bind(handle, "cupsStartDestDocument", l.cupsStartDestDocument) &&
           bind(handle, "cupsWriteRequestData", l.cupsWriteRequestData) &&
           bind(handle, "cupsFinishDestDocument", l.cupsFinishDestDocument) &&
           bind(handle, "cupsCancelDestJob", l.cupsCancelDestJob);
}

}  // namespace

const CupsLibrary* cups_library() {
    if (cups_loaded.loaded) return &cups_loaded.library;
    void* handle = dlopen(cups_loaded.file_name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    CupsLibrary found{};
    if (!bind_all(handle, found)) {
        dlclose(handle);
        return nullptr;
    }
    cups_loaded.library = found;
    cups_loaded.loaded = true;
    return &cups_loaded.library;
}

bool printer_cups_installed() {
    return cups_library() != nullptr;
}

void printer_set_cups_library_name(const std::string& name) {
    cups_loaded.file_name = name;
    cups_loaded.loaded = false;
}
