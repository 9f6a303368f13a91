/*
 * Loads each PNG resource, numbered base + id, into a GDI+ bitmap indexed by id; slot 0 stays
 * unused. scaled() draws a bitmap at the requested size through a tinting colour matrix into a
 * premultiplied 32-bit pixel vector. It caches that vector per id, width, height and tint. The
 * returned image points into the cached vector, and std::map nodes do not move on insertion, so
 * earlier results stay valid while the store lives.
 */
#include "ui/image_store_win32.h"

#include <objidl.h>
#include <gdiplus.h>

namespace zelto::ui {
namespace {

// A copy of the resource's bytes in a stream that GDI+ may keep reading while the bitmap lives.
std::unique_ptr<Gdiplus::Bitmap> loadPng(HMODULE module, int resourceId) {
  // 10 is the numeric value of RT_RCDATA.
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!resource) return nullptr;
  const DWORD size = SizeofResource(module, resource);
  HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  // A resource of size zero is treated as missing.
  if (!bytes || size == 0) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!copy) return nullptr;
  void* target = GlobalLock(copy);
  CopyMemory(target, bytes, size);
  GlobalUnlock(copy);
  IStream* stream = nullptr;
  // TRUE hands the HGLOBAL to the stream, which frees it on its final release. If the stream
  // cannot be made, the memory is freed here.
  if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
    GlobalFree(copy);
    return nullptr;
  }
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(stream);
  stream->Release();  // the bitmap holds its own reference
  // A PNG that cannot be decoded gives nullptr; the unique_ptr deletes the failed bitmap.
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return bitmap;
}

}  // namespace

ImageStore::ImageStore() = default;
ImageStore::~ImageStore() = default;

bool ImageStore::load(HMODULE module) {
  // Keeps loading after a failure, so the images that did load stay usable.
  bool all = true;
  for (int id = 1; id <= kImageCount; ++id) {
    bitmaps_[id] = loadPng(module, kImageResourceBase + id);
    all = all && bitmaps_[id];
  }
  return all;
}

PremultipliedImage ImageStore::scaled(ImageId id, Size size, Color tint) {
  Gdiplus::Bitmap* source = bitmap(id);
  if (!source || size.width <= 0 || size.height <= 0) return {};
  // Packs the tint into one ARGB word so it can be part of the cache key.
  const std::uint32_t tintWord = (std::uint32_t{tint.a} << 24) | (std::uint32_t{tint.r} << 16) |
                                 (std::uint32_t{tint.g} << 8) | tint.b;
  const Key key{static_cast<int>(id), size.width, size.height, tintWord};
  auto found = scaled_.find(key);
  if (found == scaled_.end()) {
    // The multiplication is done in size_t, so large sizes do not overflow int.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
    // The bitmap wraps the vector's memory with a stride of width * 4 bytes, so GDI+ draws
    // straight into pixels.
    Gdiplus::Bitmap target(size.width, size.height, size.width * 4, PixelFormat32bppPARGB,
                           reinterpret_cast<BYTE*>(pixels.data()));
    {
      // The Graphics object is scoped so it is destroyed, with its drawing finished, before pixels
      // is moved into the cache.
      Gdiplus::Graphics graphics(&target);
      graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
      // A half-pixel offset aligns source and target pixel centres when scaling.
      graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
      // The icons are white: scaling each channel by the tint paints them in it.
      Gdiplus::ColorMatrix matrix = {{{tint.r / 255.0f, 0, 0, 0, 0},
                                      {0, tint.g / 255.0f, 0, 0, 0},
                                      {0, 0, tint.b / 255.0f, 0, 0},
                                      {0, 0, 0, tint.a / 255.0f, 0},
                                      {0, 0, 0, 0, 1}}};
      Gdiplus::ImageAttributes attributes;
      attributes.SetColorMatrix(&matrix);
      // The source rectangle is the whole source image in pixels, stretched onto the whole target.
      graphics.DrawImage(source, Gdiplus::Rect(0, 0, size.width, size.height), 0, 0,
                         static_cast<INT>(source->GetWidth()), static_cast<INT>(source->GetHeight()),
                         Gdiplus::UnitPixel, &attributes);
    }
    // Moving the vector keeps its buffer, so the data the bitmap drew into is the data that gets
    // cached.
    found = scaled_.emplace(key, std::move(pixels)).first;
  }
  return {found->second.data(), size.width, size.height};
}

Gdiplus::Bitmap* ImageStore::bitmap(ImageId id) const {
  const int index = static_cast<int>(id);
  // Ids outside 1 to kImageCount give nullptr; slot 0 is never filled.
  return index > 0 && index <= kImageCount ? bitmaps_[index].get() : nullptr;
}

}  // namespace zelto::ui
