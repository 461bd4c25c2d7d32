// quillbeck-cli.exe started as a process of its own, its standard output and error going to a
// file of the current folder, for tests of the program as a user or a script runs it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logconv/base/WideText.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

class CliProcess {
 public:
  // creation: CreateProcess's flags (CREATE_NEW_CONSOLE for a console of its own).
  CliProcess(const std::vector<std::string>& arguments, const std::string& saidFile,
             DWORD creation = 0)
      : saidFile_(saidFile) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    said_ = ::CreateFileW(logconv::WideForDisplay(saidFile).c_str(), GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(said_, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = said_;
    startup.hStdError = said_;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    std::wstring line = L"\"" + logconv::WideForDisplay(QUILLBECK_CLI_PATH) + L"\"";
    for (const std::string& argument : arguments) {
      line += L" \"" + logconv::WideForDisplay(argument) + L"\"";
    }
    EXPECT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, creation, nullptr,
                                 nullptr, &startup, &process_))
        << ::GetLastError();
  }
  ~CliProcess() {
    if (process_.hProcess) {
      ::TerminateProcess(process_.hProcess, 1);
      ::CloseHandle(process_.hThread);
      ::CloseHandle(process_.hProcess);
    }
    if (said_ != INVALID_HANDLE_VALUE) ::CloseHandle(said_);
  }
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // Everything it has said so far.
  std::string Said() const { return Exists(saidFile_) ? ReadBytes(saidFile_) : ""; }
  // What it said once it said words, or ended without them.
  std::string WaitForWords(const std::string& words) const {
    for (;;) {
      const std::string said = Said();
      if (said.find(words) != std::string::npos) return said;
      if (::WaitForSingleObject(process_.hProcess, 10) == WAIT_OBJECT_0) return Said();
    }
  }
  // Its exit code once it has ended; one that does not end within a minute counts as 259.
  DWORD Finished() const {
    if (::WaitForSingleObject(process_.hProcess, 60000) != WAIT_OBJECT_0) return 259;
    DWORD code = 1;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }
  const PROCESS_INFORMATION& Process() const { return process_; }

 private:
  std::string saidFile_;
  HANDLE said_ = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION process_{};
};

}  // namespace testing_support
