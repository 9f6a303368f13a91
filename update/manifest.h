// The update description ("manifest.txt"): the offered version and the files of a release, one
// per kind, each with its size, SHA-256 and path below the server's prefix.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "update/version.h"

namespace zelto::update {

inline constexpr std::size_t kManifestMaxBytes = 65536;
inline constexpr std::size_t kSignatureMaxBytes = 4096;
inline constexpr std::uint32_t kFileMaxBytes = 67108864;  // 64 MiB
inline constexpr std::size_t kPathMaxChars = 200;
inline constexpr std::size_t kFileKinds = 5;

using Sha256Digest = std::array<std::uint8_t, 32>;

struct FileKindInfo {
  const char* key;               // as the description lists it
  const wchar_t* installedName;  // the file it becomes
  bool inModulesFolder;          // the simulator's Modules folder, else the installation folder
  bool isProgram;                // installed with the programs, all or nothing
};

// Kinds 0 to 4: "zelto", "module", "updater", "changelog", "manual_en".
const FileKindInfo& fileKind(std::size_t kind);

struct UpdateFileEntry {
  std::size_t kind = 0;
  std::uint32_t size = 0;
  Sha256Digest sha256{};
  std::string path;

  bool operator==(const UpdateFileEntry&) const = default;
};

struct UpdateDescription {
  Version version;
  std::array<std::optional<UpdateFileEntry>, kFileKinds> files;  // [0] always present

  bool operator==(const UpdateDescription&) const = default;
};

// 1 to 200 characters of A-Z, a-z, 0-9, ".", "-", "_" in "/"-separated segments, none of them
// empty, "." or "..".
bool isValidUpdatePath(std::string_view path);

struct ManifestParse {
  std::optional<UpdateDescription> description;
  std::string error;  // why the text was refused, with its line number
};

ManifestParse parseManifest(std::span<const std::uint8_t> text);

}  // namespace zelto::update
