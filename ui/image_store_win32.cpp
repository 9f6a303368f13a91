#include "ui/image_store_win32.h"

#include <objidl.h>
#include <gdiplus.h>

namespace zelto::ui {
namespace {

// A copy of the resource's bytes in a stream that GDI+ may keep reading while the bitmap lives.
std::unique_ptr<Gdiplus::Bitmap> loadPng(HMODULE module, int resourceId) {
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!resource) return nullptr;
  const DWORD size = SizeofResource(module, resource);
  HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes || size == 0) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy) return nullptr;
  void* target = GlobalLock(copy);
  CopyMemory(target, bytes, size);
  GlobalUnlock(copy);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
    GlobalFree(copy);
    return nullptr;
  }
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(stream);
  stream->Release();  // the bitmap holds its own reference
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return bitmap;
}

}  // namespace

ImageStore::ImageStore() = default;
ImageStore::~ImageStore() = default;

bool ImageStore::load(HMODULE module) {
  bool all = true;
  for (int id = 1; id <= kImageCount; ++id) {
    bitmaps_[id] = loadPng(module, kImageResourceBase + id);
    all = all && bitmaps_[id];
  }
  return all;
}

Gdiplus::Bitmap* ImageStore::bitmap(ImageId id) const {
  const int index = static_cast<int>(id);
  return index > 0 && index <= kImageCount ? bitmaps_[index].get() : nullptr;
}

}  // namespace zelto::ui
