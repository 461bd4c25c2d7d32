// Two long files compared in parts, side by side.
#include "logconv/files/SideBySideComparison.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "logconv/base/InOutError.h"

namespace logconv {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

struct Part {
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::int32_t failure = 0;
  bool differs = false;
};

// Reads size bytes from offset on, fewer only where the file ends; 0 or the failure's code.
std::int32_t ReadFully(FileSystem& files, NativeHandle handle, std::int64_t offset, char* to,
                       std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    std::size_t read = 0;
    const std::int32_t code =
        files.ReadAt(handle, offset + static_cast<std::int64_t>(got), to + got, size - got, read);
    if (code != 0) return code;
    if (read == 0) break;
    got += read;
  }
  return 0;
}

// The first part, in the file's order, that met a difference or a failure: the parts after it
// need not be read to the end, those before it must.
class FirstDecided {
 public:
  explicit FirstDecided(std::size_t none) : first_(none) {}
  bool Before(std::size_t part) const { return first_.load(std::memory_order_relaxed) < part; }
  void Take(std::size_t part) {
    std::size_t first = first_.load(std::memory_order_relaxed);
    while (part < first && !first_.compare_exchange_weak(first, part)) {
    }
  }

 private:
  std::atomic<std::size_t> first_;
};

// Never throws: it runs on a thread of its own, and what it met is in the part.
void ComparePart(FileSystem& files, NativeHandle a, NativeHandle b, std::size_t index, Part& part,
                 FirstDecided& decided) {
  std::unique_ptr<char[]> mine;
  std::unique_ptr<char[]> theirs;
  try {
    mine = std::make_unique_for_overwrite<char[]>(kPiece);
    theirs = std::make_unique_for_overwrite<char[]>(kPiece);
  } catch (const std::bad_alloc&) {
    part.failure = kErrorNotEnoughMemory;
    decided.Take(index);
    return;
  }
  for (std::int64_t at = part.from; at < part.to; at += static_cast<std::int64_t>(kPiece)) {
    if (decided.Before(index)) return;
    const auto size = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kPiece), part.to - at));
    std::size_t gotMine = 0;
    std::size_t gotTheirs = 0;
    part.failure = ReadFully(files, a, at, mine.get(), size, gotMine);
    if (part.failure == 0) part.failure = ReadFully(files, b, at, theirs.get(), size, gotTheirs);
    part.differs = part.failure == 0 && (gotMine != size || gotTheirs != size ||
                                         std::memcmp(mine.get(), theirs.get(), size) != 0);
    if (part.failure != 0 || part.differs) {
      decided.Take(index);
      return;
    }
  }
}

}  // namespace

bool SameBytesSideBySide(FileSystem& files, NativeHandle a, NativeHandle b, std::int64_t size) {
  constexpr auto piece = static_cast<std::int64_t>(kPiece);
  const std::int64_t pieces = (size + piece - 1) / piece;
  const std::int64_t partSize =
      std::max<std::int64_t>(1, (pieces + kSideBySideParts - 1) / kSideBySideParts) * piece;
  std::vector<Part> parts;
  for (std::int64_t from = 0; from < size; from += partSize) {
    parts.push_back({from, std::min(size, from + partSize)});
  }
  if (parts.empty()) return true;
  FirstDecided decided(parts.size());
  {
    // Joined before the parts are looked at, whatever happens on the caller's thread.
    std::vector<std::jthread> threads;
    threads.reserve(parts.size());
    std::size_t onThreads = 0;
    for (std::size_t i = 1; i < parts.size(); ++i, ++onThreads) {
      try {
        threads.emplace_back([&, i] { ComparePart(files, a, b, i, parts[i], decided); });
      } catch (const std::system_error&) {
        break;
      }
    }
    ComparePart(files, a, b, 0, parts[0], decided);
    // The parts no thread took, here one after another.
    for (std::size_t i = 1 + onThreads; i < parts.size(); ++i) {
      ComparePart(files, a, b, i, parts[i], decided);
    }
  }
  // The answer of one walk from the start: every part before the first that decided was read
  // to its end.
  for (const Part& part : parts) {
    if (part.differs) return false;
    if (part.failure != 0) throw EInOutError(part.failure);
  }
  return true;
}

}  // namespace logconv
