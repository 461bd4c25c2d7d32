// Test helpers: a temporary folder that is the current directory, file bytes, child processes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

// Creates a fresh folder, makes it the current directory, and on destruction goes back and
// removes it with everything inside.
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

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);

// What a piece of work did in a child process.
struct ChildOutcome {
  bool threw = false;
  std::int32_t code = 0;
  std::string message;
};

// Runs work in a child process that cannot override file permissions: as root it first hands
// the folder to the unprivileged user "nobody" and becomes that user. An EInOutError thrown by
// work is brought back. Permission tests hold for root and other users alike this way.
ChildOutcome RunUnprivileged(const std::string& folder, const std::function<void()>& work);

// A second process that holds the file open with an exclusive (or shared) lock until
// destroyed, as another program that has the log open would.
class LockHolder {
 public:
  LockHolder(const std::string& path, bool exclusive);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  pid_t child_ = -1;
};

}  // namespace testing_support
