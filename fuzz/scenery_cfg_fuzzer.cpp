// scenery.cfg: any text gives areas sorted by layer, each with a folder of bounded length.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "airports/profile_text.h"
#include "airports/scenery_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelto::airports;
  ProfileText profile(std::span(data, size));
  const std::vector<SceneryArea> areas = readSceneryAreas(profile);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (i > 0 && areas[i - 1].layer > areas[i].layer) std::abort();
    if (areas[i].localPath.size() >= kProfileTextChars || areas[i].number < 0) std::abort();
    areaFolder(L"C:\\FS9", areas[i].localPath);
  }
  return 0;
}
