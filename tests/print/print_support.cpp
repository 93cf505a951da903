#include "print_support.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/text_store.h"

PrinterVariable::PrinterVariable(const std::string& printer_name, const char* value)
    : variable_("QUILLMOR_" + printer_name) {
    if (value == nullptr) {
        unsetenv(variable_.c_str());
    } else {
        setenv(variable_.c_str(), value, 1);
    }
}

PrinterVariable::~PrinterVariable() {
    unsetenv(variable_.c_str());
}

const char print_test_program[] =
    "* PRINT TEST, HIDDEN IN A COMMENT\r\n"
    "START   LDA  #1\r\n"
    "LOOP    BRA  LOOP\r\n"
    "        STA  START   ; NEXT TIME\r\n"
    "NEXT    NOP\r\n"
    "*HIDDEN\r\n"
    "        NOP  ONLY\r\n"
    "LOOPS   NOP\r\n"
    "LAST    END\r\n";

Keys load_and_assemble() {
    return Keys{}.type("LTEST").enter().type("A");
}

std::vector<std::string> listing_lines() {
    const std::string text = store_text(listing_buffer);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end + 2 - start));
    }
    return lines;
}

std::string listing_lines(size_t first, size_t last) {
    const std::vector<std::string> lines = listing_lines();
    std::string joined;
    for (size_t k = first; k <= last && k < lines.size(); ++k) joined += lines[k];
    return joined;
}

int status_within(int seconds, const std::function<int()>& body) {
    constexpr int check_milliseconds = 20;
    const pid_t child = fork();
    if (child == 0) _exit(body());
    if (child < 0) return -1;
    int status = 0;
    for (int waited = 0; waited < seconds * 1000; waited += check_milliseconds) {
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        poll(nullptr, 0, check_milliseconds);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}
