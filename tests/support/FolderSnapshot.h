// Everything a folder holds, so a test can show that a refused run changed nothing at all.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/TempFolder.h"

namespace testing_support {

// Each entry below the folder by its relative name: its kind, a link's target, a file's bytes.
// Links are not followed and special files are not opened.
class FolderSnapshot {
 public:
  explicit FolderSnapshot(const std::string& folder) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const auto status = entry.symlink_status();
      std::string what = "kind " + std::to_string(static_cast<int>(status.type()));
      if (fs::is_symlink(status)) what += " -> " + fs::read_symlink(entry.path()).string();
      if (fs::is_regular_file(status)) what += ": " + ReadBytes(entry.path().string());
      entries_[fs::relative(entry.path(), folder).generic_string()] = what;
    }
  }
  bool operator==(const FolderSnapshot& other) const { return entries_ == other.entries_; }
  friend void PrintTo(const FolderSnapshot& snapshot, std::ostream* os) {
    for (const auto& [name, what] : snapshot.entries_) {
      *os << "\n  " << name << " " << what.substr(0, 80);
    }
  }

 private:
  std::map<std::string, std::string> entries_;
};

}  // namespace testing_support
