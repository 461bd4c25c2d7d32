// Test helpers: a temporary folder that is the current directory, and the files in it.
#include "tests/support/TempFolder.h"

#include "logconv/files/HostPath.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testing_support {

// Gives a test a fresh folder as its current directory, and helpers that write, append and read
// whole files as raw bytes. The constructor remembers the old directory, tries random names and
// moves into the folder it made; the destructor goes back and removes it. The current directory
// belongs to the whole process, so relative names land there, and nested objects must end in
// reverse order.
TempFolder::TempFolder() {
  previous_ = logconv::TextOf(std::filesystem::current_path());
  std::random_device seed;
  std::mt19937_64 random(seed());
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; path_.empty(); ++attempt) {
    if (attempt == 100) throw std::runtime_error("cannot create a temporary folder");
    const auto candidate = base / ("quillbeck-" + std::to_string(random() % 1000000000));
    // Answers false for a folder that is already there, so path_ is set only for one made here,
    // and otherwise another name is tried.
    if (std::filesystem::create_directory(candidate)) path_ = logconv::TextOf(candidate);
  }
  std::filesystem::current_path(logconv::PathOf(path_));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Left first, since Windows does not remove a process's current directory.
  std::filesystem::current_path(logconv::PathOf(previous_), ignored);
  // A test may have left entries read-only; open them up again so they can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(logconv::PathOf(path_), ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (!it->is_symlink(ignored)) MakeWritable(logconv::TextOf(it->path()));
  }
  MakeWritable(path_);
  std::filesystem::remove_all(logconv::PathOf(path_), ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(logconv::PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed opening too, as writing to an unopened stream leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void AppendBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(logconv::PathOf(path), std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot append to " + path);
}

std::string ReadBytes(const std::string& path) {
  // Binary, as text mode on Windows would turn CR LF into LF and stop at a Ctrl-Z.
  std::ifstream in(logconv::PathOf(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
