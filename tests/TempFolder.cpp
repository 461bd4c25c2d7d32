// Test helpers: a temporary folder that is the current directory, and the files in it.
#include "tests/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testing_support {

// Gives a test its own current directory and whole-file reads and writes of exact bytes. The
// constructor remembers the old directory before entering the new one; the destructor steps out,
// makes the entries writable and then deletes them. Relative paths given to WriteBytes and
// ReadBytes land in the folder while it is current.
TempFolder::TempFolder() {
  previous_ = std::filesystem::current_path().string();
  std::random_device seed;
  std::mt19937_64 random(seed());
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; path_.empty(); ++attempt) {
    if (attempt == 100) throw std::runtime_error("cannot create a temporary folder");
    const auto candidate = base / ("quillbeck-" + std::to_string(random() % 1000000000));
    // False means the name is already taken, so path_ stays empty and another number is tried;
    // other errors throw.
    if (std::filesystem::create_directory(candidate)) path_ = candidate.string();
  }
  std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
  // Errors go here rather than being thrown out of a destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // A test may have left entries read-only; open them up again so they can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Links are skipped because their targets may lie outside the folder.
    if (!it->is_symlink(ignored)) MakeWritable(it->path().string());
  }
  MakeWritable(path_);
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators skip no whitespace, and binary mode keeps CR LF as it is.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
