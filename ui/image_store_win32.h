// The program's PNG images, loaded from its raw-data resources through a memory stream into
// GDI+ bitmaps. GDI+ must be started before load().
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "ui/images.h"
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

 private:
  std::array<std::unique_ptr<Gdiplus::Bitmap>, kImageCount + 1> bitmaps_;
};

}  // namespace zelto::ui
