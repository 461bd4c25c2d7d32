// The command line of quillbeck-cli: what it asks for, read from its arguments.
#include "cli/CommandLine.h"

#include <charconv>
#include <limits>
#include <optional>

#include "cli/HostCommandLine.h"
#include "logconv/rewrite/LogRewrite.h"

namespace cli {

namespace {

CommandLine UsageError(logconv::Text error) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(error);
  return line;
}

// A whole number from 1 to largest, written in digits alone.
std::optional<std::int64_t> WholeNumberOf(const logconv::Text& text, std::int64_t largest) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, failed] = std::from_chars(text.data(), end, value);
  if (text.empty() || text[0] == '+' || text[0] == '-' || failed != std::errc() || stop != end ||
      value < 1 || value > largest) {
    return std::nullopt;
  }
  return value;
}

// The arguments one at a time, with the value an option takes: after "=" in the same
// argument, or else the next argument.
class Arguments {
 public:
  explicit Arguments(const std::vector<logconv::Text>& all) : all_(all) {}
  bool Next() { return ++at_ < all_.size(); }
  const logconv::Text& Current() const { return all_[at_]; }
  // The option's name, without any "=VALUE".
  logconv::Text Name() const { return Current().substr(0, Current().find('=')); }
  bool HasInlineValue() const { return Current().find('=') != logconv::Text::npos; }
  // The option's value; nothing when there is none to take.
  std::optional<logconv::Text> Value() {
    if (HasInlineValue()) return Current().substr(Current().find('=') + 1);
    if (at_ + 1 == all_.size()) return std::nullopt;
    return all_[++at_];
  }

 private:
  const std::vector<logconv::Text>& all_;
  std::size_t at_ = static_cast<std::size_t>(-1);
};

// --finish completes what a stopped run began, so it takes nothing that would change a run.
CommandLine FinishLine(CommandLine line, bool runOptionGiven) {
  if (runOptionGiven || !line.backupSuffix.empty()) {
    return UsageError("--finish takes only logs: it completes what the stopped run began");
  }
  if (line.logs.empty()) return UsageError("no log given");
  if (line.standardStreams) return UsageError("- (the standard input) leaves nothing to finish");
  line.action = CommandLine::Action::kFinish;
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<logconv::Text>& arguments) {
  CommandLine line;
  bool serial = false;
  bool text = false;
  bool check = false;
  bool finish = false;
  bool onlyLogs = false;
  Arguments next(arguments);
  while (next.Next()) {
    const logconv::Text& argument = next.Current();
    if (argument.empty()) return UsageError("an empty name names no log");
    if (!onlyLogs && IsSystemHelpOption(argument)) {
      line.action = CommandLine::Action::kHelp;
      return line;
    }
    if (onlyLogs || argument[0] != '-') {
      line.logs.push_back(argument);
      continue;
    }
    if (argument == kStandardStreams) {
      line.logs.push_back(argument);
      line.standardStreams = true;
      continue;
    }
    const logconv::Text name = argument.rfind("--", 0) == 0 ? next.Name() : argument;
    const bool valueGiven = name != argument;
    if (argument == "--") {
      onlyLogs = true;
    } else if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (argument == "--version" || argument == "-V") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (argument == "--serial") {
      serial = true;
    } else if (argument == "--check") {
      check = true;
    } else if (argument == "--x-qso") {
      line.xQso = true;
    } else if (argument == "--any-contest") {
      line.anyContest = true;
    } else if (argument == "--finish") {
      finish = true;
    } else if (name == "--text") {
      const auto value = next.Value();
      if (!value) return UsageError("--text needs the text to write");
      text = true;
      line.fixedText = *value;
    } else if (name == "--first") {
      const auto value = next.Value();
      const auto number =
          value ? WholeNumberOf(*value, logconv::kLargestFirstSerial) : std::nullopt;
      if (!number) return UsageError("--first needs a whole number from 1 to 999999999");
      line.firstGiven = true;
      line.firstSerial = *number;
    } else if (name == "--from") {
      const auto value = next.Value();
      const auto number =
          value ? WholeNumberOf(*value, std::numeric_limits<std::int64_t>::max()) : std::nullopt;
      if (!number) return UsageError("--from needs the number of a line of the log, 1 or more");
      line.fromLine = *number;
    } else if (name == "--per") {
      const auto value = next.Value();
      if (value == "band") {
        line.series = logconv::SerialSeries::kPerBand;
      } else if (value == "transmitter") {
        line.series = logconv::SerialSeries::kPerTransmitter;
      } else {
        return UsageError("--per takes band or transmitter");
      }
    } else if (name == "--backup") {
      line.backupSuffix = valueGiven ? next.Value().value_or("") : ".bak";
      if (line.backupSuffix.empty()) return UsageError("--backup= needs a suffix for the backup");
    } else {
      return UsageError("unknown option '" + argument + "'");
    }
  }
  if (finish) {
    return FinishLine(line, serial || text || line.firstGiven || check || line.anyContest ||
                                line.xQso || line.fromLine != 1 ||
                                line.series != logconv::SerialSeries::kWholeLog);
  }
  if (serial && text) return UsageError("--serial and --text cannot be given together");
  if (!serial && !text) return UsageError("choose --serial or --text TEXT");
  if (line.firstGiven && !serial) return UsageError("--first goes with --serial");
  if (line.anyContest && !serial) return UsageError("--any-contest goes with --serial");
  if (line.series != logconv::SerialSeries::kWholeLog && !serial) {
    return UsageError("--per goes with --serial");
  }
  if (line.logs.empty()) return UsageError("no log given");
  if (line.standardStreams && line.logs.size() > 1) {
    return UsageError("- (the standard input) must be the only log");
  }
  if (line.standardStreams && !line.backupSuffix.empty()) {
    return UsageError("the standard input has no backup: it is never changed");
  }
  line.action = check ? CommandLine::Action::kCheck : CommandLine::Action::kRewrite;
  line.mode =
      serial ? logconv::ControlGroupMode::cgSerialNumber : logconv::ControlGroupMode::cgOther;
  return line;
}

}  // namespace cli
