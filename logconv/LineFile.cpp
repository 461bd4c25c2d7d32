// A text file used line by line through a 128-byte buffer.
#include "logconv/LineFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "logconv/ByteScan.h"

namespace logconv {

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1A';

void ThrowIfFailed(std::int32_t code) {
  if (code != 0) throw EInOutError(code);
}
}  // namespace

LineFile::~LineFile() {
  Release();
}

void LineFile::Release() noexcept {
  if (handle_ != kNoHandle) CurrentFileSystem().Close(handle_);
  handle_ = kNoHandle;
  if (state_ != State::kUnbound) state_ = State::kClosed;
}

void LineFile::Bind(const Text& name) {
  name_ = name;
  state_ = State::kClosed;
  ReleaseAndEmptyBuffer();
}

void LineFile::ReleaseAndEmptyBuffer() noexcept {
  Release();
  next_ = filled_ = 0;
  endOfFile_ = false;
}

void LineFile::RequireBound() const {
  if (state_ == State::kUnbound) throw EInOutError(kFileNotAssigned);
}

void LineFile::OpenRead() {
  RequireBound();
  ReleaseAndEmptyBuffer();
  ThrowIfFailed(CurrentFileSystem().OpenRead(name_, handle_));
  state_ = State::kReading;
}

void LineFile::OpenWrite() {
  RequireBound();
  ReleaseAndEmptyBuffer();
  ThrowIfFailed(CurrentFileSystem().OpenWrite(name_, handle_));
  state_ = State::kWriting;
}

void LineFile::OpenWriteFresh() {
  RequireBound();
  ReleaseAndEmptyBuffer();
  created_ = false;
  ThrowIfFailed(CurrentFileSystem().OpenWriteFresh(name_, handle_, created_));
  state_ = State::kWriting;
}

void LineFile::RequireReading() const {
  if (state_ != State::kReading) throw EInOutError(kFileNotOpenForInput);
}

// Reads the next block when every buffered byte has been used; false at the end of the file.
// Once the end has been seen the system is not asked again.
bool LineFile::FillIfEmpty() {
  if (next_ < filled_) return true;
  if (endOfFile_) return false;
  std::size_t got = 0;
  ThrowIfFailed(CurrentFileSystem().Read(handle_, buffer_.data(), kBufferSize, got));
  next_ = 0;
  filled_ = got;
  endOfFile_ = got == 0;
  return !endOfFile_;
}

int LineFile::PeekByte() {
  return FillIfEmpty() ? static_cast<unsigned char>(buffer_[next_]) : -1;
}

Text LineFile::ReadLine() {
  Text line;
  ReadLine(line);
  return line;
}

namespace {
// The first byte that ends a line or the text. Every line stop is below 0x1B, and few other
// bytes are.
inline const char* FindLineStop(const char* p, const char* end) {
  return FindFirstBelow(p, end, kCtrlZ + 1,
                        [](char c) { return c == kCr || c == kLf || c == kCtrlZ; });
}
}  // namespace

void LineFile::ReadLine(Text& line) {
  RequireReading();
  line.clear();
  for (;;) {
    if (!FillIfEmpty()) return;
    const char* begin = buffer_.data() + next_;
    const char* end = buffer_.data() + filled_;
    const char* stop = FindLineStop(begin, end);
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
}

void LineFile::WriteLine(const Text& line) {
  RequireWriting();
  // Most lines and their line end fit in the room left: one copy, and no block is full yet.
  if (line.size() + 2 < kBufferSize - filled_) {
    std::memcpy(buffer_.data() + filled_, line.data(), line.size());
    filled_ += line.size();
    buffer_[filled_++] = kCr;
    buffer_[filled_++] = kLf;
    return;
  }
  Append(line.data(), line.size());
  Append("\r\n", 2);
}

void LineFile::CopyLinesTo(LineFile& target) {
  RequireReading();
  target.RequireWriting();
  // Whether what went over so far lacks a line end at its end; an empty text is one line.
  bool lineOpen = true;
  // A CR ended the last block: an LF that begins the next belongs to it.
  bool skipLf = false;
  while (FillIfEmpty()) {
    const char* const begin = buffer_.data() + next_;
    const char* const end = buffer_.data() + filled_;
    if (std::exchange(skipLf, false) && *begin == kLf) {
      ++next_;
      continue;
    }
    // The run of whole CR LF lines, and what follows them up to the next other line stop.
    const char* afterLastLine = begin;
    const char* stop = FindLineStop(begin, end);
    while (end - stop >= 2 && stop[0] == kCr && stop[1] == kLf) {
      afterLastLine = stop + 2;
      stop = FindLineStop(afterLastLine, end);
    }
    if (stop != begin) {
      target.Append(begin, static_cast<std::size_t>(stop - begin));
      lineOpen = stop != afterLastLine;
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

void LineFile::Append(const char* data, std::size_t size) {
  while (size > 0) {
    const std::size_t room = std::min(kBufferSize - filled_, size);
    std::copy_n(data, room, buffer_.data() + filled_);
    filled_ += room;
    data += room;
    size -= room;
    if (filled_ == kBufferSize) {
      HandOver(buffer_.data(), kBufferSize);
      filled_ = 0;
    }
  }
}

void LineFile::HandOver(const char* data, std::size_t size) {
  ThrowIfFailed(CurrentFileSystem().Write(handle_, data, size));
}

void LineFile::Close() {
  if (state_ != State::kReading && state_ != State::kWriting) throw EInOutError(kFileNotOpen);
  if (state_ == State::kWriting) {
    if (filled_ > 0) HandOver(buffer_.data(), filled_);
    filled_ = 0;
    // Durable before released: the rewrite truncates the log only after the work file is
    // on the disk, and erases the work file only after the log is.
    ThrowIfFailed(CurrentFileSystem().Flush(handle_));
  }
  const NativeHandle handle = handle_;
  handle_ = kNoHandle;
  state_ = State::kClosed;
  ThrowIfFailed(CurrentFileSystem().Close(handle));
}

void LineFile::Abandon() {
  if (state_ != State::kWriting) throw EInOutError(kFileNotOpen);
  filled_ = 0;
  const std::int32_t truncated = CurrentFileSystem().Truncate(handle_);
  const NativeHandle handle = handle_;
  handle_ = kNoHandle;
  state_ = State::kClosed;
  const std::int32_t closed = CurrentFileSystem().Close(handle);
  ThrowIfFailed(truncated ? truncated : closed);
}

void LineFile::EraseFile() {
  RequireBound();
  Release();
  ThrowIfFailed(CurrentFileSystem().Erase(name_));
}

}  // namespace logconv
