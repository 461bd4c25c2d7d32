// The command line of quillbeck-cli: what it asks for, read from its arguments.
#include "cli/CommandLine.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "cli/HostCommandLine.h"
#include "cli/Options.h"
#include "logconv/rewrite/LogRewrite.h"

namespace cli {

namespace {

// Turns the arguments into one CommandLine in a single pass from left to right. ParseCommandLine
// walks them with Arguments, collects the logs itself and hands the other options to Take, which
// puts lasting settings into the line and the rest into Asked. Rules between options wait until
// the pass is over, in FinishLine or CombinationError, so options may come in any order. The first
// error ends the parse and comes back as a fresh line that keeps no setting read before it; help
// or version ends it at once too.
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
  // from_chars stops at the first character that is no digit, so "12x" leaves stop short of end
  // and is refused, while "007" gives 7. It would accept a minus sign, hence the test of the first
  // character; a number too large for 64 bits shows in failed.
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
  // Keeps a reference, so the vector must outlive this object.
  explicit Arguments(const std::vector<logconv::Text>& all) : all_(all) {}
  bool Next() { return ++at_ < all_.size(); }
  const logconv::Text& Current() const { return all_[at_]; }
  // The option's name, without any "=VALUE".
  logconv::Text Name() const { return Current().substr(0, Current().find('=')); }
  bool HasInlineValue() const { return Current().find('=') != logconv::Text::npos; }
  // The option's value; nothing when there is none to take.
  std::optional<logconv::Text> Value() {
    // Cuts at the first "=": "--text=a=b" gives "a=b", and "--text=" gives an empty text, which is
    // not the same as no value.
    if (HasInlineValue()) return Current().substr(Current().find('=') + 1);
    if (at_ + 1 == all_.size()) return std::nullopt;
    // Moves on to the value, so the parsing loop does not meet it again as an option or a log. It
    // is taken whatever it looks like: "--text --check" makes "--check" the text.
    return all_[++at_];
  }

