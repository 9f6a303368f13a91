// A widget host without a window: a scripted message queue for modal runs, and counters of the
// native services the toolkit asked for.
#pragma once

#include <deque>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "ui/widget_host_core.h"

namespace zelto::ui::testing {

// Records the last value each native-field call set, so tests can read back bounds, visibility,
// text and focus.
struct FakeTextField : TextField {
  Rect bounds;
  bool visible = false;
  std::wstring text;
  bool focused = false;
  void setBounds(const Rect& r) override { bounds = r; }
  void setVisible(bool v) override { visible = v; }
  void setText(const std::wstring& t) override { text = t; }
  void takeFocus() override { focused = true; }
  void releaseFocus() override { focused = false; }
};

class TestHost : public WidgetHostCore {
 public:
  // A message: an action, or the quit message when empty.
  using Message = std::function<void()>;

  // The base class takes the scale factor. The client area is then sized, by default to 2000 by
  // 1800.
  explicit TestHost(double factor = 1.0, Size client = {2000, 1800}) : WidgetHostCore(factor) { resize(client); }
  ~TestHost() override = default;

  std::deque<Message> queue;
  bool nativeCapture = false;
  // Returned by mouseButtonHeld. Because it defaults to true, a capture taken before a modal run
  // is handed back unless a test clears this.
  bool buttonHeld = true;
  bool timerRunning = false;
  int repaints = 0;
  // Counts calls to trackMouseLeave; the routing tests expect one each time the pointer enters the
  // window.
  int leaveRequests = 0;
  int quitsReposted = 0;
  std::vector<FakeTextField*> fields;

  void post(Message message) { queue.push_back(std::move(message)); }
  void postQuit() { queue.push_back(nullptr); }
  // True when a quit message waits at the front of the queue.
  bool quitPending() const { return !queue.empty() && !queue.front(); }

  // The returned pointer owns the field. fields and owners keep raw pointers, which stay valid
  // only while the caller holds the field.
  std::unique_ptr<TextField> createTextField(TextFieldOwner& owner) override {
    auto field = std::make_unique<FakeTextField>();
    fields.push_back(field.get());
    owners.push_back(&owner);
    return field;
  }
  std::vector<TextFieldOwner*> owners;

 protected:
  void repaintWindow() override { ++repaints; }
  void setNativeCapture(bool captured) override { nativeCapture = captured; }
  void trackMouseLeave() override { ++leaveRequests; }
  void setAnimationTimer(bool running) override { timerRunning = running; }
  bool pumpOneMessage() override {
    // Throws instead of blocking, so a modal run that nothing ends fails the test rather than
    // hanging it.
    if (queue.empty()) throw std::runtime_error("modal run waits on an empty queue");
    Message message = std::move(queue.front());
    queue.pop_front();
    // An empty message is the quit: it is consumed and reported as false. Any other message is run
    // and reported as true.
    if (!message) return false;
    message();
    return true;
  }
  bool mouseButtonHeld() const override { return buttonHeld; }
  void repostQuit() override {
    ++quitsReposted;
    // Put at the front so the next pump, in the enclosing loop, meets the quit before anything
    // queued after it.
    queue.push_front(nullptr);
  }
};

// A plain widget that records what reached it.
class Probe : public Widget {
 public:
  // handlesWheel and handlesKeys are what wheel and keyDown return, so a probe either stops the
  // bubbling or passes the event on.
  explicit Probe(Rect bounds, bool focusable = false, bool handlesWheel = false, bool handlesKeys = false)
      : focusable_(focusable), wheel_(handlesWheel), keys_(handlesKeys) {
    setBounds(bounds);
  }
  void paint(Painter&) override {}
  void mouseDown(Point, MouseButton, bool doubleClick) override { events.push_back(doubleClick ? "dbl" : "down"); }
  void mouseMove(Point) override { events.push_back("move"); }
  void mouseUp(Point, MouseButton) override { events.push_back("up"); }
  void mouseLeave() override { events.push_back("leave"); }
  bool wheel(int, Point) override { events.push_back("wheel"); return wheel_; }
  bool keyDown(int) override { events.push_back("key"); return keys_; }
  bool canTakeFocus() const override { return focusable_; }
  void cancelInteraction() override { events.push_back("cancel"); }
  std::vector<std::string> events;

 private:
  bool focusable_, wheel_, keys_;
};

class TestPanel : public Panel {
 public:
  explicit TestPanel(Rect bounds = {}) { setBounds(bounds); }
};

}  // namespace zelto::ui::testing
