// manifest.txt: any bytes are refused with a reason, or give a description that the publisher's
// writer turns back into a text that parses to the same description.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/publisher/release_signing.h"
#include "update/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = zelto::update::parseManifest({data, size});
  if (!parsed.description) {
    if (parsed.error.empty()) std::abort();
    return 0;
  }
  const auto& description = *parsed.description;
  if (!description.files[0]) std::abort();
  std::vector<zelto::update::UpdateFileEntry> entries;
  for (const auto& file : description.files) {
    if (file) entries.push_back(*file);
  }
  const std::string text = zelto::tools::manifestText(description.version, entries);
  auto again = zelto::update::parseManifest({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  if (!again.description || !(*again.description == description)) std::abort();
  return 0;
}
