// The project's stand-in XInput library (testbed/xinput_stub) in the prefix's system folder for
// a test's run, with what was there before put back afterwards. Its ZeltoStubSetPad export plays
// the pads. The test's ctest entry runs with WINEDLLOVERRIDES=xinput1_4=n, so that Wine takes the
// file rather than its own library of that name.
#pragma once

#include <windows.h>
#include <xinput.h>

#include <string>

namespace zelto::test {

using SetPadFn = void(WINAPI*)(DWORD, BOOL, const XINPUT_GAMEPAD*);

inline std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

inline std::wstring exeFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return folderOf(path);
}

inline std::wstring systemFolder() {
  wchar_t path[MAX_PATH];
  GetSystemDirectoryW(path, MAX_PATH);
  return path;
}

class XInputStubInstall {
 public:
  XInputStubInstall()
      : target_(systemFolder() + L"\\xinput1_4.dll"), saved_(target_ + L".zelto-saved") {
    // A copy saved by a run that did not finish is the original: keep it, not the stub.
    if (GetFileAttributesW(saved_.c_str()) != INVALID_FILE_ATTRIBUTES) {
      hadOriginal_ = true;
      DeleteFileW(target_.c_str());
    } else {
      hadOriginal_ = MoveFileExW(target_.c_str(), saved_.c_str(), 0) != 0;
    }
    installed_ = CopyFileW((exeFolder() + L"\\zelto_xinput_stub.dll").c_str(), target_.c_str(),
                           FALSE) != 0;
  }
  ~XInputStubInstall() {
    DeleteFileW(target_.c_str());
    if (hadOriginal_) MoveFileExW(saved_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  bool installed() const { return installed_; }

 private:
  std::wstring target_, saved_;
  bool hadOriginal_ = false;
  bool installed_ = false;
};

}  // namespace zelto::test
