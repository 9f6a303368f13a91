// The widget gallery's page: every control in each of its looks (normal, hover, pressed,
// focused, disabled), an open dropdown, lists, a table, text input and a message dialog of
// each kind, laid out on the toolkit's grid. A few live controls report what the user did.
#pragma once

#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/dialogs.h"
#include "ui/lists.h"
#include "ui/popup.h"
#include "ui/slider.h"
#include "ui/text_input.h"
#include "ui/widget.h"

namespace zelto::ui::gallery {

// The gallery's design size: wider and taller than the main window, to hold every state.
inline constexpr Size kGalleryDesignSize{2400, 2300};

class GalleryPage : public Layer, public WidgetListener {
 public:
  GalleryPage();

  // The live controls (normal look, not pinned), for input tests.
  ToggleSwitch& liveSwitch() { return *liveSwitch_; }
  Slider& liveSlider() { return *liveSlider_; }
  ItemList& liveList() { return *liveList_; }
  TextInput& liveInput() { return *liveInput_; }
  TextButton& questionButton() { return *questionButton_; }
  DialogResult lastAnswer() const { return lastAnswer_; }
  const std::wstring& typedText() const { return typedText_; }
  // What the live controls reported, one line each ("switch on", "slider 4", ...).
  const std::vector<std::wstring>& reports() const { return reports_; }

 protected:
  void boundsChanged() override;

 private:
  void clicked(Widget& widget) override;
  void valueChanged(Widget& widget) override;
  void addStateGrid();
  void addLowerArea();
  void addDialogs();
  template <class T>
  T& place(T& widget, const Rect& design);

  struct Placed {
    Widget* widget;
    Rect design;
  };
  std::vector<Placed> placed_;
  ToggleSwitch* liveSwitch_ = nullptr;
  Slider* liveSlider_ = nullptr;
  ItemList* liveList_ = nullptr;
  TextInput* liveInput_ = nullptr;
  TextButton* questionButton_ = nullptr;
  DialogResult lastAnswer_ = DialogResult::None;
  std::wstring typedText_;
  std::vector<std::wstring> reports_;
};

}  // namespace zelto::ui::gallery
