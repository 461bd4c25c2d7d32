// LineFile on real files: the line rules, the 128-byte blocks, and the misuse codes.
#include "logconv/files/LineFile.h"
#include "logconv/files/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Disk.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/OverwrittenFile.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/ReferenceText.h"
#include "tests/support/RowName.h"
#include "tests/support/TempFolder.h"

using testing_support::Disk;

using namespace logconv;
using testing_support::OpenToOverwrite;
using namespace std::string_literals;
using testing_support::ExpectFailure;
using testing_support::ReadBytes;
using testing_support::ReferenceLines;
using testing_support::ReferenceLinesWritten;
using testing_support::ReferenceUpperCase;
using testing_support::TempFolder;
using testing_support::WriteBytes;

namespace {

using testing_support::PrintTo;

// Reads as the rewrite does: one line, then the end test, until the end.
std::vector<Text> ReadAllLines(const std::string& path,
                               std::size_t blockSize = LineFile::kBufferSize,
                               logconv::FileSystem& files = Disk()) {
  LineFile file(files, blockSize);
  file.Bind(path);
  file.OpenRead();
  std::vector<Text> lines;
  // The end is asked for only after a line has been read, so an empty file gives one empty line
  // and not an empty list.
  do {
    lines.push_back(file.ReadLine());
  } while (!file.AtEnd());
  file.Close();
  return lines;
}

std::string WrittenBytes(const std::vector<Text>& lines, logconv::FileSystem& files = Disk()) {
  LineFile file(files);
  file.Bind("out.txt");
  OpenToOverwrite(file);
  for (const auto& line : lines) file.WriteLine(line);
  // Close hands over the last, partly filled block; reading the bytes back before it would miss
  // the end of the text.
  file.Close();
  return ReadBytes("out.txt");
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<Text> lines;
};

// GoogleTest builds a new fixture for each row, so no row sees the files of another.
class LineFileReading : public testing::TestWithParam<ReadCase> {
 protected:
  TempFolder folder_;
};

TEST_P(LineFileReading, shouldSplitLinesByTheLineRules) {
  WriteBytes("in.txt", GetParam().bytes);
  EXPECT_EQ(ReadAllLines("in.txt"), GetParam().lines);
}

const std::string k1000 = std::string(1000, 'x');
// The LF is the first byte of the second block. A reader that forgot the CR when it fetched that
// block would report an empty line between the two real ones.
const std::string kCrAtBlockEnd = std::string(127, 'a') + "\r\nB";  // CR is byte 128

// CR LF is one line end, and so is a CR or an LF alone. In CR CR LF the first CR ends A and the
// remaining pair ends an empty line; LF CR is two ends because only CR followed by LF pairs up.
// The literals with Ctrl-Z are cut in two because B and A are hex digits and would be taken into
// the escape. The row with a NUL needs the s suffix, or the string would stop at that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineFileReading,
    testing::Values(ReadCase{"crLfThenLastLineWithoutEnd", "A\r\nB", {"A", "B"}},
                    ReadCase{"emptyFile", "", {""}},
                    ReadCase{"loneLfEndsALine", "A\nB\r\n", {"A", "B"}},
                    ReadCase{"unixLog", "A\nB\nC\n", {"A", "B", "C"}},
                    ReadCase{"loneCrEndsALine", "A\rB", {"A", "B"}},
                    ReadCase{"crCrLfIsTwoLines", "A\r\r\n", {"A", ""}},
                    ReadCase{"lfCrIsTwoLineEnds", "A\n\rB", {"A", "", "B"}},
                    ReadCase{"ctrlZEndsTheText",
                             "A\x1A"
                             "B\r\n",
                             {"A"}},
                    ReadCase{"ctrlZAtTheStart",
                             "\x1A"
                             "ABC",
                             {""}},
                    ReadCase{"emptyLastLineIsKept", "A\r\n\r\n", {"A", ""}},
                    ReadCase{"nulIsAnOrdinaryByte", "A\0B\r\n"s, {"A\0B"s}},
                    ReadCase{"lineOf1000Bytes", k1000 + "\r\nZ", {k1000, "Z"}},
                    ReadCase{"crLfSplitAcrossBlocks", kCrAtBlockEnd, {std::string(127, 'a'), "B"}}),
    testing_support::RowName());

