// Shortening paths for display, with Windows and with POSIX separators.
#include "display/PathDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/RowName.h"

using display::ShortenPathForDisplay;
using display::StripLeadingDirs;
using logconv::Text;

namespace {

// The same case written with the other separator.
Text WithSlashes(Text text) {
  // The text is taken by value, so the caller's copy keeps its backslashes. Replacing byte by byte
  // cannot damage a UTF-8 letter, because the bytes of a multi-byte letter are all 0x80 or above
  // and a backslash is 0x5C.
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// One call and both of its results: count goes in as the number of separators to strip, and
// stripped is what the same variable must hold afterwards.
struct StripCase {
  const char* text;
  int count;
  const char* expected;
  int stripped;
};

TEST(StripLeadingDirs, shouldStripThroughTheCountedSeparator) {
  const StripCase cases[] = {{"C:\\Logs\\2003\\log.cbr", 0, "log.cbr", 3},
                             {"C:\\Logs\\2003\\log.cbr", 2, "2003\\log.cbr", 2},
                             {"C:\\Logs\\2003\\log.cbr", 5, "log.cbr", 3},
                             {"C:\\Logs\\2003\\log.cbr", -1, "log.cbr", 3},
                             {"log.cbr", 1, "log.cbr", 0},
                             {"", 0, "", 0},
                             {"\\\\srv\\x", 2, "srv\\x", 2}};
  for (const auto& c : cases) {
    for (const char separator : {'\\', '/'}) {
      Text text = separator == '\\' ? Text(c.text) : WithSlashes(c.text);
      // A fresh copy for each separator, since the call overwrites its count and the row is const.
      int count = c.count;
      StripLeadingDirs(text, count, separator);
      const Text expected = separator == '\\' ? Text(c.expected) : WithSlashes(c.expected);
      EXPECT_EQ(text, expected) << c.text << " " << c.count << " " << separator;
      EXPECT_EQ(count, c.stripped) << c.text << " " << c.count << " " << separator;
    }
  }
}

struct ShortenCase {
  const char* name;
  Text path;
  Text shown;
};

// GoogleTest finds this overload by the argument's type and names the row in its messages; without
// it, it would dump the bytes of the struct.
void PrintTo(const ShortenCase& c, std::ostream* os) {
  *os << c.name;
}

class ShortenTable : public testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenTable, shouldShortenWithBackslashes) {
  EXPECT_EQ(ShortenPathForDisplay(GetParam().path, 50, '\\'), GetParam().shown);
}

TEST_P(ShortenTable, shouldShortenTheSameWayWithSlashes) {
  EXPECT_EQ(ShortenPathForDisplay(WithSlashes(GetParam().path), 50, '/'),
            WithSlashes(GetParam().shown));
}

// A control character that no path in the table holds, so it cannot be mistaken for a real
// expected text, not even for the empty one.
const Text kSame = "\x01";  // the path comes back unchanged

std::vector<ShortenCase> Cases() {
  // With 24 letters a, the path is 22 + 24 + 4 = 50 letters and stays whole; one more makes 51 and
  // folders give way to dots. The one-letter folders take 62 letters: dropping the eight from j to
  // q saves 16 and the dots with their separator cost 4, which gives exactly 50. The drive and the
  // file name stay even when the result is still too long.
  const std::vector<ShortenCase> raw = {
      {"empty", "", kSame},
      {"nameAlone", "contest.cbr", kSame},
      {"longNameWithoutFolders", Text(56, 'x') + ".cbr", kSame},
      {"shortPath", "C:\\Logs\\2003\\contest.cbr", kSame},
      {"exactlyFifty", "C:\\Logs\\Contests\\2003\\" + Text(24, 'a') + ".cbr", kSame},
      {"oneOverFifty", "C:\\Logs\\Contests\\2003\\" + Text(25, 'a') + ".cbr",
       "C:\\Logs\\...\\" + Text(25, 'a') + ".cbr"},
      {"blanksInFolders", "C:\\Contest Logs\\Archive 2003\\final-log-of-the-weekend-contest.cbr",
       "C:\\...\\final-log-of-the-weekend-contest.cbr"},
      {"stillTooLongAfterwards", "C:\\Logs\\2003\\" + Text(50, 'z') + ".cbr",
       "C:\\...\\" + Text(50, 'z') + ".cbr"},
      {"twoSeparatorsOnly", "C:\\Logs\\" + Text(64, 'y') + ".cbr", kSame},
      {"deepDocumentsFolder",
       "C:\\Documents and Settings\\Operator\\My Documents\\Contest logs\\Autumn 2003\\final.cbr",
       "C:\\Documents and Settings\\...\\final.cbr"},
      {"manyOneLetterFolders",
       "C:\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p\\q\\r\\s\\t\\u\\v\\w\\x\\y\\z\\log.cbr",
       "C:\\a\\b\\c\\d\\e\\f\\g\\h\\i\\...\\r\\s\\t\\u\\v\\w\\x\\y\\z\\log.cbr"},
      {"networkPath", "\\\\server\\share\\radio\\logs\\contest\\2003\\final\\log.cbr",
       "\\\\server\\share\\...\\contest\\2003\\final\\log.cbr"},
      // UTF-8, as Windows names are inside the program and most Linux ones: the limit counts
      // letters, not bytes, and a cut falls between folders, never inside a letter.
      {"cyrillicFiftyLettersFewerThanItsBytes",
       "C:\\Users\\\u042F\u0440\u043E\u0441\u043B\u0430\u0432\\\u0414\u043E\u043A\u0443"
       "\u043C\u0435\u043D\u0442\u044B\\\u0416\u0443\u0440\u043D\u0430\u043B\\2003\\log.cbr",
       kSame},
      {"polishAndJapaneseFolders",
       "C:\\Users\\J\u00FCrgen \u0141\u00F3d\u017A \u65E5\u672C\\Zawody\\2003 jesie\u0144\\"
       "wyniki-ko\u0144cowe-zawod\u00F3w-ukf.cbr",
       "C:\\Users\\...\\wyniki-ko\u0144cowe-zawod\u00F3w-ukf.cbr"},
      {"emptyComponents", "C:\\Logs\\\\\\\\x.cbr" + Text(50, 'q'),
       "C:\\...\\x.cbr" + Text(50, 'q')},
  };
  std::vector<ShortenCase> cases;
  // The marker is swapped for the row's own path here, so both tests can compare with shown
  // directly.
  for (const auto& c : raw) cases.push_back({c.name, c.path, c.shown == kSame ? c.path : c.shown});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, ShortenTable, testing::ValuesIn(Cases()),
                         testing_support::RowName());

TEST(ShortenPathForDisplay, shouldNotTreatTheOtherSeparatorAsOne) {
  const Text slashes = "C:/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/log.cbr";
  // At 62 letters this path is over the limit, but it holds no backslash, so there is no folder to
  // drop.
  EXPECT_EQ(ShortenPathForDisplay(slashes, 50, '\\'), slashes);
  const Text backslashes = "/home/a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p\\q\\log.cbr";
  EXPECT_EQ(ShortenPathForDisplay(backslashes, 50, '/'), backslashes);
}

TEST(ShortenPathForDisplay, shouldUseTheHostSeparatorByDefault) {
  EXPECT_EQ(display::HostPathSeparator(), std::filesystem::path::preferred_separator);
  const Text slashes = "/home/operator/contest logs/archive/2003/final-log-of-the-weekend.cbr";
  const Text backslashes = "C:\\Contest Logs\\Archive 2003\\final-log-of-the-weekend-contest.cbr";
#ifdef _WIN32
  EXPECT_EQ(ShortenPathForDisplay(backslashes, 50),
            "C:\\...\\final-log-of-the-weekend-contest.cbr");
  EXPECT_EQ(ShortenPathForDisplay(slashes, 50), slashes);
#else
  // The path has 69 letters. Dropping operator, contest logs and archive takes away 30 and the
  // dots with their slash add 4, so 43 remain and the folder 2003 can stay.
  EXPECT_EQ(ShortenPathForDisplay(slashes, 50), "/home/.../2003/final-log-of-the-weekend.cbr");
  EXPECT_EQ(ShortenPathForDisplay(backslashes, 50), backslashes);
#endif
}

}  // namespace
