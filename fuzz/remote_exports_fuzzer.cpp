// Any bytes as a module image in another process: the export lookup and the ImportTable read
// either find nothing or an address inside the module, and never read outside what was asked.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "simlink/internal_records.h"
#include "simlink/pe_exports.h"

namespace {

constexpr std::uint32_t kBase = 0x10000000;

// The image at kBase; every read must lie inside it.
class ImageMemory : public zelto::ProcessMemory {
 public:
  explicit ImageMemory(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool read(std::uint32_t address, void* out, std::uint32_t size) override {
    if (address < kBase || std::uint64_t{address - kBase} + size > bytes_.size()) return false;
    std::copy_n(bytes_.data() + (address - kBase), size, static_cast<std::uint8_t*>(out));
    return true;
  }
  bool write(std::uint32_t, const void*, std::uint32_t) override { std::abort(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ImageMemory memory(std::vector<std::uint8_t>(data, data + size));
  // The module may claim more than is readable.
  const zelto::RemoteModule module{kBase, static_cast<std::uint32_t>(size + (size % 3) * 0x1000)};
  for (const char* name : {"ImportTable", "ZeltoFineView", "Linkage", ""}) {
    if (const auto address = zelto::findExport(memory, module, name)) {
      if (*address <= kBase || *address >= kBase + module.size) std::abort();
    }
  }
  if (zelto::readImportTable(memory, module).size() > 128) std::abort();
  return 0;
}