class LineFileTest : public testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(LineFileTest, shouldAnswerAtEndAndKeepAnsweringAfterTheEnd) {
  WriteBytes("in.txt", "A\r\nB");
  LineFile file(Disk());
  file.Bind("in.txt");
  file.OpenRead();
  EXPECT_EQ(file.ReadLine(), "A");
  EXPECT_FALSE(file.AtEnd());
  EXPECT_EQ(file.ReadLine(), "B");
  EXPECT_TRUE(file.AtEnd());
  // Reading past the end is not an error while the file is open: it gives an empty line, however
  // often it is asked. Only a file not open for reading answers with 104.
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_TRUE(file.AtEnd());
}

TEST_F(LineFileTest, shouldStopAtCtrlZWithoutConsumingIt) {
  WriteBytes("in.txt",
             "A\x1A"
             "B\r\n");
  LineFile file(Disk());
  file.Bind("in.txt");
  file.OpenRead();
  EXPECT_EQ(file.ReadLine(), "A");
  EXPECT_TRUE(file.AtEnd());
  // Had the first read or the end test consumed the Ctrl-Z, this call would return the B behind
  // it.
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_EQ(file.ReadLine(), "");
}

TEST_F(LineFileTest, shouldWriteEveryLineWithCrLf) {
  EXPECT_EQ(WrittenBytes({""}), "\r\n");
  // An LF inside a line goes out as it is, so this one line would come back as two when read.
  EXPECT_EQ(WrittenBytes({"a\nb"}), "a\nb\r\n");
  EXPECT_EQ(WrittenBytes({"A", "", "\xE6\x00"s}), "A\r\n\r\n\xE6\x00\r\n"s);
  const std::string longLine(300, 'q');
  EXPECT_EQ(WrittenBytes({longLine}), longLine + "\r\n");
}

TEST_F(LineFileTest, shouldAskTheSystemForAtMost128BytesAtATime) {
  const std::string longLine(1000, 'q');
  testing_support::RecordingFileSystem recorder;
  {
    EXPECT_EQ(WrittenBytes({longLine, "tail"}, recorder), longLine + "\r\ntail\r\n");
    EXPECT_EQ(ReadAllLines("out.txt", LineFile::kBufferSize, recorder),
              (std::vector<Text>{longLine, "tail"}));
  }
  // The recorder saw both the writing and the reading, as both helpers were given it. ReadBytes
  // takes no file system, so its own read of the whole file does not count here.
  EXPECT_EQ(recorder.largestRead, 128u);
  EXPECT_EQ(recorder.LargestWrite(), 128u);
  const auto writes = std::count(recorder.calls.begin(), recorder.calls.end(), "Write out.txt");
  EXPECT_EQ(writes, 8);  // 1008 bytes: seven full blocks, then the rest at Close
}

