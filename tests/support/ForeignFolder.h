// A folder named as users' folders are, in letters the ANSI code page cannot all hold: for the
// Windows tests of every way a path comes into the program and goes to the system.
#pragma once

#include <string>

namespace testing_support {

// "Jürgen Łódź 日本", as the program holds it (UTF-8) and as the system takes it (UTF-16).
inline const std::string kForeignFolder =
    "J\xC3\xBCrgen \xC5\x81\xC3\xB3\x64\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC";
inline const std::wstring kWideForeignFolder = L"J\u00FCrgen \u0141\u00F3d\u017A \u65E5\u672C";

}  // namespace testing_support
