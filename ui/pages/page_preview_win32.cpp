// page_preview.exe: one page on the page area, over models held in memory, for screenshots.
//   page_preview.exe camera | camera-mouse | effects | effects-static | viewpoints | viewpoints-empty
//                    [preview switches]
#include <windows.h>

#include <memory>

#include "ui/gallery/preview_win32.h"
#include "ui/pages/fixed_viewports_model.h"
#include "ui/pages/memory_page_models.h"
#include "ui/pages/page_area.h"
#include "ui/pages/page_layer.h"
#include "ui/pages/viewpoints_page.h"

namespace {

using namespace zelto;
using namespace zelto::ui;

// Puts the camera page, over an in-memory camera model, in a full-window layer and chooses the
// exterior view and the given input group before showing it. The preview's return value becomes
// the program's exit code.
int showCamera(InputGroup group) {
  MemoryCameraModel model;
  PageLayer<CameraPage> layer(model);
  layer.page().choose(ViewKind::Exterior, group);
  return runPreview(L"Zelto camera page", kPageDesignSize, layer);
}

int showEffects(bool inStaticView) {
  // The effects page opens on an interior viewpoint with id 1 and the default interior levels.
  EffectsTarget target{ViewKind::Interior, 1, L"Captain's seat", defaultEffectLevels(ViewKind::Interior)};
  // For effects-static the target is replaced by an empty, value-initialized EffectsTarget.
  // StoreEffectsModel returns the same value when effects do not apply to the current view kind.
  if (inStaticView) target = {};
  MemoryEffectsModel model(target);
  PageLayer<EffectsPage> layer(model);
  return runPreview(L"Zelto effects page", kPageDesignSize, layer);
}

// A flight at Zurich in the tower view, or the moment before an aircraft is identified.
ViewportsView viewpointsPicture(bool empty) {
  ViewportsView v;
  // Every list gets the same empty text. The airports get a non-empty status text, so
  // AirportPanel::show empties both airport lists and shows that status instead.
  if (empty) {
    v.aircraftLine = L"Aircraft: none identified yet.";
    for (ViewpointListView& list : v.lists) list.emptyText = L"The viewpoints show here once FS has an aircraft loaded.";
    v.airports.statusText = L"Reading FS2004's airports (once): 42%...";
    return v;
  }
  v.aircraftLine = L"Aircraft: Cessna Skyhawk 172SP";
  // Aggregate order is rows, current, emptyText, addable. lists[0] fills PresetPanel's first
  // column, which its actions treat as Interior.
  v.lists[0] = {{L"Captain's seat", L"First officer", L"Overhead panel", L"Pedestal", L"Cabin"}, 0, {}, true};
  // No rows and current -1, so the list shows its empty text while its + button stays enabled.
  v.lists[1] = {{}, -1, L"No viewpoints yet. Press + below, or right-click here, to add one.", true};
  v.lists[2] = {{L"Apron east", L"Threshold 14"}, 1, {}, true};
  // A non-empty label makes PresetPanel show the Save button.
  v.saveLabel = L"Save 'Threshold 14'";
  v.transferAllowed = true;
  // Aggregate order is an empty status text, the airports, selected airport 0, the cameras, and
  // current camera 1.
  v.airports = {{},
                {L"LSZH  Zurich", L"LSZB  Bern-Belp", L"LSMD  Dubendorf"},
                0,
                {L"Tower", L"Runway 14", L"Runway 32", L"Runway 16", L"Runway 34", L"Gate A1", L"Gate A2", L"Gate B1"},
                1};
  return v;
}

int showViewpoints(bool empty) {
  FixedViewportsModel model(viewpointsPicture(empty));
  PageLayer<ViewportsPage> layer(model);
  return runPreview(L"Zelto viewpoints page", kPageDesignSize, layer);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::wstring> args = previewArguments();
  // With no arguments the camera page is shown.
  const std::wstring page = args.empty() ? L"camera" : args.front();
  if (page == L"camera") return showCamera(InputGroup::Keyboard);
  if (page == L"camera-mouse") return showCamera(InputGroup::Mouse);
  if (page == L"effects") return showEffects(false);
  if (page == L"effects-static") return showEffects(true);
  if (page == L"viewpoints") return showViewpoints(false);
  if (page == L"viewpoints-empty") return showViewpoints(true);
  // An unknown page name ends with exit code 3, and no window is opened.
  return 3;
}