// A close or a turn to reading makes durable what was written, cut short or made by the open
// since the last flush, and flushes a file only looked at through a handle for writing for
// nothing.
TEST_F(LineFileTest, shouldFlushOnCloseOrRewindOnlyWhatChangedSinceTheLastFlush) {
  // The field use leaves the file open; the loop below then turns it to reading and closes it. The
  // field flushes counts those made in use and in these two steps together.
  struct Case {
    const char* name;
    bool fileThere;
    std::function<void(LineFile&)> use;
    int flushes;
  };
  // In the row that flushes by itself, the one flush is its own, and neither the rewind nor Close
  // may add another. In the last row x is flushed by the turn to reading inside the row and y by
  // the turn in the loop, which makes two.
  const Case cases[] = {
      {"madeByTheOpen", false, [](LineFile& f) { f.OpenWriteFresh(); }, 1},
      {"openedToLookAt", true, [](LineFile& f) { f.OpenRewrite(); }, 0},
      {"openedToReplaceAndLeft", true, [](LineFile& f) { f.OpenReplace(); }, 0},
      {"written", true, [](LineFile& f) { f.OpenRewrite(), f.WriteLine("x"); }, 1},
      {"cutShort", true, [](LineFile& f) { f.OpenRewrite(), f.Truncate(); }, 1},
      {"flushedAndLeft", true, [](LineFile& f) { f.OpenRewrite(), f.WriteLine("x"), f.Flush(); },
       1},
      {"turnedToReadingAndBack", true,
       [](LineFile& f) {
         f.OpenRewrite();
         f.WriteLine("x");
         f.RewindForReading();
         f.RewindForWriting();
         f.WriteLine("y");
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fileThere) WriteBytes("out.txt", "old\r\n");
    testing_support::RecordingFileSystem recorder;
    {
      LineFile file(recorder);
      file.Bind("out.txt");
      c.use(file);
      // Every row passes two points that may flush, this one and Close. A change that was not
      // marked as flushed here would be counted a second time at Close.
      file.RewindForReading();
      file.Close();
    }
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "Flush out.txt"), c.flushes);
    // The first row needs the file to be absent, and the others write their own, so nothing may be
    // left behind from one row to the next.
    testing_support::RemoveFile("out.txt");
  }
}

// Lines of every length from empty to more than two blocks, after every number of bytes
// already waiting, as written and upper-cased: the same bytes as the line rules give, handed
// over in blocks of exactly the block size (128 bytes unless told) with only the rest at
// Close.
TEST_F(LineFileTest, shouldWriteWholeBlocksWhateverTheLinesLengths) {
  for (const std::size_t blockSize : {std::size_t{0}, LineFile::kBufferSize, std::size_t{16},
                                      std::size_t{200}, std::size_t{4096}}) {
    SCOPED_TRACE(blockSize);
    // A fixed seed gives the same lines for every block size and on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::string expected;
    testing_support::RecordingFileSystem recorder;
    {
      // No size given is the window's 128; a size of 0 is taken as the smallest, 16.
      std::optional<LineFile> chosen;
      if (blockSize == LineFile::kBufferSize) {
        // This branch leaves the size out on purpose, so that the constructor's default is tested
        // and not only the constant.
        chosen.emplace(recorder);
      } else {
        chosen.emplace(recorder, blockSize);
      }
      LineFile& file = *chosen;
      file.Bind("out.txt");
      OpenToOverwrite(file);
      for (std::size_t length = 0; length <= 300; ++length) {
        Text line(length, ' ');
        // Besides letters, the nine characters include the neighbours of the letter ranges: the
        // backquote comes just before a, the brace just after z and the at sign just before A. An
        // upper-casing that is off by one at either end changes one of them. The byte 0xE9 stands
        // for everything outside ASCII.
        for (char& c : line) c = "aZz{`@\xE9 q"[random() % 9];
        // The two ways of writing take turns, so each has to continue a block that the other left
        // partly filled.
        if (length % 2) {
          file.WriteLineUpperCased(line);
          expected += ReferenceUpperCase(line) + "\r\n";
        } else {
          file.WriteLine(line);
          expected += line + "\r\n";
        }
      }
      file.Close();
    }
    EXPECT_EQ(ReadBytes("out.txt"), expected);
    const std::size_t block = blockSize == 0 ? 16 : blockSize;
    // The lines hold 45150 bytes and their 301 ends another 602, together 45752. With blocks of
    // 128 that is 357 full ones and a last one of 56. Comparing the whole list of sizes also
    // catches a short block in the middle, which the file's bytes alone would not show.
    std::vector<std::size_t> blocks(expected.size() / block, block);
    if (expected.size() % block != 0) blocks.push_back(expected.size() % block);
    EXPECT_EQ(recorder.writeSizes, blocks);
  }
}

