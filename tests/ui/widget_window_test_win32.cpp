// The native window behind the toolkit: its messages, timer, back buffer, fonts, edit colours
// and the modal loop's quit message, under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/gdiplus_win32.h"
#include "tests/support/message_pump_win32.h"
#include "ui/buttons.h"
#include "ui/text_input.h"
#include "ui/theme.h"
#include "ui/widget_window_win32.h"

namespace zelto::ui {
namespace {

using zelto::test::pumpFor;
using zelto::test::pumpUntil;

class RecordingLayer : public Layer {
 public:
  // Keeps the last layer message, narrows both parameters to int, and claims the message as
  // handled.
  bool appMessage(int index, std::uintptr_t wParam, std::intptr_t lParam) override {
    last = {index, static_cast<int>(wParam), static_cast<int>(lParam)};
    return true;
  }
  struct Seen {
    int index = -1, wParam = 0, lParam = 0;
  } last;
};

class WidgetWindowTest : public ::testing::Test {
 protected:
  // GDI+ is started once for the whole suite and shut down after its last test.
  static void SetUpTestSuite() { test::startGdiplus(); }
  static void TearDownTestSuite() { test::stopGdiplus(); }
  // The toggle and input join the page before the window is created on it. After showing, 100 ms
  // of pumping lets the window handle its first messages.
  void SetUp() override {
    toggle_ = &page_.add<ToggleSwitch>(L"Switch");
    input_ = &page_.add<TextInput>();
    ASSERT_TRUE(window_.create(L"Widget window test", {1000, 600}, page_));
    toggle_->setBounds({10, 10, 200, 40});
    input_->setBounds({10, 100, 200, 40});
    ShowWindow(window_.handle(), SW_SHOW);
    pumpFor(100);
  }
  RecordingLayer page_;
  ToggleSwitch* toggle_ = nullptr;
  TextInput* input_ = nullptr;
  // Declared after page_, so it is destroyed first and the window never outlives the layer it
  // shows.
  WidgetWindow window_;
};

TEST_F(WidgetWindowTest, ClassSizeFontsAndScaleFollowTheScreen) {
  wchar_t name[64];
  GetClassNameW(window_.handle(), name, 64);
  EXPECT_STREQ(name, L"ZeltoWidgetWindow");
  const double factor = screenScaleFactor();
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_DOUBLE_EQ(factor, computeScaleFactor({GetSystemMetrics(SM_CYSCREEN),
                                               {work.left, work.top, work.right - work.left, work.bottom - work.top}}));
  // The requested 1000 by 600 client size is scaled by the same factor.
  EXPECT_EQ(window_.clientSize(), (Size{scaleLength(1000, factor), scaleLength(600, factor)}));
  for (int i = 0; i < kFontCount; ++i) {
    LOGFONTW font{};
    ASSERT_EQ(GetObjectW(window_.fonts().font(static_cast<FontId>(i)), sizeof font, &font), static_cast<int>(sizeof font));
    // A negative lfHeight is a character height in pixels, hence the sign flip.
    EXPECT_EQ(-font.lfHeight, fontPixelHeight(static_cast<FontId>(i), factor)) << i;
    EXPECT_EQ(font.lfWeight, kFontStyles[i].bold ? FW_BOLD : FW_NORMAL) << i;
    EXPECT_STREQ(font.lfFaceName, L"Arial");
    EXPECT_EQ(font.lfQuality, CLEARTYPE_QUALITY);
  }
}

TEST_F(WidgetWindowTest, PrintClientCopiesTheBackBufferAndEraseIsAnsweredAsDone) {
  const Size size = window_.clientSize();
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size.width, size.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Has the window paint its client area into the memory bitmap, which the test then samples.
  SendMessageW(window_.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  const COLORREF background = GetPixel(memory, size.width - 2, size.height - 2);
  EXPECT_EQ(background, RGB(theme::kBackground.r, theme::kBackground.g, theme::kBackground.b));
  const Rect field = input_->bounds();
  EXPECT_EQ(GetPixel(memory, field.x + field.width / 2, field.y + field.height / 2),
            RGB(theme::kRaised.r, theme::kRaised.g, theme::kRaised.b));  // the field's frame, under its native edit
  // Returning 1 marks the background as erased, so nothing is drawn under the back buffer.
  EXPECT_EQ(SendMessageW(window_.handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 1);
  // The original bitmap goes back into the DC before the bitmap and the DC are deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

TEST_F(WidgetWindowTest, AnimationTimerRunsOnlyWhileSomethingMoves) {
  // KillTimer fails when no timer with that id exists, which is how the test sees that none is
  // running.
  EXPECT_FALSE(KillTimer(window_.handle(), kAnimationTimerId));  // none at rest
  // Space flips the switch, which starts the knob's slide and the timer with it.
  toggle_->keyDown(' ');
  EXPECT_TRUE(toggle_->on());
  EXPECT_TRUE(window_.animating());
  EXPECT_TRUE(pumpUntil([&] { return toggle_->knobPosition() == 1.0; }));
  EXPECT_FALSE(window_.animating());
  EXPECT_FALSE(KillTimer(window_.handle(), kAnimationTimerId));  // it stopped by itself
}

TEST_F(WidgetWindowTest, LayerMessagesReachTheTopLayer) {
  PostMessageW(window_.handle(), WM_APP + 20, 7, 9);
  PostMessageW(window_.handle(), WM_APP + 32, 1, 1);  // past the range: not a layer message
  // WM_APP + 20 arrives as index 4, so layer indices count from WM_APP + 16.
  EXPECT_TRUE(pumpUntil([&] { return page_.last.index == 4; }));
  // Extra pumping gives the second message time to arrive. It must leave the recorded message
  // unchanged.
  pumpFor(50);
  EXPECT_EQ(page_.last.index, 4);
  EXPECT_EQ(page_.last.wParam, 7);
  EXPECT_EQ(page_.last.lParam, 9);
}

// The native field paints the raised surface of the frame drawn round it, in the primary text.
TEST_F(WidgetWindowTest, EditFieldsAreLightTextOnTheRaisedSurface) {
  HWND edit = FindWindowExW(window_.handle(), nullptr, L"EDIT", nullptr);
  ASSERT_NE(edit, nullptr);
  HDC dc = GetDC(edit);
  // The message is sent directly, so the window's answer comes back as the brush, and the colours
  // it sets land on this edit's DC.
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(window_.handle(), WM_CTLCOLOREDIT,
                                                           reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
  ASSERT_NE(brush, nullptr);
  LOGBRUSH fill{};
  ASSERT_EQ(sizeof fill, static_cast<std::size_t>(GetObjectW(brush, sizeof fill, &fill)));
  EXPECT_EQ(fill.lbColor, RGB(0x2D, 0x34, 0x3C));
  // The DC's background matches the brush, so the area behind the text and the rest of the field
  // fill alike.
  EXPECT_EQ(GetBkColor(dc), RGB(0x2D, 0x34, 0x3C));
  EXPECT_EQ(GetTextColor(dc), RGB(0xE6, 0xEA, 0xEE));
  ReleaseDC(edit, dc);
}

// The edit draws its text at its top; centred on its frame, the text lines up with the labels.
TEST_F(WidgetWindowTest, EditFieldsHoldOneLineCentredOnTheirFrame) {
  HWND edit = FindWindowExW(window_.handle(), nullptr, L"EDIT", nullptr);
  ASSERT_NE(edit, nullptr);
  // One frame is about a line tall and one is much taller. The edit must stay one line high in
  // both.
  for (const Rect& place : {Rect{10, 100, 200, 40}, Rect{10, 200, 300, 90}}) {
    input_->setBounds(place);
    RECT r{};
    GetWindowRect(edit, &r);
    // Turns the edit's screen rectangle, taken as two points, into the window's client
    // coordinates.
    MapWindowPoints(nullptr, window_.handle(), reinterpret_cast<POINT*>(&r), 2);
    HDC dc = GetDC(edit);
    const HGDIOBJ old = SelectObject(dc, window_.fonts().font(FontId::Input));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    // The edit is one line of the input font high, cut to the frame's height. Its centre lies
    // within a pixel of the frame's centre.
    EXPECT_EQ(r.bottom - r.top, std::min<LONG>(metrics.tmHeight, place.height)) << place.height;
    EXPECT_NEAR((r.top + r.bottom) / 2.0, place.y + place.height / 2.0, 1.0) << place.height;
  }
}

TEST_F(WidgetWindowTest, QuitInsideAModalRunIsPostedAgain) {
  PostMessageW(window_.handle(), WM_APP + 16, 0, 0);  // reaches the modal layer, which quits
  class Quitter : public Layer {
   public:
    bool appMessage(int, std::uintptr_t, std::intptr_t) override {
      PostQuitMessage(3);
      return true;
    }
  } quitter;
  // The posted message is already queued, so the run delivers it to quitter. The run then ends
  // with kModalQuit and removes the layer.
  EXPECT_EQ(window_.runModal(quitter), WidgetHostCore::kModalQuit);
  EXPECT_EQ(window_.layerCount(), 1);
  MSG message;
  // The quit, with its exit code of 3, has been posted again for the loop outside the run.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
}  // namespace zelto::ui
