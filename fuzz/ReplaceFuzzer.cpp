// Fuzzes the contact-line rewrite: only the old group and the separator before it may change,
// and the seventh field of the new line is the new group.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "logconv/cabrillo/QsoLine.h"

namespace {

struct Field {
  std::size_t begin, end;
};

// An independent field split: runs of blanks and tabs separate fields after "QSO:".
std::vector<Field> FieldsOf(const std::string& line) {
  std::vector<Field> fields;
  std::size_t pos = std::min<std::size_t>(4, line.size());
  for (;;) {
    const auto begin = line.find_first_not_of(" \t", pos);
    if (begin == std::string::npos) break;
    auto end = line.find_first_of(" \t", begin);
    if (end == std::string::npos) end = line.size();
    fields.push_back({begin, end});
    pos = end;
  }
  return fields;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte chooses the group: a serial number, or a fixed text from the input.
  std::string group;
  std::string line = input;
  if (data[0] & 1) {
    // A serial number as the rewrite writes one: five columns, or whole when longer.
    char serial[16];
    std::snprintf(serial, sizeof serial, "%5d", data[0] * 997);
    group = serial;
  } else {
    const auto cut = input.find('\n');
    if (cut != std::string::npos) {
      group = input.substr(0, cut);
      line = input.substr(cut + 1);
    }
  }
  // The rewrite refuses a fixed text with a line end or a Ctrl-Z before it reads a line, so
  // such a group never reaches a contact line.
  if (group.find_first_of("\r\n\x1A") != std::string::npos) return 0;
  const std::string result = logconv::ReplaceSentControlGroup(line, group);
  // A line as the reader gives it holds no line stop, and its rewrite must hold none either:
  // the work file is read back by the same line rules.
  const auto holdsStop = [](const std::string& text) {
    return text.find_first_of("\r\n\x1A") != std::string::npos;
  };
  if (!holdsStop(line)) Check(!holdsStop(result));
  const std::string inserted = (!group.empty() && group[0] != ' ') ? " " + group : group;
  const auto fields = FieldsOf(line);
  std::size_t from, to;
  if (fields.size() >= 7) {
    from = fields[6].begin - 1;
    to = fields[6].end;
  } else {
    from = to = fields.empty() ? std::min<std::size_t>(4, line.size()) : fields.back().end;
  }
  Check(result == line.substr(0, from) + inserted + line.substr(to));

  const auto groupStart = group.find_first_not_of(' ');
  const bool plainGroup = groupStart != std::string::npos &&
                          group.find_first_of(" \t", groupStart) == std::string::npos;
  if (fields.size() >= 7 && plainGroup) {
    const auto newFields = FieldsOf(result);
    Check(newFields.size() >= 7);
    Check(result.substr(newFields[6].begin, newFields[6].end - newFields[6].begin) ==
          group.substr(groupStart));
  }
  return 0;
}