// With large blocks, the end of a line written across a block's end can be longer than the
// window's whole block; all of it must wait for the next block.
TEST_F(LineFileTest, shouldKeepTheWholeEndOfALineWrittenAcrossALargeBlocksEnd) {
  const Text first(900, 'a');
  const Text second(300, 'b');
  const Text third(10, 'c');
  // The first line and its end take 902 of the 1000 bytes, so 98 of the second line fill the
  // block. The other 202 and the CR LF must wait, which is more than 128, and the third line has
  // to land behind them.
  LineFile file(Disk(), 1000);
  file.Bind("out.txt");
  OpenToOverwrite(file);
  for (const Text& line : {first, second, third}) file.WriteLine(line);
  file.Close();
  EXPECT_EQ(ReadBytes("out.txt"), first + "\r\n" + second + "\r\n" + third + "\r\n");
}

TEST_F(LineFileTest, shouldNotAskTheSystemAgainOnceTheEndWasFound) {
  WriteBytes("in.txt", "A");
  testing_support::RecordingFileSystem recorder;
  LineFile file(recorder);
  file.Bind("in.txt");
  file.OpenRead();
  file.ReadLine();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.ReadLine(), "");
  }
  // The first read brings the A and the second finds nothing more, which is how the line is known
  // to be over. The three rounds after that must be answered from memory.
  EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "Read in.txt"), 2);
}

// What the file is when a call comes that it cannot take.
enum class FileState { kUnbound, kBoundAndClosed, kOpenForReading, kOpenForWriting, kClosedAgain };

// The state is brought about first and outside the check, so that only the failure of call itself
// can satisfy the test.
struct MisuseCase {
  const char* name;
  FileState state;
  std::function<void(LineFile&)> call;
  std::int32_t code;
};

class LineFileMisuse : public testing::TestWithParam<MisuseCase> {
 protected:
  TempFolder folder_;
};

TEST_P(LineFileMisuse, shouldBeReportedWithTheSystemsOwnCode) {
  WriteBytes("in.txt", "A\r\n");
  LineFile file(Disk());
  switch (GetParam().state) {
    case FileState::kUnbound:
      break;
    case FileState::kBoundAndClosed:
      file.Bind("in.txt");
      break;
    case FileState::kOpenForReading:
      file.Bind("in.txt");
      file.OpenRead();
      break;
    case FileState::kOpenForWriting:
      file.Bind("out.txt");
      OpenToOverwrite(file);
      break;
    // Unlike a file that was only bound, this one has been open, so the row proves that Close
    // gives the open state back and a second Close fails.
    case FileState::kClosedAgain:
      file.Bind("in.txt");
      file.OpenRead();
      file.Close();
      break;
  }
  const std::int32_t code = GetParam().code;
  // These codes have no wording of their own, so the message is the number alone.
  ExpectFailure([&] { GetParam().call(file); }, code, "I/O error " + std::to_string(code));
}

// The calls are shared by both tables below: the same opening or erasing gives 102 without a name
// and the system's code once a name is bound.
const auto kOpenRead = [](LineFile& file) { file.OpenRead(); };
const auto kOpenWrite = [](LineFile& file) { file.OpenWriteFresh(); };
const auto kErase = [](LineFile& file) { file.EraseFile(); };
const auto kClose = [](LineFile& file) { file.Close(); };
const auto kWriteLine = [](LineFile& file) { file.WriteLine("x"); };
const auto kReadLine = [](LineFile& file) { file.ReadLine(); };
const auto kAtEnd = [](LineFile& file) { file.AtEnd(); };

