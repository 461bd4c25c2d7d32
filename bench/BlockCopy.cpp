// block-copy [--block N] [--write-back-hints] LOG: the floor for a rewrite. Copies the log to
// temp.txt and back in blocks of N bytes (128 unless given, as the window's rewrite moves it),
// flushing each copy to the disk as the rewrite does, and does nothing else. With
// --write-back-hints it asks the system to start writing back every 4 MiB, as the program's
// file layer does: the fair floor for quillbeck-cli, whose flushes then wait for little.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kWriteBackStep = 4 << 20;

bool Copy(const char* from, const char* to, std::size_t blockSize, bool hints) {
  const int in = ::open(from, O_RDONLY);
  const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) return false;
  std::vector<char> block(blockSize);
  std::size_t unsent = 0;
  ssize_t n;
  while ((n = ::read(in, block.data(), block.size())) > 0) {
    if (::write(out, block.data(), static_cast<size_t>(n)) != n) return false;
    unsent += static_cast<std::size_t>(n);
    if (hints && unsent >= kWriteBackStep) {
      unsent = 0;
#ifdef __linux__
      ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    }
  }
  const bool ok = n == 0 && ::fsync(out) == 0;
  ::close(in);
  return ::close(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t blockSize = 128;
  bool hints = false;
  int at = 1;
  for (; at < argc - 1; ++at) {
    if (std::strcmp(argv[at], "--block") == 0 && at + 1 < argc - 1) {
      blockSize = static_cast<std::size_t>(std::strtoul(argv[++at], nullptr, 10));
    } else if (std::strcmp(argv[at], "--write-back-hints") == 0) {
      hints = true;
    } else {
      break;
    }
  }
  if (at != argc - 1 || blockSize == 0) {
    std::fprintf(stderr, "usage: block-copy [--block N] [--write-back-hints] LOG\n");
    return 2;
  }
  const char* log = argv[at];
  if (!Copy(log, "temp.txt", blockSize, hints) || !Copy("temp.txt", log, blockSize, hints) ||
      ::unlink("temp.txt") != 0) {
    std::perror("block-copy");
    return 1;
  }
  return 0;
}
