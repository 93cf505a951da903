// What the print tests share: a printer variable set for one test, the
// listing split into lines, and a program whose listing lines are known.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "session.h"

// Sets QUILLMOR_<name> for the object's lifetime; a null value unsets it.
class PrinterVariable {
  public:
    PrinterVariable(const std::string& printer_name, const char* value);
    ~PrinterVariable();
    PrinterVariable(const PrinterVariable&) = delete;
    PrinterVariable& operator=(const PrinterVariable&) = delete;

  private:
    std::string variable_;
};

// TEST.SRC; its listing lines, from 0:
//   0 comment   1 START   2 LOOP   3 an operand START, a comment NEXT
//   4 NEXT   5 comment *HIDDEN   6 an operand ONLY   7 LOOPS   8 LAST (END)
extern const char print_test_program[];
constexpr size_t print_test_lines = 9;

// Keys that load TEST.SRC and assemble it, from the main menu.
Keys load_and_assemble();

// The listing's lines with their CR LF, and lines first .. last joined.
std::vector<std::string> listing_lines();
std::string listing_lines(size_t first, size_t last);

// Runs `body` in a child process, for a print that may hang: the child's
// exit status, or -1 when it did not end within `seconds` (it is then
// killed) or a signal ended it.
int status_within(int seconds, const std::function<int()>& body);
