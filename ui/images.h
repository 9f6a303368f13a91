// The toolkit's images: line icons drawn white on a transparent ground, tinted when drawn.
// Their sources are resources/images/*.svg; the build renders each to a PNG resource whose
// number is the image's id.
#pragma once

namespace zelto::ui {

enum class ImageId {
  Plus = 1,
  Minus,
  Check,
  ChevronDown,
  Information,
  Warning,
  Question,
  Error,
  Gear,
};
inline constexpr int kImageCount = 9;
inline constexpr int kImageResourceBase = 500;  // resource number = base + id

}  // namespace zelto::ui
