/*
 * Creates one Windows font per font id at the given scale factor, and frees them all on failure,
 * on re-creation and on destruction.
 */
#include "ui/font_set_win32.h"

namespace zelto::ui {

FontSet::~FontSet() { release(); }

bool FontSet::create(double scaleFactor) {
  release();
  for (int i = 0; i < kFontCount; ++i) {
    const FontStyle& style = kFontStyles[i];
    // A negative height asks for the character height instead of the cell height.
    fonts_[i] = CreateFontW(-fontPixelHeight(static_cast<FontId>(i), scaleFactor), 0, 0, 0,
                            style.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, L"Arial");
    if (!fonts_[i]) {
      // On failure the fonts already made are freed, so the set is never half-filled.
      release();
      return false;
    }
  }
  return true;
}

void FontSet::release() {
  for (HFONT& font : fonts_) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

}  // namespace zelto::ui
