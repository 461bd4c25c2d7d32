// Reads the Windows resources of the built programs (the desktop program and the driver) back
// through the system's own functions: the version resource, field by field, the icon group
// "MAINICON", and the desktop program's manifest; and the icon file that the installer gives
// Windows for the program and its .cbr files.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr WORD kPolish = MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT);  // 1045, 0x0415

// The executables carrying the resources stand beside this test.
std::string ExecutablePath(const char* name) {
  char path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string own(path, length);
  return own.substr(0, own.find_last_of("\\/") + 1) + name;
}

const char* const kPrograms[] = {"Quillbeck.exe", "rewrite-log.exe"};

class VersionResource : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(ExecutablePath(GetParam()).c_str(), &ignored);
    ASSERT_GT(size, 0u) << ExecutablePath(GetParam()) << " has no version resource, error "
                        << ::GetLastError();
    data_.resize(size);
    ASSERT_TRUE(::GetFileVersionInfoA(ExecutablePath(GetParam()).c_str(), 0, size, data_.data()));
  }

  // The value under key, or nothing when the key is missing.
  bool Query(const char* key, void*& value, UINT& length) {
    return ::VerQueryValueA(data_.data(), key, &value, &length) != 0;
  }

  std::vector<char> data_;
};

TEST_P(VersionResource, shouldHoldTheFixedPartAsReleased) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(Query("\\", value, length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, DWORD{MAKELONG(0, 1)});  // 1.0
  EXPECT_EQ(fixed.dwFileVersionLS, DWORD{MAKELONG(2, 0)});  // .0.2
  EXPECT_EQ(fixed.dwProductVersionMS, DWORD{MAKELONG(0, 1)});
  EXPECT_EQ(fixed.dwProductVersionLS, DWORD{MAKELONG(2, 0)});
  EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed.dwFileFlags, 0u);
  EXPECT_EQ(fixed.dwFileOS, DWORD{VOS__WINDOWS32});
  EXPECT_EQ(fixed.dwFileType, DWORD{VFT_APP});
  EXPECT_EQ(fixed.dwFileSubtype, 0u);
}

TEST_P(VersionResource, shouldTranslateToPolishInCodePage1250) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(Query("\\VarFileInfo\\Translation", value, length));
  ASSERT_EQ(length, 4u);
  const auto* pair = static_cast<const WORD*>(value);
  EXPECT_EQ(pair[0], 0x0415);
  EXPECT_EQ(pair[1], 0x04E2);
}

TEST_P(VersionResource, shouldHoldEveryStringOfTheTable) {
  const struct {
    const char* key;
    const char* expected;
  } rows[] = {{"FileVersion", QUILLBECK_VERSION},
              {"ProductVersion", "1.0.0.0"},
              {"CompanyName", ""},
              {"FileDescription", ""},
              {"InternalName", ""},
              {"ProductName", ""},
              {"Comments", ""},
              {"LegalTrademarks", ""},
              {"LegalCopyright", ""},
              {"OriginalFilename", ""}};
  for (const auto& row : rows) {
    const std::string key = std::string("\\StringFileInfo\\041504E2\\") + row.key;
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(Query(key.c_str(), value, length)) << row.key << " is missing";
    // The length counts the terminating NUL when there is text, and may be 0 when there is none.
    const char* text = length > 0 ? static_cast<const char*>(value) : "";
    EXPECT_STREQ(text, row.expected) << row.key;
  }
}

// The resources as stored in the file, read without running it.
class ProgramResources : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    module_ = ::LoadLibraryExA(ExecutablePath(GetParam()).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "error " << ::GetLastError();
  }
  void TearDown() override {
    if (module_) ::FreeLibrary(module_);
  }

  // The bytes of one resource in the given language; empty when there is none.
  std::string Resource(LPCSTR type, LPCSTR name, WORD language) {
    const HRSRC found = ::FindResourceExA(module_, type, name, language);
    if (!found) return {};
    const HGLOBAL loaded = ::LoadResource(module_, found);
    const auto* bytes = static_cast<const char*>(::LockResource(loaded));
    return bytes ? std::string(bytes, ::SizeofResource(module_, found)) : std::string();
  }

  HMODULE module_ = nullptr;
};

TEST_P(ProgramResources, shouldStoreTheVersionResourceInPolish) {
  EXPECT_FALSE(
      Resource(MAKEINTRESOURCEA(16) /* RT_VERSION */, MAKEINTRESOURCEA(1), kPolish).empty());
}

#pragma pack(push, 1)
struct IconGroupHeader {
  WORD reserved, type, count;
};
struct IconGroupEntry {
  BYTE width, height, colorCount, reserved;
  WORD planes, bitCount;
  DWORD bytesInResource;
  WORD id;
};
#pragma pack(pop)

TEST_P(ProgramResources, shouldHoldOneIconOf32By32In16Colours) {
  const std::string group = Resource(MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, "MAINICON", kPolish);
  ASSERT_GE(group.size(), sizeof(IconGroupHeader) + sizeof(IconGroupEntry));
  IconGroupHeader header{};
  std::memcpy(&header, group.data(), sizeof header);
  EXPECT_EQ(header.type, 1);
  ASSERT_EQ(header.count, 1);
  IconGroupEntry entry{};
  std::memcpy(&entry, group.data() + sizeof header, sizeof entry);
  EXPECT_EQ(entry.width, 32);
  EXPECT_EQ(entry.height, 32);
  EXPECT_EQ(entry.colorCount, 16);
  EXPECT_EQ(entry.bitCount, 4);

  // The image itself: a bitmap of 32 x 64 rows (picture and mask) at 4 bits a pixel.
  const std::string image =
      Resource(MAKEINTRESOURCEA(3) /* RT_ICON */, MAKEINTRESOURCEA(entry.id), kPolish);
  ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER bitmap{};
  std::memcpy(&bitmap, image.data(), sizeof bitmap);
  EXPECT_EQ(bitmap.biWidth, 32);
  EXPECT_EQ(bitmap.biHeight, 64);
  EXPECT_EQ(bitmap.biBitCount, 4);
  EXPECT_EQ(image.size(), entry.bytesInResource);
}

