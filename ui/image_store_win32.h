// The program's PNG images, loaded from its raw-data resources through a memory stream into
// GDI+ bitmaps. GDI+ must be started before load().
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "ui/geometry.h"
#include "ui/images.h"
#include "ui/raster.h"
#include "ui/non_copyable.h"

namespace Gdiplus {
class Bitmap;
}

namespace zelto::ui {

class ImageStore : public NonCopyable {
 public:
  ImageStore();
  ~ImageStore();
  // Loads every image from `module`'s resources; false when any is missing or unreadable
  // (the others stay usable).
  bool load(HMODULE module);
  Gdiplus::Bitmap* bitmap(ImageId id) const;
  // The image scaled to `size` with high-quality interpolation and tinted, premultiplied; made
  // once per size and tint. Empty when the image is missing.
  PremultipliedImage scaled(ImageId id, Size size, Color tint);

 private:
  using Key = std::tuple<int, int, int, std::uint32_t>;
  std::array<std::unique_ptr<Gdiplus::Bitmap>, kImageCount + 1> bitmaps_;
  std::map<Key, std::vector<std::uint32_t>> scaled_;
};

}  // namespace zelto::ui
