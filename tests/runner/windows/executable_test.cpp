// The cross-built Velmora.exe (with the stand-in engine): its resources, and whole runs of it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runner/windows/command_line.h"

namespace velmora::runner {
namespace {

// Velmora.exe is expected beside the test program, so the folder comes from the test's own path
// and not from the working directory.
std::wstring testFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring executablePath() { return testFolder() + L"\\Velmora.exe"; }

// The executable's resources, loaded as data.
class VelmoraResources {
 public:
  // Loaded as data, the file runs no code and needs none of its libraries; only its resources can
  // be read.
  VelmoraResources()
      : module_(LoadLibraryExW(executablePath().c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~VelmoraResources() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  bool loaded() const { return module_ != nullptr; }

  // The bytes of a resource; empty when there is none.
  std::string bytes(const wchar_t* type, WORD id) const {
    // Integer ids travel in the pointer argument, which MAKEINTRESOURCEW builds; RT_ICON and the
    // like are made the same way.
    const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    const HGLOBAL data = LoadResource(module_, found);
    // The memory belongs to the loaded module, so the bytes are copied and stay valid after it is
    // freed.
    return std::string(static_cast<const char*>(LockResource(data)), SizeofResource(module_, found));
  }

 private:
  HMODULE module_;
};

// Copies the bytes instead of casting the pointer, because the fields in the icon group need not
// be aligned for T. A read past the end gives a zeroed value, so callers check sizes where that
// matters.
template <class T>
T readAt(const std::string& bytes, std::size_t offset) {
  T value{};
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

struct Bgra {
  unsigned b, g, r, a;
};

// Each colour channel may differ by 8, but the pixel must be fully opaque. The larger value comes
// first in the subtraction because unsigned numbers would wrap around below zero.
bool looksLike(const Bgra& pixel, unsigned r, unsigned g, unsigned b) {
  const auto close = [](unsigned x, unsigned y) { return (x > y ? x - y : y - x) <= 8; };
  return pixel.a == 255 && close(pixel.r, r) && close(pixel.g, g) && close(pixel.b, b);
}

TEST(VelmoraExecutableTest, CarriesTheIconInSixSizesOf32Bits) {
  const VelmoraResources resources;
  ASSERT_TRUE(resources.loaded());
  // The group: a 6-byte head, then 14 bytes per image (sizes, colours, planes, bits, bytes, id).
  const std::string group = resources.bytes(RT_GROUP_ICON, 101);
  ASSERT_FALSE(group.empty());
  const auto count = readAt<WORD>(group, 4);
  ASSERT_EQ(count, 6);

  std::vector<int> sizes;
  for (std::size_t i = 0; i < count; ++i) {
    // The first entry starts at byte 6, the second at 20, the last of six at 76.
    const std::size_t entry = 6 + 14 * i;
    // One byte cannot hold 256, so the format writes that width as 0.
    const int size = readAt<BYTE>(group, entry) == 0 ? 256 : readAt<BYTE>(group, entry);
    sizes.push_back(size);
    EXPECT_EQ(readAt<WORD>(group, entry + 6), 32) << size;

    // The last field of an entry is the id under which the image itself is stored as a separate
    // resource.
    const std::string image = resources.bytes(RT_ICON, readAt<WORD>(group, entry + 12));
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER)) << size;
    const auto header = readAt<BITMAPINFOHEADER>(image, 0);
    EXPECT_EQ(header.biWidth, size);
    // An icon's bitmap header counts the colour rows and the transparency mask below them, hence
    // twice the height.
    EXPECT_EQ(header.biHeight, 2 * size);
    EXPECT_EQ(header.biBitCount, 32);
    // Guards the pixel reads below, which do not check bounds. For size 16 that is 40 + 4 * 256 =
    // 1064 bytes; the mask that follows is not counted.
    ASSERT_GE(image.size(), sizeof header + 4u * size * size) << size;

    // The logo mark on its dark square: corners clear, the middle dark, and both mark colours.
    const auto pixel = [&](int x, int y) {
      // Rows are stored bottom-up.
      const std::size_t at = sizeof header + 4 * static_cast<std::size_t>((size - 1 - y) * size + x);
      // Where char is signed, a byte such as 0xFF would turn into a huge unsigned number without
      // the cast.
      const auto byte = [&](std::size_t i) { return unsigned{static_cast<unsigned char>(image[at + i])}; };
      return Bgra{byte(0), byte(1), byte(2), byte(3)};
    };
    EXPECT_EQ(pixel(0, 0).a, 0u) << size;
    EXPECT_TRUE(looksLike(pixel(size / 2, size / 2), 0x14, 0x14, 0x14)) << size;
    // The two mark colours are looked for only from 64 pixels up; smaller images are judged by
    // corner and centre alone.
    if (size >= 64) {
      bool accent = false;
      bool mark = false;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          accent = accent || looksLike(pixel(x, y), 0x87, 0x5A, 0xFF);
          mark = mark || looksLike(pixel(x, y), 0xF2, 0xF2, 0xF2);
        }
      }
      EXPECT_TRUE(accent && mark) << size;
    }
  }
  // The order counts too: the group lists its images from small to large.
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64, 128, 256}));
}

