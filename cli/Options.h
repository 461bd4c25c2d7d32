// The options of quillbeck-cli, described once: the parser reads them by this table, and the
// help is made from it.
#pragma once

#include <array>

#include "logconv/base/Text.h"

namespace cli {

enum class OptionId {
  kSerial,
  kFirst,
  kPer,
  kFrom,
  kXQso,
  kAnyContest,
  kText,
  kCheck,
  kBackup,
  kFinish,
  kOnlyLogs,
  kHelp,
  kVersion,
};

// How an option takes its value.
enum class OptionValue {
  kNone,      // the option alone, as it is written
  kRequired,  // after "=", or else the next argument
  kInline,    // only after "=" (--backup=SUFFIX); without it, the option's default
};

struct Option {
  OptionId id;
  const char* name;       // "--first"
  const char* shortName;  // "-h", or nullptr
  OptionValue value;
  // How the help shows it, one entry per line of its own ("--per band", "--per transmitter").
  std::array<const char*, 2> shown;
  // What it does, in the help's words; the help wraps it to its columns.
  const char* help;
};

inline constexpr std::array<Option, 13> kOptions{{
    {OptionId::kSerial,
     "--serial",
     nullptr,
     OptionValue::kNone,
     {"--serial"},
     "1, 2, 3 ... right-aligned in five columns"},
    {OptionId::kFirst,
     "--first",
     nullptr,
     OptionValue::kRequired,
     {"--first N"},
     "the first serial number (1 to 999999999; 1 unless given)"},
    {OptionId::kPer,
     "--per",
     nullptr,
     OptionValue::kRequired,
     {"--per band", "--per transmitter"},
     "a series of its own for each band, from the frequency field, or for each transmitter "
     "ID (the last field)"},
    {OptionId::kFrom,
     "--from",
     nullptr,
     OptionValue::kRequired,
     {"--from LINE"},
     "only the contact lines from line LINE of the file on get a new group; each series goes "
     "on from the log's own number before it, unless --first is given"},
    {OptionId::kXQso,
     "--x-qso",
     nullptr,
     OptionValue::kNone,
     {"--x-qso"},
     "X-QSO: lines get their group too, in their place in the series"},
    {OptionId::kAnyContest,
     "--any-contest",
     nullptr,
     OptionValue::kNone,
     {"--any-contest"},
     "serial numbers for a log whose CONTEST: line names a contest that sends none "
     "(CQ-WW-CW sends the CQ zone, ...); refused without it"},
    {OptionId::kText,
     "--text",
     nullptr,
     OptionValue::kRequired,
     {"--text TEXT"},
     "TEXT on every contact line (no line end and no Ctrl-Z in it)"},
    {OptionId::kCheck,
     "--check",
     nullptr,
     OptionValue::kNone,
     {"--check"},
     "say what a run would do, and change nothing; with --serial, also how the log's own "
     "numbers run, where they break, and the first numbers a run would change"},
    {OptionId::kBackup,
     "--backup",
     nullptr,
     OptionValue::kInline,
     {"--backup[=SUFFIX]"},
     "keep the old log as LOG.bak (or LOG followed by SUFFIX); one that is there already is "
     "never replaced: it must hold exactly the log, or the log is refused"},
    {OptionId::kFinish,
     "--finish",
     nullptr,
     OptionValue::kNone,
     {"--finish"},
     "complete a run that was stopped while it wrote LOG back, from the temp.txt it left; "
     "refused unless that is surely what it left"},
    {OptionId::kOnlyLogs,
     "--",
     nullptr,
     OptionValue::kNone,
     {"--"},
     "everything after it is a log, however it is named"},
    {OptionId::kHelp, "--help", "-h", OptionValue::kNone, {"-h, --help"}, "this text"},
    {OptionId::kVersion, "--version", "-V", OptionValue::kNone, {"-V, --version"}, "the version"},
}};

// The option an argument names ("--first", "--first=5", "-h"), or nullptr for none: one that
// takes no value is named only as it is written.
const Option* OptionNamedBy(const logconv::Text& argument);

}  // namespace cli
