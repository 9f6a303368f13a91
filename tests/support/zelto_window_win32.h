// Zelto's main window as the test build shows it to tests: the messages it shows
// (ZELTO_MESSAGE_TRACE), the keys with which a user answers them, and where its controls stand
// (ZELTO_LAYOUT_FILE).
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zelto::test {

struct ShownMessage {
  int kind = -1;  // 0 information, 1 warning, 2 question, 3 error
  std::wstring text;
};

class MessageTrace {
 public:
  // Traces the messages of the Zelto processes started from now on into `file`.
  explicit MessageTrace(std::filesystem::path file) : file_(std::move(file)) {
    std::filesystem::remove(file_);
    SetEnvironmentVariableW(L"ZELTO_MESSAGE_TRACE", file_.wstring().c_str());
  }
  ~MessageTrace() { SetEnvironmentVariableW(L"ZELTO_MESSAGE_TRACE", nullptr); }
  MessageTrace(const MessageTrace&) = delete;
  MessageTrace& operator=(const MessageTrace&) = delete;

  // Every message shown so far.
  std::vector<ShownMessage> all() const {
    std::vector<ShownMessage> shown;
    std::ifstream in(file_, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      std::string text;
      for (std::size_t i = tab + 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
          text += '\n';
          ++i;
        } else {
          text += line[i];
        }
      }
      shown.push_back({std::stoi(line.substr(0, tab)), widen(text)});
    }
    return shown;
  }

  // The next message not yet taken, waiting up to `limit` for it.
  std::optional<ShownMessage> next(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::vector<ShownMessage> shown = all();
      if (shown.size() > taken_) return shown[taken_++];
      if (std::chrono::steady_clock::now() >= end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  static std::wstring widen(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
  }

  std::filesystem::path file_;
  std::size_t taken_ = 0;
};

// Answers the message open in `window` as the keyboard does: Return is OK or Yes, Escape is No.
inline void answerMessage(HWND window, bool yes = true) {
  PostMessageW(window, WM_KEYDOWN, yes ? VK_RETURN : VK_ESCAPE, 0);
}

inline constexpr wchar_t kZeltoWindowClass[] = L"ZeltoWidgetWindow";

// The controls' places (client pixels) by name: "page.<page number>", "setting.<index>",
// "keybinds.row.<row>".
class WindowLayout {
 public:
  // Has the Zelto processes started from now on write their layout into `file`.
  explicit WindowLayout(std::filesystem::path file) : file_(std::move(file)) {
    std::filesystem::remove(file_);
    SetEnvironmentVariableW(L"ZELTO_LAYOUT_FILE", file_.wstring().c_str());
  }
  ~WindowLayout() { SetEnvironmentVariableW(L"ZELTO_LAYOUT_FILE", nullptr); }
  WindowLayout(const WindowLayout&) = delete;
  WindowLayout& operator=(const WindowLayout&) = delete;

  // The control's centre in client pixels, waiting up to 20 s for the window to write its layout.
  std::optional<POINT> centre(const std::string& name) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(file_) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return layoutCentre(file_, name);
  }

  // The control's centre as the layout file has it now.
  static std::optional<POINT> layoutCentre(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string control;
      long x = 0, y = 0, width = 0, height = 0;
      if (fields >> control >> x >> y >> width >> height && control == name) return POINT{x + width / 2, y + height / 2};
    }
    return std::nullopt;
  }

 private:
  std::filesystem::path file_;
};

// A click posted to the window at a client point (no real input: the window need not be in front).
inline void postClick(HWND window, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageW(window, WM_MOUSEMOVE, 0, where);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(window, WM_LBUTTONUP, 0, where);
}

}  // namespace zelto::test
