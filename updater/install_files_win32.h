// InstallFiles on the real file system. The test build can cut the process off at a chosen file
// operation of the run (ZELTO_FAULT=install-cut-N, counted over the whole process: the start's
// recovery, then the install), as a power loss or a kill would.
#pragma once

#include "updater/install.h"

namespace zelto::updater {

class Win32InstallFiles final : public InstallFiles {
 public:
  bool exists(const std::wstring& path) override;
  bool write(const std::wstring& path, const std::vector<std::uint8_t>& bytes) override;
  std::optional<update::Sha256Digest> hash(const std::wstring& path) override;
  bool move(const std::wstring& from, const std::wstring& to) override;
  bool remove(const std::wstring& path) override;

 private:
  static void step();
};

}  // namespace zelto::updater
