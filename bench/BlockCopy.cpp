// block-copy LOG: the floor for a rewrite. Copies the log to temp.txt and back in 128-byte
// blocks, flushing each copy to the disk as the rewrite does, and does nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool Copy(const char* from, const char* to) {
  const int in = ::open(from, O_RDONLY);
  const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) return false;
  char block[128];
  ssize_t n;
  while ((n = ::read(in, block, sizeof block)) > 0) {
    if (::write(out, block, static_cast<size_t>(n)) != n) return false;
  }
  const bool ok = n == 0 && ::fsync(out) == 0;
  ::close(in);
  return ::close(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: block-copy LOG\n");
    return 2;
  }
  if (!Copy(argv[1], "temp.txt") || !Copy("temp.txt", argv[1]) || ::unlink("temp.txt") != 0) {
    std::perror("block-copy");
    return 1;
  }
  return 0;
}
