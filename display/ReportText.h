// How the failure report words a failure, for the window and the command line alike.
#pragma once

#include <string>

namespace display {

// The message as the failure report shows it: a full stop is added when the last character
// sorts after '.', so "File not found" becomes "File not found." and "Done!" stays.
std::string FailureReportText(std::string message);

// A name as a line of a report shows it: a line end, a tab or another control byte in it is
// written as \n, \r, \t or \xHH, so that one name stays on one line and a script reading the
// lines cannot be led to take part of a name for the next line.
std::string NameOnOneLine(const std::string& name);

}  // namespace display
