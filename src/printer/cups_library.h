// libcups, loaded when the first print goes to a CUPS queue rather than at
// every start: the library and the thirty-odd shared objects it brings cost
// a start-up more than the rest of the program. The functions the CUPS
// backend calls are looked up once the library is loaded; it then stays
// loaded. A machine without libcups prints to devices and files as ever,
// and a print to a queue fails as one to a queue that is not there.
//
// cups_library  the functions, loading the library on the first call; null
//               when it cannot be loaded or lacks one of them (asked again
//               on the next call, so that a library installed meanwhile is
//               found).
#pragma once

#include <cups/cups.h>

struct CupsLibrary {
    decltype(&::cupsServer) cupsServer;
    decltype(&::ippPort) ippPort;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::httpSetTimeout) httpSetTimeout;
    decltype(&::httpClose) httpClose;
    decltype(&::httpAssembleURIf) httpAssembleURIf;
    decltype(&::ippNewRequest) ippNewRequest;
    decltype(&::ippAddString) ippAddString;
    decltype(&::ippGetStatusCode) ippGetStatusCode;
    decltype(&::ippDelete) ippDelete;
    decltype(&::cupsDoRequest) cupsDoRequest;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest;
    decltype(&::cupsGetOption) cupsGetOption;
    decltype(&::cupsFreeDests) cupsFreeDests;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
    decltype(&::cupsCreateDestJob) cupsCreateDestJob;
    decltype(&::cupsStartDestDocument) cupsStartDestDocument;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData;
    decltype(&::cupsFinishDestDocument) cupsFinishDestDocument;
    decltype(&::cupsCancelDestJob) cupsCancelDestJob;
};

const CupsLibrary* cups_library();
