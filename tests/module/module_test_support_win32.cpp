/*
 * Gives the module's Windows tests their file and process helpers: the test executable's own
 * folder, a uniquely named temporary folder that its destructor empties and removes, copying from
 * that executable folder, writing and reading whole files, and running a command line to its end.
 * The only shared state is the static counter that numbers temporary folders within one process.
 */
#include "tests/module/module_test_support_win32.h"

#include <cstdint>

namespace zelto::module::test {

std::wstring binFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  // rfind's result plus one keeps the trailing backslash; with no backslash npos + 1 wraps to 0
  // and the result is empty.
  return folder.substr(0, folder.rfind(L'\\') + 1);
}

TempFolder::TempFolder(const wchar_t* tag) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id and this counter keep names apart, e.g. tag "patch" in process 1234 gives
  // "zelto_patch_1234_1\" and then "zelto_patch_1234_2\".
  static int counter = 0;
  path_ = std::wstring(temp) + L"zelto_" + tag + L"_" + std::to_wstring(GetCurrentProcessId()) +
          L"_" + std::to_wstring(++counter) + L"\\";
  CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path_ + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      // A subfolder is removed only if it is already empty, since RemoveDirectoryW removes empty
      // directories only.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW((path_ + name).c_str());
      } else {
        DeleteFileW((path_ + name).c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(path_.c_str());
}

bool copyFromBin(const std::wstring& name, const std::wstring& target) {
  // FALSE lets the copy overwrite an existing target.
  return CopyFileW((binFolder() + name).c_str(), target.c_str(), FALSE) != 0;
}

bool writeBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // An empty vector skips WriteFile, but CREATE_ALWAYS has still created or truncated the file, so
  // the result is an empty file and true.
  const bool ok = bytes.empty() ||
                  (WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                   written == bytes.size());
  CloseHandle(file);
  return ok;
}

bool readWholeFile(const std::wstring& path, std::wstring& text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // One ReadFile of at most 70000 UTF-16 units, so a longer file comes back cut short; `got` is in
  // bytes and is divided down to characters.
  std::vector<wchar_t> buffer(70000);
  DWORD got = 0;
  const bool ok = ReadFile(file, buffer.data(), DWORD(buffer.size() * sizeof(wchar_t)), &got, nullptr);
  CloseHandle(file);
  text.assign(buffer.data(), got / sizeof(wchar_t));
  return ok;
}

int runToEnd(const std::wstring& commandLine, DWORD timeoutMs) {
  // CreateProcessW may write into its command line, so it gets a writable, NUL-terminated copy.
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  DWORD code = DWORD(-1);
  // On a timeout or a failed wait the process is killed with code 99 and given up to 5 s to end,
  // so such a run usually reports 99.
  if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
  }
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return int(code);
}

}  // namespace zelto::module::test
