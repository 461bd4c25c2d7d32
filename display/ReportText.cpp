// How the failure report words a failure, for the window and the command line alike.
#include "display/ReportText.h"

namespace display {

std::string FailureReportText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

}  // namespace display