// Opening and erasing need a name and give 102 without one. Closing, writing and reading need an
// open file, so without a name they give 103 or 104, the same as for a bound file that is closed.
// The codes are not symmetrical: writing to a file open for reading has its own code, 105, while
// reading from one open for writing gives the same 104 as a closed file. AtEnd follows the rules
// of ReadLine.
INSTANTIATE_TEST_SUITE_P(
    Calls, LineFileMisuse,
    testing::Values(
        MisuseCase{"openingForReadingWithoutAName", FileState::kUnbound, kOpenRead, 102},
        MisuseCase{"openingForWritingWithoutAName", FileState::kUnbound, kOpenWrite, 102},
        MisuseCase{"erasingWithoutAName", FileState::kUnbound, kErase, 102},
        MisuseCase{"closingWithoutAName", FileState::kUnbound, kClose, 103},
        MisuseCase{"writingWithoutAName", FileState::kUnbound, kWriteLine, 103},
        MisuseCase{"readingWithoutAName", FileState::kUnbound, kReadLine, 104},
        MisuseCase{"readingAClosedFile", FileState::kBoundAndClosed, kReadLine, 104},
        MisuseCase{"askingAClosedFileForItsEnd", FileState::kBoundAndClosed, kAtEnd, 104},
        MisuseCase{"writingAClosedFile", FileState::kBoundAndClosed, kWriteLine, 103},
        MisuseCase{"writingAFileOpenForReading", FileState::kOpenForReading, kWriteLine, 105},
        MisuseCase{"closingAFileTwice", FileState::kClosedAgain, kClose, 103},
        MisuseCase{"readingAFileOpenForWriting", FileState::kOpenForWriting, kReadLine, 104},
        MisuseCase{"askingAFileOpenForWritingForItsEnd", FileState::kOpenForWriting, kAtEnd, 104}),
    testing_support::RowName());

// The message is a column here, since these codes come with words and not with the bare number.
struct SystemFailureCase {
  const char* name;
  const char* path;
  std::function<void(LineFile&)> call;
  std::int32_t code;
  const char* message;
};

class LineFileSystemFailure : public testing::TestWithParam<SystemFailureCase> {
 protected:
  TempFolder folder_;
};

// The system's own failures, on the real files, by their Windows codes on every system.
TEST_P(LineFileSystemFailure, shouldBeReportedByItsWindowsCode) {
  testing_support::MakeFolder("folder");
  LineFile file(Disk());
  file.Bind(GetParam().path);
  ExpectFailure([&] { GetParam().call(file); }, GetParam().code, GetParam().message);
}

// POSIX reports a missing file and a missing folder on the way to it with the same ENOENT, so
// telling 2 from 3 takes more than translating errno. It also lets a folder be opened for reading,
// so the 5 in that row has to come from a check of what was opened.
INSTANTIATE_TEST_SUITE_P(
    Calls, LineFileSystemFailure,
    testing::Values(
        SystemFailureCase{"readingAMissingFile", "missing.txt", kOpenRead, 2, "File not found"},
        SystemFailureCase{"erasingAMissingFile", "missing.txt", kErase, 2, "File not found"},
        SystemFailureCase{"readingInAMissingFolder", "no-such-folder/x.txt", kOpenRead, 3,
                          "Invalid filename"},
        SystemFailureCase{"writingInAMissingFolder", "no-such-folder/x.txt", kOpenWrite, 3,
                          "Invalid filename"},
        SystemFailureCase{"readingAFolder", "folder", kOpenRead, 5, "File access denied"},
        SystemFailureCase{"writingAFolder", "folder", kOpenWrite, 5, "File access denied"},
        SystemFailureCase{"erasingAFolder", "folder", kErase, 5, "File access denied"}),
    testing_support::RowName());

TEST_F(LineFileTest, shouldLeaveTheFileClosedAfterAFailedOpen) {
  LineFile file(Disk());
  file.Bind("missing.txt");
  EXPECT_THROW(file.OpenRead(), EInOutError);
  // The failed open must not leave the file half open, so Close answers as for any closed file.
  ExpectFailure([&] { file.Close(); }, 103, "I/O error 103");
  WriteBytes("missing.txt", "now here");
  // No second Bind is needed: the name outlives the failure, and the same object can try again.
  file.OpenRead();
  EXPECT_EQ(file.ReadLine(), "now here");
}

