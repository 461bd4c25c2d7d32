// The serial story of a log in quillbeck-cli's words: the lines a check adds for serial
// numbers, and the series a run writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "logconv/cabrillo/SerialSeries.h"
#include "logconv/cabrillo/SerialStory.h"

namespace cli {

// "20m 1 to 3412, 15m 1 to 2100", "transmitter 0 1 to 11", or "1 to 16" for the whole log.
std::string SeriesText(const std::vector<logconv::SeriesRange>& series);

// How the old groups run (or where they break), the options that keep them as they are, and
// the numbers a run as line asks for would change; a line each, without the log's name.
std::vector<std::string> SerialStoryLines(const logconv::SerialStory& story,
                                          const CommandLine& line, std::int64_t xQsoLines);

}  // namespace cli
