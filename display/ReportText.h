// How the failure report words a failure, for the window and the command line alike.
#pragma once

#include <string>

namespace display {

// The message as the failure report shows it: a full stop is added when the last character
// sorts after '.', so "File not found" becomes "File not found." and "Done!" stays.
std::string FailureReportText(std::string message);

}  // namespace display
