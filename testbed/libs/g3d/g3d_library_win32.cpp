// G3D.DLL stand-in: the 3D engine's record and its zoom read, which hands the renderer the view's
// raw zoom (+688) as an f64. The frame calls it through `zoomReadSite` so that the routine behind
// the site can be exchanged.
#include <cstdint>

#include "testbed/core/byte_fields.h"
#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"

namespace {

void initG3d() {}
void deinitG3d() {}

double readRawZoom(const std::uint8_t* view) {
  return zelto::testbed::loadField<std::uint16_t>(view, zelto::sim::view::kRawZoom);
}

double (*zoomReadSite)(const std::uint8_t* view) = &readRawZoom;

}  // namespace

extern "C" {
__declspec(dllexport) zelto::testbed::LibraryRecord<zelto::testbed::kSmallRecordSize> Linkage =
    zelto::testbed::makeLibraryRecord<zelto::testbed::kSmallRecordSize>(
        zelto::testbed::kG3dRecordId, &initG3d, &deinitG3d);

__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kGlobalRecordId, 0}, {zelto::sim::kWindowRecordId, 0}, {0, 0}};

// The renderer's zoom, raw units (64 = 1x).
__declspec(dllexport) double FrameReadZoom(const std::uint8_t* view) { return zoomReadSite(view); }
}
