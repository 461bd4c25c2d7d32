// A text file used line by line through a buffer of fixed blocks.
#include "logconv/files/LineFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "logconv/base/ByteScan.h"
#include "logconv/files/SideBySideComparison.h"
#include "logconv/files/WriteBehind.h"

namespace logconv {

namespace {
void ThrowIfFailed(std::int32_t code) {
  if (code != 0) throw EInOutError(code);
}
}  // namespace

LineFile::LineFile(FileSystem& files, std::size_t blockSize)
    : files_(&files),
      blockSize_(std::max(blockSize, kSmallestBlock)),
      buffer_(std::make_unique<char[]>(2 * blockSize_)) {}

// The blocks still in the thread's hands are dropped before the handle they go through closes.
LineFile::~LineFile() = default;

void LineFile::Release() noexcept {
  StopWritingBehind();
  (void)file_.Close();
  if (state_ != State::kUnbound) state_ = State::kClosed;
}

void LineFile::Bind(const Text& name) {
  name_ = name;
  state_ = State::kClosed;
  ReleaseAndEmptyBuffer();
}

void LineFile::ReleaseAndEmptyBuffer() noexcept {
  Release();
  writeFailure_ = 0;
  unflushed_ = false;
  next_ = filled_ = 0;
  endOfFile_ = false;
}

void LineFile::RequireBound() const {
  if (state_ == State::kUnbound) throw EInOutError(kFileNotAssigned);
}

template <typename Open>
void LineFile::OpenAs(State state, Open open) {
  RequireBound();
  ReleaseAndEmptyBuffer();
  FileSystem& system = *files_;
  NativeHandle handle = kNoHandle;
  const std::int32_t opened = open(system, handle);
  if (handle != kNoHandle) file_ = FileHandle(system, handle);
  if (opened != 0) {
    (void)file_.Close();
    throw EInOutError(opened);
  }
  state_ = state;
}

void LineFile::SettleWrites() {
  if (behind_) behind_->Settle();
}

void LineFile::StopWritingBehind() noexcept {
  behind_.reset();
  handedInLine_ = 0;
}

void LineFile::OpenRead() {
  OpenAs(State::kReading, [this](FileSystem& system, NativeHandle& handle) {
    return system.OpenRead(name_, handle);
  });
}

void LineFile::OpenPeek() {
  OpenAs(State::kReading, [this](FileSystem& system, NativeHandle& handle) {
    return system.OpenPeek(name_, handle);
  });
}

void LineFile::OpenRewrite() {
  OpenAs(State::kWriting, [this](FileSystem& system, NativeHandle& handle) {
    return system.OpenRewrite(name_, handle);
  });
}

void LineFile::OpenWriteFresh() {
  created_ = false;
  OpenAs(State::kWriting, [this](FileSystem& system, NativeHandle& handle) {
    return system.OpenWriteFresh(name_, handle, created_);
  });
  // A file made by the open is new on the disk: its first flush makes it durable too.
  unflushed_ = created_;
}

void LineFile::OpenReplace() {
  created_ = false;
  OpenAs(State::kWriting, [this](FileSystem& system, NativeHandle& handle) {
    return system.OpenReplace(name_, handle, created_);
  });
  unflushed_ = created_;
}

void LineFile::RequireOpen() const {
  if (state_ != State::kReading && state_ != State::kWriting) throw EInOutError(kFileNotOpen);
}

FileIdentity LineFile::Identity() {
  RequireOpen();
  FileIdentity identity;
  SettleWrites();
  ThrowIfFailed(file_.System().Identify(file_.Get(), identity));
  return identity;
}

void LineFile::RequireStillNamed() {
  RequireOpen();
  SettleWrites();
  ThrowIfFailed(file_.System().Names(name_, file_.Get()));
}

void LineFile::RequireReading() const {
  if (state_ != State::kReading) throw EInOutError(kFileNotOpenForInput);
}

// Reads the next block; false at the end of the file. Once the end has been seen the system
// is not asked again.
bool LineFile::Fill() {
  if (endOfFile_) return false;
  std::size_t got = 0;
  ThrowIfFailed(file_.System().Read(file_.Get(), buffer_.get(), blockSize_, got));
  next_ = 0;
  filled_ = got;
  endOfFile_ = got == 0;
  return !endOfFile_;
}

Text LineFile::ReadLine() {
  Text line;
  ReadLine(line);
  return line;
}

void LineFile::ReadLine(Text& line) {
  RequireReading();
  line.clear();
  for (;;) {
    if (!FillIfEmpty()) return;
    const char* begin = buffer_.get() + next_;
    const char* end = buffer_.get() + filled_;
    // The buffer has a second block after any block read, so the search may look past its end.
    const char* stop = FindLineStopReadingPastEnd(begin, end);
    line.append(begin, stop);
    next_ += static_cast<std::size_t>(stop - begin);
    if (stop != end) break;
  }
  const char ender = buffer_[next_];
  if (ender == kCtrlZ) return;  // never consumed: the text of the file ends here
  ++next_;
  if (ender == kCr && PeekByte() == kLf) ++next_;
}

bool LineFile::AtEnd() {
  RequireReading();
  const int next = PeekByte();
  return next < 0 || next == kCtrlZ;
}

void LineFile::RequireWriting() const {
  if (state_ == State::kReading) throw EInOutError(kFileNotOpenForOutput);
  if (state_ != State::kWriting) throw EInOutError(kFileNotOpen);
  if (writeFailure_ != 0) throw EInOutError(writeFailure_);
}

void LineFile::WriteLine(const Text& line) {
  WriteLineIn(line, Case::kAsIs);
}

void LineFile::BeginChange() {
  RequireWriting();
  unflushed_ = true;
}

void LineFile::WriteBytes(std::string_view bytes) {
  BeginChange();
  Append(bytes.data(), bytes.size());
}

void LineFile::WriteLineUpperCased(const Text& line) {
  WriteLineIn(line, Case::kUpper);
}

void LineFile::WriteLineIn(const Text& line, Case letters) {
  BeginChange();
  // Most lines fit behind the bytes that wait for a full block, spilling into the buffer's
  // second half: the line goes in with one copy, and whole blocks go out from the front.
  if (line.size() + 2 <= 2 * blockSize_ - filled_) {
    char* const to = buffer_.get() + filled_;
    CopyIn(line.data(), line.size(), to, letters);
    to[line.size()] = kCr;
    to[line.size() + 1] = kLf;
    filled_ += line.size() + 2;
    HandOverWholeBlocks();
    return;
  }
  Append(line.data(), line.size(), letters);
  Append("\r\n", 2);
}

void LineFile::CopyLinesTo(LineFile& target) {
  RequireReading();
  target.BeginChange();
  // Whether what went over so far lacks a line end at its end; an empty text is one line.
  bool lineOpen = true;
  // A CR ended the last block: an LF that begins the next belongs to it.
  bool skipLf = false;
  while (FillIfEmpty()) {
    const char* const begin = buffer_.get() + next_;
    const char* const end = buffer_.get() + filled_;
    if (std::exchange(skipLf, false) && *begin == kLf) {
      ++next_;
      continue;
    }
    // Whole CR LF lines go over as they stand, up to any other line stop.
    const char* const stop = FindLineStopOtherThanCrLf(begin, end);
    if (stop != begin) {
      target.Append(begin, static_cast<std::size_t>(stop - begin));
      // Every LF in what went over closes a CR LF pair.
      lineOpen = stop[-1] != kLf;
    }
    next_ += static_cast<std::size_t>(stop - begin);
    if (stop == end) continue;
    if (*stop == kCtrlZ) break;  // never consumed: the text of the file ends here
    // A lone LF, a lone CR, or a CR whose LF may begin the next block: each ends a line.
    ++next_;
    target.Append("\r\n", 2);
    lineOpen = false;
    skipLf = *stop == kCr;
  }
  if (lineOpen) target.Append("\r\n", 2);
}

void LineFile::CopyBytesTo(LineFile& target) {
  RequireReading();
  target.BeginChange();
  while (FillIfEmpty()) {
    target.Append(buffer_.get() + next_, filled_ - next_);
    next_ = filled_;
  }
}

void LineFile::Append(const char* data, std::size_t size, Case letters) {
  while (size > 0) {
    // A whole block that finds the buffer empty goes to the system from where it stands.
    if (filled_ == 0 && size >= blockSize_ && letters == Case::kAsIs) {
      HandOver(data, blockSize_);
      data += blockSize_;
      size -= blockSize_;
      continue;
    }
    const std::size_t room = std::min(blockSize_ - filled_, size);
    CopyIn(data, room, buffer_.get() + filled_, letters);
    filled_ += room;
    data += room;
    size -= room;
    HandOverWholeBlocks();
  }
}

void LineFile::CopyIn(const char* data, std::size_t size, char* to, Case letters) {
  if (letters == Case::kUpper) {
    CopyUpperAscii(data, size, to);
  } else {
    std::memcpy(to, data, size);
  }
}

void LineFile::HandOverWholeBlocks() {
  if (filled_ < blockSize_) return;
  char* const buffer = buffer_.get();
  HandOver(buffer, blockSize_);
  if (filled_ == 2 * blockSize_) {
    HandOver(buffer + blockSize_, blockSize_);
    filled_ = 0;
    return;
  }
  filled_ -= blockSize_;
  // Small blocks move whole, whatever part is in use, which is one copy of a size known in
  // advance; large ones move only what is in use.
  std::memcpy(buffer, buffer + blockSize_, blockSize_ == kBufferSize ? kBufferSize : filled_);
}

void LineFile::HandOver(const char* data, std::size_t size) {
  try {
    if (behind_) {
      behind_->Add(data, size);
      return;
    }
    ThrowIfFailed(file_.System().Write(file_.Get(), data, size));
    // The first chunk's worth goes as it comes: most files a run writes are no larger, and
    // they are written exactly as without a thread, and none is made for them. The file system
    // is asked once, when the first chunk's worth is out.
    if (handedInLine_ >= WriteBehind::kChunkSize) return;
    handedInLine_ += size;
    if (handedInLine_ >= WriteBehind::kChunkSize && blockSize_ <= WriteBehind::kChunkSize &&
        file_.System().TakesWritesFromAnotherThread()) {
      behind_ = std::make_unique<WriteBehind>(file_.System(), file_.Get());
    }
  } catch (const EInOutError& failure) {
    writeFailure_ = failure.ErrorCode();
    throw;
  }
}

void LineFile::RenameTo(const Text& newName) {
  RequireOpen();
  SettleWrites();
  ThrowIfFailed(file_.System().RenameOpen(name_, file_.Get(), newName));
  name_ = newName;
}

void LineFile::TakePermissionsOf(LineFile& other) {
  RequireOpen();
  other.RequireOpen();
  SettleWrites();
  ThrowIfFailed(file_.System().CopyPermissions(other.file_.Get(), file_.Get()));
}

void LineFile::Truncate() {
  BeginChange();
  filled_ = 0;
  SettleWrites();
  ThrowIfFailed(file_.System().Truncate(file_.Get()));
}

void LineFile::Flush() {
  RequireWriting();
  if (filled_ > 0) HandOver(buffer_.get(), filled_);
  filled_ = 0;
  SettleWrites();
  // Durable before the next step relies on it: the rewrite truncates the log only after the
  // work file is on the disk, and erases the work file only after the log is.
  ThrowIfFailed(file_.System().Flush(file_.Get()));
  unflushed_ = false;
}

void LineFile::FlushIfChanged() {
  if (unflushed_) {
    Flush();
  } else {
    RequireWriting();
  }
}

void LineFile::RewindForReading() {
  if (state_ != State::kReading) FlushIfChanged();
  StopWritingBehind();
  ThrowIfFailed(file_.System().Rewind(file_.Get()));
  next_ = filled_ = 0;
  endOfFile_ = false;
  state_ = State::kReading;
}

void LineFile::RewindForWriting() {
  RequireReading();
  ThrowIfFailed(file_.System().Rewind(file_.Get()));
  next_ = filled_ = 0;
  endOfFile_ = false;
  state_ = State::kWriting;
}

// What is buffered first, then straight from the system in as large reads as asked for.
std::size_t LineFile::ReadBytes(char* to, std::size_t size) {
  RequireReading();
  std::size_t got = std::min(size, filled_ - next_);
  std::memcpy(to, buffer_.get() + next_, got);
  next_ += got;
  while (got < size && !endOfFile_) {
    std::size_t read = 0;
    ThrowIfFailed(file_.System().Read(file_.Get(), to + got, size - got, read));
    endOfFile_ = read == 0;
    got += read;
  }
  return got;
}

// In large reads of its own, whatever the file's blocks: a look at what was written, not a pass
// of the rewrite, so it costs a few calls per megabyte rather than one per block.
LineFile::Comparison LineFile::CompareWith(LineFile& other) {
  RequireReading();
  other.RequireReading();
  constexpr std::size_t kLookSize = 64 * 1024;
  const auto mine = std::make_unique<char[]>(kLookSize);
  const auto theirs = std::make_unique<char[]>(kLookSize);
  for (;;) {
    const std::size_t a = ReadBytes(mine.get(), kLookSize);
    const std::size_t b = other.ReadBytes(theirs.get(), kLookSize);
    if (std::memcmp(mine.get(), theirs.get(), std::min(a, b)) != 0) return Comparison::kDifferent;
    if (a != b) return a < b ? Comparison::kThisEndsFirst : Comparison::kOtherEndsFirst;
    if (a < kLookSize) return Comparison::kSame;
  }
}

bool LineFile::SameBytesAs(LineFile& other) {
  return CompareWith(other) == Comparison::kSame;
}

bool LineFile::HoldsSameBytesAs(LineFile& other) {
  // A file open for writing has its blocks written through first.
  RewindForReading();
  other.RewindForReading();
  FileSystem& system = file_.System();
  if (&other.file_.System() != &system || !system.TakesReadsAtFromManyThreads()) {
    return SameBytesAs(other);
  }
  const std::int64_t size = Identity().size;
  if (size < kSideBySideFrom) return SameBytesAs(other);
  const bool same = other.Identity().size == size &&
                    SameBytesSideBySide(system, file_.Get(), other.file_.Get(), size);
  // Bytes added or cut off meanwhile lie where the parts did not look.
  return same && Identity().size == size && other.Identity().size == size;
}

bool LineFile::IsBeginningOf(LineFile& other) {
  const Comparison comparison = CompareWith(other);
  return comparison == Comparison::kSame || comparison == Comparison::kThisEndsFirst;
}

void LineFile::Close() {
  RequireOpen();
  if (state_ == State::kWriting) FlushIfChanged();
  state_ = State::kClosed;
  StopWritingBehind();
  ThrowIfFailed(file_.Close());
}

void LineFile::Abandon() {
  if (state_ != State::kWriting && state_ != State::kReading) throw EInOutError(kFileNotOpen);
  filled_ = 0;
  StopWritingBehind();
  const std::int32_t truncated = file_.System().Truncate(file_.Get());
  state_ = State::kClosed;
  const std::int32_t closed = file_.Close();
  ThrowIfFailed(truncated ? truncated : closed);
}

void LineFile::EraseFile(Text* leftAs) {
  RequireBound();
  if (file_) {
    StopWritingBehind();
    Text aside;
    const std::int32_t erased = file_.System().EraseOpen(name_, file_.Get(), aside);
    if (leftAs) *leftAs = aside;
    Release();
    ThrowIfFailed(erased);
    return;
  }
  ThrowIfFailed(files_->Erase(name_));
}

}  // namespace logconv
