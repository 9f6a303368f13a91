// G3D.DLL stand-in: the 3D engine's record and its zoom read, which hands the renderer the view's
// raw zoom (+688) as an f64. The read is the simulator's code at its fixed offset
// (g3d_code_sites.S), whose site the module patches.
#include <cstdint>

#include "testbed/core/standin_layout.h"
#include "testbed/libs/shared/library_record.h"
#include "testbed/libs/shared/site_fault_record.h"

namespace {

void initG3d() {}
void deinitG3d() {}

}  // namespace

extern "C" {
double g3dReadZoom(const std::uint8_t* view);

__declspec(dllexport) zelto::testbed::LibraryRecord<zelto::testbed::kSmallRecordSize> Linkage =
    zelto::testbed::makeLibraryRecord<zelto::testbed::kSmallRecordSize>(
        zelto::testbed::kG3dRecordId, &initG3d, &deinitG3d);

__declspec(dllexport) zelto::testbed::ImportEntry ImportTable[] = {
    {zelto::sim::kGlobalRecordId, 0}, {zelto::sim::kWindowRecordId, 0}, {0, 0}};

// The renderer's zoom, raw units (64 = 1x).
__declspec(dllexport) double FrameReadZoom(const std::uint8_t* view) { return g3dReadZoom(view); }
}
