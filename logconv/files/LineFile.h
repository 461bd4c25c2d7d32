// A text file used line by line through a buffer of fixed blocks, 128 bytes unless told.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "logconv/base/InOutError.h"
#include "logconv/base/Text.h"
#include "logconv/files/FileHandle.h"
#include "logconv/files/FileSystem.h"

namespace logconv {

class WriteBehind;

// Lines end at CR LF, a lone CR or a lone LF; a Ctrl-Z ends the text of the file. Every line
// is written followed by CR LF. Each operation either completes or throws EInOutError; once a
// block has failed to be written, every later write, Truncate and Flush throws its failure
// again (Abandon or a new open starts afresh). The destructor releases an open file without writing
// what is still buffered and without throwing; Close is the way to finish a file.
class LineFile {
 public:
  static constexpr std::size_t kBufferSize = 128;
  // The smallest block: a search for a line stop may look 15 bytes past the bytes it is given.
  static constexpr std::size_t kSmallestBlock = 16;

  // Every read asks the system for blockSize bytes and every write but a file's last hands it
  // exactly blockSize; a size below kSmallestBlock is taken as kSmallestBlock. Where the file
  // system takes them from another thread, the blocks of a file open for writing after its
  // first WriteBehind::kChunkSize bytes are written behind (WriteBehind): each still one call
  // of blockSize bytes, in order, and all of them written before any other call on the file
  // (Identity, Truncate, Flush, Close ...) is made.
  // files: the file system its file is opened through, which outlives it.
  explicit LineFile(FileSystem& files, std::size_t blockSize = kBufferSize);
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // Keeps the name, whatever its length; relative names resolve when the file is opened.
  void Bind(const Text& name);
  void OpenRead();
  // Opens for reading without holding the file: another program or run may write it meanwhile.
  void OpenPeek();
  // Opens for writing a file that is new or empty, and refuses with 80 any other entry of
  // that name (data, a link, a pipe, a device), which stays as it was.
  void OpenWriteFresh();
  // Opens for writing a file that is new or a plain file with one name, and leaves its bytes
  // as they are until Truncate; any other entry of that name is refused with 80.
  void OpenReplace();
  // Opens an existing file for writing and leaves its bytes as they are, so that the caller
  // can look at Identity before Truncate.
  void OpenRewrite();
  // The name it was bound to.
  const Text& Name() const { return name_; }
  // Whether the last OpenWriteFresh or OpenReplace made the file, rather than taking one that
  // was there.
  bool CreatedByOpen() const { return created_; }
  // Which file is open, with its size and modification time now.
  FileIdentity Identity();
  // Throws unless the file's name still names the file that is open: kErrorFileInvalid when
  // it names another by now, 2 when it names nothing.
  void RequireStillNamed();
  // The next line without its line end; the empty text at the end of the text.
  Text ReadLine();
  // The same into line, whose storage is reused from one line to the next.
  void ReadLine(Text& line);
  // Whether the text of the file is exhausted; consumes nothing.
  bool AtEnd();
  void WriteLine(const Text& line);
  // The bytes as they stand, with no line end added: for a file that keeps another's bytes.
  void WriteBytes(std::string_view bytes);
  // The same with a to z turned into A to Z on the way, and every other byte as it is.
  void WriteLineUpperCased(const Text& line);
  // Copies the rest of the text to target, open for writing, giving the very bytes that
  // ReadLine and WriteLine line by line would, up to a Ctrl-Z or the end, at least one line;
  // but lines that already end in CR LF go over as they stand, without being split.
  void CopyLinesTo(LineFile& target);
  // Copies the rest of the file, every byte as it stands (line ends, Ctrl-Z and what follows
  // it), to target, open for writing.
  void CopyBytesTo(LineFile& target);
  // Gives the open file (opened by OpenWriteFresh) the name newName in its folder, never over
  // an entry there (80); it is bound to the new name from then on.
  void RenameTo(const Text& newName);
  // Gives the open file the permissions of other's open file, as the system keeps them.
  void TakePermissionsOf(LineFile& other);
  // Cuts the file open for writing back to 0 bytes; it stays open.
  void Truncate();
  // Hands over what is buffered and makes it durable; the file stays open for writing.
  void Flush();
  // Turns a file open for writing (by OpenWriteFresh, OpenReplace or OpenRewrite) into one
  // read from its first byte, through the same handle: what was written (or cut short, or made
  // by the open) since the last Flush is flushed first. A file open for reading starts again
  // from its first byte.
  void RewindForReading();
  // Turns a file opened for reading and writing, and being read, into one written from its
  // first byte; its bytes stay as they are until Truncate.
  void RewindForWriting();
  // How the rest of this file and the rest of other, both open for reading, compare: read to
  // the first difference or to the end of either, which tells which of the two ran out first.
  enum class Comparison { kSame, kThisEndsFirst, kOtherEndsFirst, kDifferent };
  Comparison CompareWith(LineFile& other);
  // Whether the two hold the very same bytes, read so.
  bool SameBytesAs(LineFile& other);
  // Whether this file and other, both open, hold the very same bytes from their first byte to
  // their end, read so; a long file in parts side by side where the file system takes reads at
  // an offset from several threads. Neither is read on afterwards without a rewind.
  bool HoldsSameBytesAs(LineFile& other);
  // Whether the rest of this file is a beginning of the rest of other (or all of it), read so.
  bool IsBeginningOf(LineFile& other);
  // The next size bytes as they stand, line ends and Ctrl-Z included; fewer only at the end.
  std::size_t ReadBytes(char* to, std::size_t size);
  // Hands over what is buffered, makes durable a file written (or cut short, or made by the
  // open) since the last Flush, and releases it.
  void Close();
  // Forgets what was written to a file open for writing, or turned to reading through the
  // same handle: nothing buffered is handed over, the file goes back to 0 bytes, and it is
  // released.
  void Abandon();
  // Erases the file by its name. One that is open is erased only while its name still names
  // it (another program's file in its place stays, with kErrorFileInvalid), and released.
  // Should that other file have to stay under another name, leftAs (when given) gets it.
  void EraseFile(Text* leftAs = nullptr);