TEST_F(LineFileTest, shouldDenyWritingAReadOnlyFile) {
  WriteBytes("ro.txt", "keep");
  testing_support::MakeReadOnly("ro.txt");
  // POSIX permission bits do not stop the superuser, so the open goes through RunUnprivileged. The
  // failure comes back as fields of the outcome and not as an exception, hence the three separate
  // checks.
  const auto outcome = testing_support::RunUnprivileged(folder_.Path(), [] {
    LineFile file(Disk());
    file.Bind("ro.txt");
    file.OpenReplace();
  });
  EXPECT_TRUE(outcome.threw);
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.message, "File access denied");
  // The refusal must come before anything is cut: an open for replacing that emptied the file
  // first would lose its text.
  EXPECT_EQ(ReadBytes("ro.txt"), "keep");
}

TEST_F(LineFileTest, shouldRefuseANameWithANulByteInsteadOfOpeningAShorterOne) {
  WriteBytes("log", "keep");
  LineFile file(Disk());
  // System calls that take a C string end the name at the NUL, so this one would reach the file
  // log, which exists here for that reason. Bind accepts the name, and the refusal comes from the
  // calls that would use it.
  file.Bind("log\0.cbr"s);
  ExpectFailure([&] { file.OpenReplace(); }, 123, "I/O error 123");
  ExpectFailure([&] { file.EraseFile(); }, 123, "I/O error 123");
  EXPECT_EQ(ReadBytes("log"), "keep");
}

// Copies one file into another with CopyLinesTo, each bound, opened and closed as the rewrite
// does.
void CopyLines(const std::string& from, const std::string& to,
               std::size_t blockSize = LineFile::kBufferSize, logconv::FileSystem& files = Disk()) {
  LineFile in(files, blockSize);
  LineFile out(files, blockSize);
  in.Bind(from);
  out.Bind(to);
  // The source is opened first, so if it cannot be read the failure comes before the target is
  // touched.
  in.OpenRead();
  OpenToOverwrite(out);
  in.CopyLinesTo(out);
  out.Close();
  in.Close();
}

// The copy of the work file back over the log must give exactly the bytes of the line-by-line
// copy, whatever the file holds: the rewrite's own output, and every hostile shape besides.
TEST_F(LineFileTest, shouldCopyLinesToTheSameBytesAsReadingAndWritingThemOneByOne) {
  std::vector<std::string> inputs = {"",
                                     "\r\n",
                                     "A",
                                     "A\r\nB",
                                     "A\r\n",
                                     "A\r\n\r\n",
                                     "A\rB",
                                     "A\r",
                                     "A\nB\n",
                                     "\n\n\r\r\n\r",
                                     "\x1A",
                                     "A\x1A"
                                     "B\r\n",
                                     "A\r\n\x1A\r\n",
                                     std::string(1000, '\r'),
                                     std::string(300, 'q') + "\r\n" + std::string(300, 'z')};
  // A CR, an LF or a Ctrl-Z on each side of a block boundary.
  for (std::size_t at = 120; at < 136; ++at) {
    for (const char* stop : {"\r\n", "\r", "\n", "\x1A", "\r\r\n"}) {
      inputs.push_back(std::string(at, 'x') + stop + "tail\r\n");
    }
  }
  std::mt19937 random(20031129);
  const char alphabet[] = {'\r', '\n', '\x1A', 'a', 'Q', '\0', ' ', '\xFF'};
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 600, ' ');
    // Every other input draws from the first four characters only, so three out of four of its
    // bytes on average are a line end or a Ctrl-Z. The rest use all eight and have longer runs of
    // text, with NUL and 0xFF among them.
    for (char& c : bytes) c = alphabet[random() % (i % 2 ? 8 : 4)];
    inputs.push_back(bytes);
  }
  // quillbeck-cli's blocks, and the smallest, split and copy the same lines as the window's.
  const std::size_t blockSizes[] = {LineFile::kBufferSize, std::size_t{16}, std::size_t{65536}};
  // One shape on the disk, through the system's own calls; every shape in memory, where the
  // same lines are read and written through the same calls without a flush to wait for.
  const std::string onDisk = std::string(127, 'x') + "\r\n" + std::string(300, 'q') + "\r\x1A";
  WriteBytes("in.txt", onDisk);
  for (const std::size_t blockSize : blockSizes) {
    ASSERT_EQ(ReadAllLines("in.txt", blockSize), ReferenceLines(onDisk)) << blockSize;
    CopyLines("in.txt", "copy.txt", blockSize);
    ASSERT_EQ(ReadBytes("copy.txt"), ReferenceLinesWritten(ReferenceLines(onDisk))) << blockSize;
  }
  MemoryFileSystem memory;
  for (const auto& input : inputs) {
    memory.Put("in.txt", input);
    const std::vector<Text> lines = ReferenceLines(input);
    // The copy follows the line rules and is not a copy of the bytes: an A and a B each ended by
    // LF come out ended by CR LF, a last line without an end gets one, and an empty input becomes
    // a single CR LF.
    const std::string expected = ReferenceLinesWritten(lines);
    for (const std::size_t blockSize : blockSizes) {
      // ASSERT leaves the test at the first mismatch. With 295 inputs and three block sizes, one
      // broken rule would otherwise fill the output with hundreds of reports.
      ASSERT_EQ(ReadAllLines("in.txt", blockSize, memory), lines)
          << blockSize << " " << testing::PrintToString(input);
      CopyLines("in.txt", "copy.txt", blockSize, memory);
      ASSERT_EQ(memory.Bytes("copy.txt"), expected)
          << blockSize << " " << testing::PrintToString(input);
    }
  }
}

