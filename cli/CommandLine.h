// The command line of quillbeck-cli: what it asks for, read from its arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/cabrillo/QsoLine.h"
#include "logconv/cabrillo/SerialSeries.h"

namespace cli {

// The name that stands for the standard input (and the standard output) as the log.
inline constexpr char kStandardStreams[] = "-";

struct CommandLine {
  enum class Action { kRewrite, kCheck, kFinish, kHelp, kVersion, kUsageError };
  Action action = Action::kUsageError;
  logconv::ControlGroupMode mode = logconv::ControlGroupMode::cgSerialNumber;
  logconv::Text fixedText;
  std::int64_t firstSerial = 1;
  bool firstGiven = false;
  // The first line of each log whose contact lines get a new group; with serial numbers and
  // no --first, each series goes on from the log's own numbers before it.
  std::int64_t fromLine = 1;
  // One series over each log, or one per band or per transmitter ID.
  logconv::SerialSeries series = logconv::SerialSeries::kWholeLog;
  // "X-QSO:" lines get their group too, in their place in the series.
  bool xQso = false;
  // Serial numbers for a log whose CONTEST: line names a contest that sends none.
  bool anyContest = false;
  // Where each log's old bytes are kept: the log's name followed by this; empty for nowhere.
  logconv::Text backupSuffix;
  // In the order given; a log given twice is rewritten twice. "-" before "--" is the standard
  // input, and then the only log.
  std::vector<logconv::Text> logs;
  bool standardStreams = false;
  // What is wrong with the command line, for kUsageError.
  logconv::Text error;
};

// Reads the arguments after the program's name:
//   (--serial [--first N] [--per band|transmitter] [--any-contest] | --text TEXT)
//   [--from LINE] [--x-qso] [--check] [--backup[=SUFFIX]] [--] LOG...
// or --finish [--] LOG..., or -h/--help, or -V/--version. An option's value may follow it as
// the next argument or after "=". Everything after "--" is a log, however it is named.
CommandLine ParseCommandLine(const std::vector<logconv::Text>& arguments);

}  // namespace cli