 private:
  const std::vector<logconv::Text>& all_;
  // One before the first argument: the first Next wraps it to 0, as unsigned arithmetic allows.
  // Current must not be called before that.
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

// What the arguments asked for beside what the command line keeps.
struct Asked {
  bool serial = false;
  // Kept beside fixedText because an empty text is a valid choice and must still count as given.
  bool text = false;
  bool check = false;
  bool finish = false;
  bool onlyLogs = false;
};

// Takes the option's effect (and its value, where it has one) into line; answers what is wrong
// with it, or nothing.
std::optional<logconv::Text> Take(const Option& option, Arguments& next, CommandLine& line,
                                  Asked& asked) {
  switch (option.id) {
    case OptionId::kSerial:
      asked.serial = true;
      return std::nullopt;
    case OptionId::kCheck:
      asked.check = true;
      return std::nullopt;
    case OptionId::kXQso:
      line.xQso = true;
      return std::nullopt;
    case OptionId::kAnyContest:
      line.anyContest = true;
      return std::nullopt;
    case OptionId::kFinish:
      asked.finish = true;
      return std::nullopt;
    case OptionId::kOnlyLogs:
      asked.onlyLogs = true;
      return std::nullopt;
    case OptionId::kText: {
      const auto value = next.Value();
      if (!value) return "--text needs the text to write";
      asked.text = true;
      line.fixedText = *value;
      return std::nullopt;
    }
    case OptionId::kFirst: {
      const auto value = next.Value();
      const auto number =
          value ? WholeNumberOf(*value, logconv::kLargestFirstSerial) : std::nullopt;
      if (!number) {
        return "--first needs a whole number from 1 to " +
               std::to_string(logconv::kLargestFirstSerial);
      }
      // "--first 1" leaves firstSerial at its default, so this flag is what shows that the option
      // was given.
      line.firstGiven = true;
      line.firstSerial = *number;
      return std::nullopt;
    }
    case OptionId::kFrom: {
      const auto value = next.Value();
      const auto number =
          value ? WholeNumberOf(*value, std::numeric_limits<std::int64_t>::max()) : std::nullopt;
      if (!number) return "--from needs the number of a line of the log, 1 or more";
      line.fromLine = *number;
      return std::nullopt;
    }
    case OptionId::kPer: {
      const auto value = next.Value();
      // A missing value equals neither word and so ends in the same error as a wrong one.
      if (value == "band") {
        line.series = logconv::SerialSeries::kPerBand;
      } else if (value == "transmitter") {
        line.series = logconv::SerialSeries::kPerTransmitter;
      } else {
        return "--per takes band or transmitter";
      }
      return std::nullopt;
    }
    case OptionId::kBackup:
      // Value is called only when "=" is there; otherwise it would take the next argument, and
      // "--backup LOG" would lose its log.
      line.backupSuffix = next.HasInlineValue() ? next.Value().value_or("") : ".bak";
      if (line.backupSuffix.empty()) return "--backup= needs a suffix for the backup";
      return std::nullopt;
    // ParseCommandLine returns on these two before it calls Take.
    case OptionId::kHelp:
    case OptionId::kVersion:
      break;
  }
  return std::nullopt;
}

// What is wrong with the options taken together for a rewrite or a check, or nothing.
std::optional<logconv::Text> CombinationError(const CommandLine& line, const Asked& asked) {
  if (asked.serial && asked.text) return "--serial and --text cannot be given together";
  // Past this test exactly one of the two is set, so below, no --serial means --text.
  if (!asked.serial && !asked.text) return "choose --serial or --text TEXT";
  if (line.firstGiven && !asked.serial) return "--first goes with --serial";
  if (line.anyContest && !asked.serial) return "--any-contest goes with --serial";
  if (line.series != logconv::SerialSeries::kWholeLog && !asked.serial) {
    return "--per goes with --serial";
  }
  if (line.logs.empty()) return "no log given";
  if (line.standardStreams && line.logs.size() > 1) {
    return "- (the standard input) must be the only log";
  }
  if (line.standardStreams && !line.backupSuffix.empty()) {
    return "the standard input has no backup: it is never changed";
  }
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<logconv::Text>& arguments) {
  CommandLine line;
  Asked asked;
  Arguments next(arguments);
  while (next.Next()) {
    const logconv::Text& argument = next.Current();
    // Also keeps argument[0] below within the text. An empty option value never gets here, since
    // Take has consumed it.
    if (argument.empty()) return UsageError("an empty name names no log");
    if (!asked.onlyLogs && IsSystemHelpOption(argument)) {
      line.action = CommandLine::Action::kHelp;
      return line;
    }
    if (asked.onlyLogs || argument[0] != '-' || argument == kStandardStreams) {
      line.logs.push_back(argument);
      // "-" after "--" is a log of that name.
      line.standardStreams =
          line.standardStreams || (!asked.onlyLogs && argument == kStandardStreams);
      continue;
    }
    const Option* option = OptionNamedBy(argument);
    if (!option) return UsageError("unknown option '" + argument + "'");
    if (option->id == OptionId::kHelp || option->id == OptionId::kVersion) {
      line.action = option->id == OptionId::kHelp ? CommandLine::Action::kHelp
                                                  : CommandLine::Action::kVersion;
      return line;
    }
    if (const auto error = Take(*option, next, line, asked)) return UsageError(*error);
  }
  // Must come before CombinationError, which would demand --serial or --text.
  if (asked.finish) {
    return FinishLine(line, asked.serial || asked.text || line.firstGiven || asked.check ||
                                line.anyContest || line.xQso || line.fromLine != 1 ||
                                line.series != logconv::SerialSeries::kWholeLog);
  }
  if (const auto error = CombinationError(line, asked)) return UsageError(*error);
  line.action = asked.check ? CommandLine::Action::kCheck : CommandLine::Action::kRewrite;
  line.mode =
      asked.serial ? logconv::ControlGroupMode::cgSerialNumber : logconv::ControlGroupMode::cgOther;
  return line;
}

}  // namespace cli
