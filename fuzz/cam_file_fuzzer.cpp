// .cam files, binary and text: any bytes are refused or give a file whose every viewpoint is
// valid, and which reads back the same after it is written.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "viewpoints/cam_file.h"

namespace {

// Aborting is how the fuzzer records the input as a failure; every invariant below goes through
// here.
void check(bool condition) {
  if (!condition) std::abort();
}

// A pose passes only when all ten fields are finite and zoom is strictly positive; a zoom of 0
// fails, and so does NaN, since NaN > 0 is false.
bool finitePose(const zelto::CameraPose& p) {
  for (double v : {p.offsetX, p.offsetY, p.offsetZ, p.heading, p.pitch, p.bank, p.zoom, p.anchorLatitudeDeg,
                   p.anchorLongitudeDeg, p.anchorAltitudeMetres}) {
    if (!std::isfinite(v)) return false;
  }
  return p.zoom > 0;
}

// These are the limits a decoded file must keep, and both the first decode and the re-read are
// held to them.
void checkValid(const zelto::ViewpointFile& file) {
  for (zelto::ViewKind kind : {zelto::ViewKind::Interior, zelto::ViewKind::Exterior, zelto::ViewKind::Static}) {
    for (const zelto::Viewpoint& v : file.list(kind).viewpoints) {
      check(!v.name.empty() && v.name == zelto::normaliseViewpointName(v.name));
      check(finitePose(v.pose));
      check(v.curve < 8 && v.easing < 3);
      check(v.transitionMs >= 100 && v.transitionMs <= 10000);
      for (std::uint8_t level : v.effects.levels) check(level <= 100);
    }
  }
  for (const zelto::EffectLevels& levels : file.levels) {
    for (std::uint8_t level : levels.levels) check(level <= 100);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool converted = false;
  // The first decode's flag is not looked at.
  const std::optional<zelto::ViewpointFile> file = zelto::decodeCamFile(std::span(data, size), converted);
  if (!file) return 0;
  checkValid(*file);
  // It starts true so that only decodeCamFile can clear it; bytes from encodeCamFile must read
  // back with it false.
  bool again = true;
  const std::optional<zelto::ViewpointFile> reread = zelto::decodeCamFile(zelto::encodeCamFile(*file), again);
  check(reread && !again);
  checkValid(*reread);
  for (zelto::ViewKind kind : {zelto::ViewKind::Interior, zelto::ViewKind::Exterior, zelto::ViewKind::Static}) {
    const auto& a = file->list(kind).viewpoints;
    const auto& b = reread->list(kind).viewpoints;
    check(file->list(kind).present == reread->list(kind).present && a.size() == b.size());
    // Only name and key are compared, in order; poses after a round trip are checked only for
    // validity, not equality.
    for (std::size_t i = 0; i < a.size(); ++i) check(a[i].name == b[i].name && a[i].key == b[i].key);
  }
  check(reread->settings == file->settings && reread->levels == file->levels);
  return 0;
}
