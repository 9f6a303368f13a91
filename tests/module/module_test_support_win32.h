// Helpers for the module's Windows tests: a private Modules folder with a copy of the module,
// and running a program to its end.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zelto::module::test {

// The folder of the running test executable, ending in "\" (the build's bin folder).
std::wstring binFolder();

// A fresh empty folder under the temporary folder; removed with its files by the destructor.
class TempFolder {
 public:
  explicit TempFolder(const wchar_t* tag);
  ~TempFolder();
  const std::wstring& path() const { return path_; }  // ends in "\"
  std::wstring file(const std::wstring& name) const { return path_ + name; }

 private:
  std::wstring path_;
};

bool copyFromBin(const std::wstring& name, const std::wstring& target);
bool writeBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes);
bool readWholeFile(const std::wstring& path, std::wstring& text);  // UTF-16 content

// Runs `commandLine`, waits for its end (at most `timeoutMs`) and returns its exit code, or -1.
int runToEnd(const std::wstring& commandLine, DWORD timeoutMs = 30000);

}  // namespace zelto::module::test
