// Real mouse and keyboard input through SendInput on the gallery page in a widget window: the
// system's own messages reach the widgets through the window's routing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>

#include "tests/support/gdiplus_win32.h"
#include "tests/support/message_pump_win32.h"
#include "ui/gallery/gallery_page.h"
#include "ui/widget_window_win32.h"

namespace zelto::ui {
namespace {

using zelto::test::pumpFor;
using zelto::test::pumpUntil;

// With MOUSEEVENTF_ABSOLUTE, SendInput expects coordinates normalised to 0..65535 across the
// primary screen, so each pixel is scaled by 65535 / (size − 1). Relative events such as button
// presses and the wheel leave dx and dy at zero.
void sendMouse(DWORD flags, POINT screen = {}, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = data;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  SendInput(1, &input, sizeof input);
}

// Sends one key press and its release as a pair of virtual-key events.
void sendKey(WORD virtualKey) {
  INPUT inputs[2]{};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// KEYEVENTF_UNICODE sends the character itself in wScan, so the text does not depend on the
// keyboard layout. The release keeps the unicode flag and adds KEYEVENTF_KEYUP.
void typeText(const wchar_t* text) {
  for (; *text; ++text) {
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = *text;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
  }
}

class GalleryInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::startGdiplus(); }
  static void TearDownTestSuite() { test::stopGdiplus(); }

  // The window is shown, brought to the foreground and focused, then messages are pumped for 300
  // ms. Without this, synthesized input could reach another window.
  void SetUp() override {
    ASSERT_TRUE(window_.create(L"Zelto widget gallery", gallery::kGalleryDesignSize, page_));
    ShowWindow(window_.handle(), SW_SHOW);
    UpdateWindow(window_.handle());
    SetForegroundWindow(window_.handle());
    SetFocus(window_.handle());
    pumpFor(300);
  }

  POINT screenPoint(Point client) {
    POINT p{client.x, client.y};
    ClientToScreen(window_.handle(), &p);
    return p;
  }
  static Point centre(const Widget& w) { return {w.bounds().x + w.bounds().width / 2, w.bounds().y + w.bounds().height / 2}; }

  // Pumping after each move lets the window handle the move before any button event, so the press
  // hits the widget under the new position.
  void moveTo(Point client) {
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screenPoint(client));
    pumpFor(50);
  }
  void click(Point client) {
    moveTo(client);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
  }
  // Pumps messages until the page's report list contains the line, and returns whether it
  // appeared.
  bool reported(const std::wstring& line) {
    return pumpUntil([&] {
      const auto& r = page_.reports();
      return std::find(r.begin(), r.end(), line) != r.end();
    });
  }

  gallery::GalleryPage page_;
  WidgetWindow window_;
};

// The click lands 8 px inside the switch's right edge. The knob is then polled until its slide
// ends at 1.0.
TEST_F(GalleryInput, ClickingTheSwitchTogglesIt) {
  const Rect b = page_.liveSwitch().bounds();
  click({b.right() - 8, b.y + b.height / 2});
  EXPECT_TRUE(reported(L"switch on"));
  EXPECT_TRUE(page_.liveSwitch().on());
  EXPECT_TRUE(pumpUntil([&] { return page_.liveSwitch().knobPosition() == 1.0; }));  // the knob slid over
}

TEST_F(GalleryInput, SliderFollowsADragAndTheArrowKeysOnItsGrid) {
  Slider& slider = page_.liveSlider();
  const int y = centre(slider).y;
  // Maps 0..10 linearly onto the slider's track. The drag from 5 through 6.8 to 8.2 settles on 8,
  // and each arrow key then moves one step: three Lefts give 5 and one Right gives 6.
  auto xFor = [&](double value) {
    return slider.trackLeft() + static_cast<int>((slider.trackRight() - slider.trackLeft()) * value / 10.0);
  };
  moveTo({xFor(5), y});
  sendMouse(MOUSEEVENTF_LEFTDOWN);
  moveTo({xFor(6.8), y});
  moveTo({xFor(8.2), y});
  sendMouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(reported(L"slider 8"));
  EXPECT_DOUBLE_EQ(slider.value(), 8.0);
  sendKey(VK_LEFT);
  sendKey(VK_LEFT);
  sendKey(VK_LEFT);
  EXPECT_TRUE(reported(L"slider 5"));
  sendKey(VK_RIGHT);
  EXPECT_TRUE(pumpUntil([&] { return slider.value() == 6.0; }));
}

TEST_F(GalleryInput, TheWheelScrollsTheListUnderThePointer) {
  ItemList& list = page_.liveList();
  moveTo(centre(list));
  // A negative WHEEL_DELTA is one notch down, which scrolls the list. The same notch over the
  // slider leaves the list's scroll position unchanged.
  sendMouse(MOUSEEVENTF_WHEEL, {}, static_cast<DWORD>(-WHEEL_DELTA));
  EXPECT_TRUE(pumpUntil([&] { return list.scrollTop() > 0; }));
  const int scrolled = list.scrollTop();
  moveTo(centre(page_.liveSlider()));  // elsewhere the wheel does not reach the list
  sendMouse(MOUSEEVENTF_WHEEL, {}, static_cast<DWORD>(-WHEEL_DELTA));
  pumpFor(200);
  EXPECT_EQ(list.scrollTop(), scrolled);
}

TEST_F(GalleryInput, TypingReachesTheTextInputsOwner) {
  TextInput& input = page_.liveInput();
  click(centre(input));
  // The click must give the input focus before typing. End moves to the end of its initial "Final
  // approach", so the typed text is appended.
  EXPECT_TRUE(pumpUntil([&] { return window_.focus() == &input; }));
  sendKey(VK_END);
  typeText(L" Gate 4");
  EXPECT_TRUE(pumpUntil([&] { return page_.typedText() == L"Final approach Gate 4"; }))
      << std::string(page_.typedText().begin(), page_.typedText().end());
}

// Return answers with the default button, Yes. Right then Return answers No. A layer count of 1
// afterwards means the dialog layer has closed.
TEST_F(GalleryInput, AQuestionIsAnsweredWithTheKeyboard) {
  const Point ask = centre(page_.questionButton());
  click(ask);
  sendKey(VK_RETURN);  // the default button
  EXPECT_TRUE(reported(L"answer yes"));
  EXPECT_EQ(page_.lastAnswer(), DialogResult::Yes);
  click(ask);
  sendKey(VK_RIGHT);
  sendKey(VK_RETURN);
  EXPECT_TRUE(reported(L"answer no"));
  EXPECT_EQ(page_.lastAnswer(), DialogResult::No);
  EXPECT_EQ(window_.layerCount(), 1);
}

}  // namespace
}  // namespace zelto::ui
