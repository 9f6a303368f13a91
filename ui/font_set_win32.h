// The twelve Arial fonts of a window, made together or not at all.
#pragma once

#include <windows.h>

#include <array>

#include "ui/non_copyable.h"
#include "ui/scale.h"

namespace zelto::ui {

class FontSet : public NonCopyable {
 public:
  FontSet() = default;
  ~FontSet();
  // False, with every font released, when any one cannot be made.
  bool create(double scaleFactor);
  HFONT font(FontId id) const { return fonts_[static_cast<int>(id)]; }

 private:
  void release();
  std::array<HFONT, kFontCount> fonts_{};
};

}  // namespace zelto::ui
