// Test helpers: a temporary folder that is the current directory, and the files in it.
#pragma once

#include <string>

namespace testing_support {

// Creates a fresh folder, makes it the current directory, and on destruction goes back and
// removes it with everything inside, read-only entries included.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
};

// Names are 8-bit text, as the program's own are, and reach the system unconverted.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Adds bytes at the end, as a logger that takes no lock does.
void AppendBytes(const std::string& path, const std::string& bytes);
// Whether anything, a dangling link included, has this name.
bool Exists(const std::string& path);
void MakeFolder(const std::string& path);
void RemoveFile(const std::string& path);
// Read-only for every user: mode 0444 on POSIX (tests run it unprivileged, see
// OtherProgram.h), the read-only attribute on Windows.
void MakeReadOnly(const std::string& path);
void MakeWritable(const std::string& path);

}  // namespace testing_support
