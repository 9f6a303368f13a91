// page_preview.exe: one page on the page area, over models held in memory, for screenshots.
//   page_preview.exe camera | camera-mouse | effects | effects-static  [preview switches]
#include <windows.h>

#include <memory>

#include "ui/gallery/preview_win32.h"
#include "ui/pages/memory_page_models.h"
#include "ui/pages/page_layer.h"

namespace {

using namespace zelto;
using namespace zelto::ui;

constexpr Size kPageArea{1970, 1770};

int showCamera(InputGroup group) {
  MemoryCameraModel model;
  PageLayer<CameraPage> layer(model);
  layer.page().choose(ViewKind::Exterior, group);
  return runPreview(L"Zelto camera page", kPageArea, layer);
}

int showEffects(bool inStaticView) {
  EffectsTarget target{ViewKind::Interior, 1, L"Captain's seat", defaultEffectLevels(ViewKind::Interior)};
  if (inStaticView) target = {};
  MemoryEffectsModel model(target);
  PageLayer<EffectsPage> layer(model);
  return runPreview(L"Zelto effects page", kPageArea, layer);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::wstring> args = previewArguments();
  const std::wstring page = args.empty() ? L"camera" : args.front();
  if (page == L"camera") return showCamera(InputGroup::Keyboard);
  if (page == L"camera-mouse") return showCamera(InputGroup::Mouse);
  if (page == L"effects") return showEffects(false);
  if (page == L"effects-static") return showEffects(true);
  return 3;
}
