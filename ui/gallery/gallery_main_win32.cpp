// widget_gallery.exe: the gallery page in a widget window (switches: ui/gallery/preview_win32.h).
#include <windows.h>

#include "ui/gallery/gallery_page.h"
#include "ui/gallery/preview_win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  zelto::ui::gallery::GalleryPage page;
  return zelto::ui::runPreview(L"Zelto widget gallery", zelto::ui::gallery::kGalleryDesignSize, page);
}
