// Fuzzes the line reader on a real file: the lines are exactly the file's bytes up to the
// first Ctrl-Z, less the line ends, and no line holds a CR or an LF.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "logconv/files/LineFile.h"
#include "logconv/files/host/HostFileSystem.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string ScratchPath() {
  return "/tmp/quillbeck-reader-fuzz-" + std::to_string(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = ScratchPath();
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    std::fclose(file);
  }
  static const auto disk = logconv::MakeHostFileSystem();
  logconv::LineFile reader(*disk);
  reader.Bind(path);
  reader.OpenRead();
  std::string joined;
  std::size_t lines = 0;
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine();
    Check(line.find_first_of("\r\n\x1A") == std::string::npos);
    joined += line;
    Check(++lines <= bytes.size());
  }
  Check(reader.ReadLine().empty());
  reader.Close();
  ::unlink(path.c_str());

  std::string expected = bytes.substr(0, bytes.find('\x1A'));
  std::string withoutEnds;
  for (const char c : expected) {
    if (c != '\r' && c != '\n') withoutEnds += c;
  }
  Check(joined == withoutEnds);
  return 0;
}