// Explorer's views and screens of 144 dpi ask for 16, 32, 48 and 256 pixels: each is there in
// true colour, the system's own decoder reads it at its own size, and each shows the same
// picture (the log sheet's header band, a white line between two ruled ones, and a clear
// corner, at the same place whatever the size).
TEST(InstalledIcon, shouldHoldTheSameTrueColourPictureAtEverySizeExplorerAsksFor) {
  std::ifstream file(ExecutablePath("Quillbeck.ico"), std::ios::binary);
  ASSERT_TRUE(file) << "no Quillbeck.ico beside the test";
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), sizeof(IconGroupHeader));
  IconGroupHeader header{};
  std::memcpy(&header, bytes.data(), sizeof header);
  ASSERT_EQ(header.type, 1);
  // A file's directory entry ends in the image's offset where a resource's ends in its id.
  struct FileEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes, imageOffset;
  };
  std::set<int> sizes;
  for (int i = 0; i < header.count; ++i) {
    FileEntry entry{};
    ASSERT_GE(bytes.size(), sizeof header + (i + 1) * sizeof entry);
    std::memcpy(&entry, bytes.data() + sizeof header + i * sizeof entry, sizeof entry);
    const int size = entry.width == 0 ? 256 : entry.width;
    SCOPED_TRACE(size);
    sizes.insert(size);
    EXPECT_EQ(entry.bitCount, 32);
    ASSERT_LE(std::size_t{entry.imageOffset} + entry.bytesInRes, bytes.size());
    std::string image = bytes.substr(entry.imageOffset, entry.bytesInRes);
    const HICON icon =
        ::CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()), entry.bytesInRes, TRUE,
                                   0x00030000, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr) << "the system cannot read the image, error " << ::GetLastError();
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_TRUE(::GetObjectW(info.hbmColor, sizeof colour, &colour));
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    // The pixels top down as BGRA.
    BITMAPINFO wanted{};
    wanted.bmiHeader.biSize = sizeof wanted.bmiHeader;
    wanted.bmiHeader.biWidth = size;
    wanted.bmiHeader.biHeight = -size;
    wanted.bmiHeader.biPlanes = 1;
    wanted.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> pixels(std::size_t(size) * size);
    const HDC screen = ::GetDC(nullptr);
    const int rows =
        ::GetDIBits(screen, info.hbmColor, 0, size, pixels.data(), &wanted, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(rows, size);
    // At the picture's own 32 cells: (x, y) of a cell at the middle of an area of one colour.
    const auto at = [&](int cellX, int cellY) {
      return pixels[std::size_t(cellY * size / 32) * size + cellX * size / 32];
    };
    EXPECT_EQ(at(15, 12), 0xFF000080u) << "the header band is not navy";
    EXPECT_EQ(at(20, 20), 0xFFFFFFFFu) << "the sheet is not white";
    EXPECT_EQ(at(0, 31) >> 24, 0u) << "the corner is not clear";
    EXPECT_EQ(at(16, 2), 0xFF000000u) << "the antenna's mast is not black";
    if (size == 16) {
      // Drawn for its size: no pixel half there, as a picture shrunk from a larger one has.
      const auto faint = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t pixel) {
        const std::uint32_t alpha = pixel >> 24;
        return alpha != 0 && alpha != 255;
      });
      EXPECT_EQ(faint, 0) << "pixels neither opaque nor clear";
    }
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 256}));
}

// The manifest a program carries, as the system reads it.
std::string ManifestOf(const char* name) {
  const HMODULE program =
      ::LoadLibraryExA(ExecutablePath(name).c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  EXPECT_NE(program, nullptr) << name;
  if (!program) return {};
  const HRSRC found =
      ::FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
  std::string manifest;
  if (found) {
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(program, found)));
    manifest.assign(bytes, ::SizeofResource(program, found));
  }
  ::FreeLibrary(program);
  return manifest;
}

// Both programs take names deeper than 260 characters where the system's setting lets them.
TEST(ProgramManifest, shouldDeclareLongPathAwarenessInBothPrograms) {
  for (const char* name : {"Quillbeck.exe", "quillbeck-cli.exe"}) {
    EXPECT_NE(ManifestOf(name).find(">true</longPathAware>"), std::string::npos) << name;
  }
}

// The desktop program asks for the themed common controls and is aware of the screen's DPI.
TEST(ProgramManifest, shouldAskForCommonControls6AndSystemDpiAwareness) {
  const HMODULE program =
      ::LoadLibraryExA(ExecutablePath("Quillbeck.exe").c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  const HRSRC found =
      ::FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(program, found)));
  const std::string manifest(bytes, ::SizeofResource(program, found));
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
  ::FreeLibrary(program);
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionResource, testing::ValuesIn(kPrograms),
                         [](const auto& info) {
                           return std::string(info.param[0] == 'Q' ? "Quillbeck" : "RewriteLog");
                         });
INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, testing::ValuesIn(kPrograms),
                         [](const auto& info) {
                           return std::string(info.param[0] == 'Q' ? "Quillbeck" : "RewriteLog");
                         });

}  // namespace