TEST_F(LineFileTest, shouldCopyLinesInBlocksOf128Bytes) {
  WriteBytes("in.txt", std::string(1000, 'x') + "\r\n");
  testing_support::RecordingFileSystem recorder;
  CopyLines("in.txt", "copy.txt", LineFile::kBufferSize, recorder);
  EXPECT_EQ(recorder.largestRead, 128u);
  EXPECT_EQ(recorder.LargestWrite(), 128u);
  // Only from a file open for reading.
  LineFile in(recorder);
  LineFile out(recorder);
  in.Bind("in.txt");
  out.Bind("copy.txt");
  OpenToOverwrite(out);
  // The target is open for writing, so the 104 can only come from the source, which is bound but
  // was never opened. The target stays open after the failure and is closed as usual.
  ExpectFailure([&] { in.CopyLinesTo(out); }, 104, "I/O error 104");
  out.Close();
}

}  // namespace

// Two files compared byte for byte, in large reads of their own, whatever their blocks: the
// same, one a beginning of the other, or different, also beyond the first large read.
TEST_F(LineFileTest, shouldCompareTwoFilesByteForByteAcrossLargeReads) {
  // The two answers are kept apart because beginning has a direction: a may begin b while b does
  // not begin a. Files that are the same also begin each other.
  struct Case {
    const char* name;
    std::string a;
    std::string b;
    bool same;
    bool aBeginsB;
  };
  // Since every byte is the same, leaving out the first one gives the same text as leaving out the
  // last, so the shorter file really is a beginning of the longer one.
  const std::string big(200000, 'x');
  std::string changedAtTheEnd = big;
  changedAtTheEnd.back() = 'y';
  const Case cases[] = {
      {"bothEmpty", "", "", true, true},
      {"emptyBeginsAny", "", "x", false, true},
      {"sameLarge", big, big, true, true},
      {"differentInTheLastByte", big, changedAtTheEnd, false, false},
      {"oneByteShorter", big.substr(1), big, false, true},
      {"oneByteLonger", big, big.substr(1), false, false},
      {"shorterAtAReadsEnd", big.substr(0, 65536), big, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("a.txt", c.a);
    WriteBytes("b.txt", c.b);
    LineFile a(Disk(), LineFile::kBufferSize);
    LineFile b(Disk(), LineFile::kBufferSize);
    a.Bind("a.txt");
    b.Bind("b.txt");
    a.OpenRead();
    b.OpenRead();
    EXPECT_EQ(a.SameBytesAs(b), c.same);
    // The first comparison has read from both files, so both go back to their start; otherwise the
    // second one would compare only what was left.
    a.RewindForReading();
    b.RewindForReading();
    EXPECT_EQ(a.IsBeginningOf(b), c.aBeginsB);
    a.Close();
    b.Close();
  }
}
