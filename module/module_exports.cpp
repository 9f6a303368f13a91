// The module's exported data: the shared view block, starting from its file image.
#include "common/view_block.h"

extern "C" {
__declspec(dllexport) zelto::ViewBlock ZeltoFineView = zelto::initialViewBlock();
}