// Looks in one fixed language and code page table only, so a text stored under another one reads
// as empty, like a missing one. The value points into the block and is copied out.
std::wstring versionText(const std::vector<char>& block, const wchar_t* name) {
  const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(VelmoraExecutableTest, CarriesTheVersionBlock) {
  const std::wstring path = executablePath();
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

  // The empty wide literal joins the narrow one from the build and makes the whole text wide.
  const std::wstring version = L"" VELMORA_APP_VERSION;
  const std::pair<const wchar_t*, std::wstring> expected[] = {
      {L"CompanyName", L"com.velmora"},     {L"FileDescription", L"Velmora"},
      {L"InternalName", L"Velmora"},        {L"ProductName", L"Velmora"},
      {L"OriginalFilename", L"Velmora.exe"}, {L"FileVersion", version},
      {L"ProductVersion", version},
  };
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(versionText(block, name), value) << toUtf8Text(name);
  }

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root query gives a pointer into the block, which must therefore outlive fixed.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  unsigned parts[4] = {};
  // All four numbers must be there. A version 1.2.3+4 would give 0x00010002 in the upper half and
  // 0x00030004 in the lower, since MAKELONG takes the low word first.
  ASSERT_EQ(swscanf(version.c_str(), L"%u.%u.%u+%u", &parts[0], &parts[1], &parts[2], &parts[3]), 4);
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(parts[1], parts[0]));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(parts[3], parts[2]));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
}

TEST(VelmoraExecutableTest, ItsManifestRunsAsTheInvokerPerMonitorAwareOnWindows10) {
  const VelmoraResources resources;
  ASSERT_TRUE(resources.loaded());
  const std::string manifest = resources.bytes(RT_MANIFEST, 1);
  for (const char* part : {"level=\"asInvoker\"", ">PerMonitorV2<",
                           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

// One run of Velmora.exe with the stand-in engine's knobs in its environment.
struct VelmoraRun {
  DWORD exitCode = 0;
  std::vector<std::string> report;
};

// Holds a variable in this process's environment for the length of a scope, so that a program
// started meanwhile inherits it. The destructor removes it and does not bring back an earlier
// value. The name is kept as a pointer and must outlive the object.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    // An empty value removes the variable, so a run without a failure does not see it at all.
    SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
  }
  ~EnvironmentVariable() { SetEnvironmentVariableW(name_, nullptr); }

 private:
  const wchar_t* name_;
};

VelmoraRun runVelmora(const std::wstring& arguments, const std::wstring& failure) {
  static int runs = 0;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // Process id and counter keep the reports of parallel test programs and of several runs in one
  // program apart.
  const std::wstring reportPath = std::wstring(temp) + L"velmora-run-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++runs) + L".txt";
  // Both variables must be set before the process is created, because it gets a copy of this
  // environment at its start.
  const EnvironmentVariable report(L"VELMORA_TEST_ENGINE_REPORT", reportPath);
  const EnvironmentVariable fail(L"VELMORA_TEST_ENGINE_FAIL", failure);

  // The quotes keep a path with spaces together as the first word. CreateProcessW may write into
  // the command line, so it needs a buffer that can be changed.
  std::wstring commandLine = L"\"" + executablePath() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  VelmoraRun run;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "Velmora.exe did not start: " << GetLastError();
    return run;
  }
  // A run that hangs is ended after a minute and marked as failed, so it cannot block the whole
  // test program.
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    ADD_FAILURE() << "Velmora.exe did not end";
  }
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  // A run that wrote no report leaves the list empty, and the caller's comparison then fails.
  if (FILE* file = _wfopen(reportPath.c_str(), L"rb")) {
    char line[2048];
    while (std::fgets(line, sizeof line, file) != nullptr) {
      std::string text(line);
      // The file is read in binary mode, so only the line feed is cut and a carriage return would
      // stay visible in the comparison.
      if (!text.empty() && text.back() == '\n') text.pop_back();
      run.report.push_back(text);
    }
    std::fclose(file);
    DeleteFileW(reportPath.c_str());
  }
  return run;
}

// The report is compared as a whole, so order and number of lines count. The unpaired surrogate
// must arrive as an empty argument, not vanish, or "last" would move up one place.
TEST(VelmoraExecutableTest, ShowsTheViewAfterItsFirstFrameAndEndsWithZeroWhenClosed) {
  // The application asks to close after its first frame; the engine holds that back once.
  const VelmoraRun run = runVelmora(L"--open \"Plan f\u00fcr Mai.json\" \xD800 last", L"");

  EXPECT_EQ(run.exitCode, 0u);
  const std::vector<std::string> expected{
      "argument --open",
      "argument Plan f\xc3\xbcr Mai.json",
      "argument ",
      "argument last",
      "plugin FileDropPlugin",
      "plugin ClipboardPlugin",
      "plugin UrlLauncherPlugin",
      "assets " + toUtf8Text(testFolder().c_str()) + "\\data\\assets",
      "frames 1",
      "visibleAtFirstFrame 0",
      "closeRequestsHeld 1",
      "dpiQueries 1",
  };
  EXPECT_EQ(run.report, expected);
}

TEST(VelmoraExecutableTest, EndsWithOneWithoutALoopWhenTheEngineCannotStart) {
  for (const wchar_t* failure : {L"application", L"view"}) {
    const VelmoraRun run = runVelmora(L"", failure);
    EXPECT_EQ(run.exitCode, 1u) << toUtf8Text(failure);
    // Only this line is looked for, as the rest of the report may depend on where the start
    // failed. No frame may have been drawn in either case.
    EXPECT_NE(std::find(run.report.begin(), run.report.end(), "frames 0"), run.report.end())
        << toUtf8Text(failure);
  }
}

}  // namespace
}  // namespace velmora::runner
