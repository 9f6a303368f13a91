// A page's controls on its design area: each keeps its rectangle in design units, scaled and moved
// with the page whenever the page's bounds change.
#pragma once

#include <vector>

#include "ui/pages/page_area.h"
#include "ui/widget.h"

namespace zelto::ui {

class DesignLayout {
 public:
  template <class T>
  T& place(T& widget, const Rect& design) {
    for (Placed& p : placed_)
      if (p.widget == &widget) {
        p.design = design;
        return widget;
      }
    placed_.push_back({&widget, design});
    return widget;
  }

  // Scales every rectangle and moves it to the page's origin.
  void apply(const Rect& page, const Scale& scale) const {
    for (const Placed& p : placed_) p.widget->setBounds(pageRect(page, scale, p.design));
  }

 private:
  struct Placed {
    Widget* widget;
    Rect design;
  };
  std::vector<Placed> placed_;
};

}  // namespace zelto::ui
