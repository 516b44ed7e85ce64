#pragma once

// Test hook for the print command: when set, it stands in for the print dialog. It prepares
// the printer (for instance PDF output to a file) and returns true to print, false to cancel.

#include <functional>

class QPrinter;

extern std::function<bool(QPrinter& Printer)> PrintDialogHook;
