// What the tests expect of the text rules, worked out the plain way and independently of the
// code under test: the expected side of a comparison never comes from the rewrite itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

// a to z become A to Z; every other byte stays.
inline std::string ReferenceUpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The serial number right-aligned in five columns; a longer one whole.
inline std::string ReferenceSerial(std::int64_t serial) {
  char text[32];
  std::snprintf(text, sizeof text, "%5lld", static_cast<long long>(serial));
  return text;
}

// The lines a reader finds: each ends at CR LF, a lone CR or a lone LF, a Ctrl-Z ends the
// text, and there is always at least one line (an empty file has one empty line).
inline std::vector<std::string> ReferenceLines(const std::string& bytes) {
  const std::string text = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  do {
    std::size_t stop = text.find_first_of("\r\n", at);
    if (stop == std::string::npos) stop = text.size();
    lines.push_back(text.substr(at, stop - at));
    at = stop;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  } while (at < text.size());
  return lines;
}

// The lines written one after another, each followed by CR LF.
inline std::string ReferenceLinesWritten(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace testing_support