 private:
  enum class State { kUnbound, kClosed, kReading, kWriting };

  // Opens the bound file with open (a call of the file system) and enters state.
  template <typename Open>
  void OpenAs(State state, Open open);
  void RequireBound() const;
  void RequireOpen() const;
  void RequireReading() const;
  void RequireWriting() const;
  // Before every write and every cut: the file is then flushed by a rewind or a close.
  void BeginChange();
  // A Flush where the file was changed since the last one; a file opened only to be looked at
  // through a handle for writing is not flushed for nothing.
  void FlushIfChanged();
  // Whether a byte is there to be read, reading the next block when every buffered byte has
  // been used.
  bool FillIfEmpty() { return next_ < filled_ || Fill(); }
  bool Fill();
  int PeekByte() { return FillIfEmpty() ? static_cast<unsigned char>(buffer_[next_]) : -1; }
  enum class Case { kAsIs, kUpper };
  void WriteLineIn(const Text& line, Case letters);
  void Append(const char* data, std::size_t size, Case letters = Case::kAsIs);
  static void CopyIn(const char* data, std::size_t size, char* to, Case letters);
  // Hands over every whole block at the front of the buffer and keeps the rest.
  void HandOverWholeBlocks();
  void HandOver(const char* data, std::size_t size);
  void Release() noexcept;
  // Returns once every block handed over is written, or throws the failure of one.
  void SettleWrites();
  // Forgets the blocks handed over and not yet written, and writes in line again.
  void StopWritingBehind() noexcept;
  // Releases any open file and forgets what the buffer held, before a new use of the file.
  void ReleaseAndEmptyBuffer() noexcept;

  FileSystem* files_;
  State state_ = State::kUnbound;
  Text name_;
  FileHandle file_;
  // Made once a file has been handed its first WriteBehind::kChunkSize bytes in line, where
  // the file system allows; destroyed before file_ is closed, as it writes through its handle.
  std::unique_ptr<WriteBehind> behind_;
  std::size_t handedInLine_ = 0;
  // Blocks go to and come from the system blockSize_ bytes at a time; the buffer holds two,
  // and the second half holds the end of a line written across a block's end until that
  // block has gone.
  std::size_t blockSize_;
  std::unique_ptr<char[]> buffer_;
  std::size_t next_ = 0;    // next unread byte, while reading
  std::size_t filled_ = 0;  // bytes held in the buffer
  bool endOfFile_ = false;
  bool created_ = false;
  bool unflushed_ = false;  // written, cut short or made since the last Flush
  // The code of a block that failed to be written: the buffer still holds it, and the file
  // takes no more bytes, rather than go on past it (or past the buffer's end).
  std::int32_t writeFailure_ = 0;
};

}  // namespace logconv
