/*
 * Builds and signs the update manifest for a release folder. releaseEntries reads each known
 * installable file by its installed name, checks its size and hashes it with SHA-256. manifestText
 * turns those entries and the version into LF-terminated text, and signReleaseFolder signs that
 * exact text and writes it and the signature beside the files. Both outputs go through writeFile,
 * which writes a .tmp sibling and renames it onto the target name only after the whole content was
 * written and flushed without error.
 */
#include "tools/publisher/release_signing.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "update/hex.h"

namespace zelto::tools {
namespace {

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Reads the whole stream into bytes. An existing empty file gives an empty vector rather than
  // nullopt, and the caller rejects it separately.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool writeFile(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.flush();
    // The stream state is checked after the flush, so a failed write or flush returns before the
    // rename. The inner scope closes the file before it is renamed.
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

// Narrows by keeping only the low byte of each wide character, which leaves ASCII names unchanged.
std::string narrow(const wchar_t* name) {
  std::string text;
  for (const wchar_t* c = name; *c; ++c) text += static_cast<char>(*c);
  return text;
}

}  // namespace

std::string manifestText(const update::Version& version, const std::vector<update::UpdateFileEntry>& files) {
  // Each file line is the kind key, the decimal size, the lowercase hex digest and the path,
  // separated by single spaces and ended by LF.
  std::string text = "ZELTO-UPDATE 1\nversion " + update::formatVersion(version) + "\n";
  for (const auto& file : files) {
    text += "file " + std::string(update::fileKind(file.kind).key) + " " + std::to_string(file.size) +
            " " + update::toLowerHex(file.sha256) + " " + file.path + "\n";
  }
  return text;
}

std::optional<std::vector<update::UpdateFileEntry>> releaseEntries(const std::string& folder,
                                                                   std::string& error) {
  OpenSslCrypto crypto;
  std::vector<update::UpdateFileEntry> entries;
  // Kinds are walked in index order, so the entries come out ordered by kind, and the kind-0 file,
  // when present, is first.
  for (std::size_t kind = 0; kind < update::kFileKinds; ++kind) {
    const std::string name = narrow(update::fileKind(kind).installedName);
    auto bytes = readFile(std::filesystem::path(folder) / name);
    // A file that cannot be opened is not an error here; its kind is simply left out of the
    // manifest.
    if (!bytes) continue;
    // The size is checked before it is narrowed to the uint32 size field below; the limit is
    // update::kFileMaxBytes.
    if (bytes->empty() || bytes->size() > update::kFileMaxBytes) {
      error = name + ": empty or larger than 64 MiB";
      return std::nullopt;
    }
    update::UpdateFileEntry entry{kind, static_cast<std::uint32_t>(bytes->size()), {}, name};
    if (!update::sha256Of(crypto, *bytes, entry.sha256)) {
      error = "SHA-256 failed";
      return std::nullopt;
    }
    entries.push_back(entry);
  }
  // Because the entries are in kind order, checking the first entry's kind is enough to know
  // whether kind 0 was found.
  if (entries.empty() || entries.front().kind != 0) {
    error = "the release folder has no Zelto.exe";
    return std::nullopt;
  }
  return entries;
}

bool signReleaseFolder(const EVP_PKEY& key, const std::string& folder, const update::Version& version,
                       std::string& error) {
  auto entries = releaseEntries(folder, error);
  if (!entries) return false;
  const std::string text = manifestText(version, *entries);
  // The signature covers exactly these bytes, and the same text is written to manifest.txt, so the
  // written file matches what was signed.
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const std::vector<std::uint8_t> signature = signLittleEndian(key, bytes);
  // An empty signature is taken as a signing failure.
  if (signature.empty()) return error = "signing failed", false;
  const std::filesystem::path base(folder);
  // The manifest is written first and then the signature; the || stops at the first write that
  // fails.
  if (!writeFile(base / "manifest.txt", text.data(), text.size()) ||
      !writeFile(base / "manifest.sig", signature.data(), signature.size())) {
    return error = "cannot write manifest.txt or manifest.sig", false;
  }
  return true;
}

}  // namespace zelto::tools
