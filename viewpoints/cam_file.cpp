/*
 * Chooses the .cam format by its leading magic. Input that starts with it goes to the binary
 * decoder, and anything else goes to the text decoder, whose viewpoints then get their kind's
 * default effect levels and are reported as converted. Writing always produces the binary format,
 * so a converted file is saved in the binary format from then on. Reads go through readWholeFile
 * with the kMaxCamFileBytes cap.
 */
#include "viewpoints/cam_file.h"

#include "common/whole_file.h"
#include "viewpoints/cam_binary.h"
#include "viewpoints/cam_text.h"

namespace zelto {
namespace {

// Input shorter than the magic falls through to the text decoder.
bool startsWithMagic(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kCamMagic.size() &&
         std::string_view(reinterpret_cast<const char*>(bytes.data()), kCamMagic.size()) == kCamMagic;
}

// The older format carries no effect levels: its viewpoints take their kind's defaults.
void resetLevels(ViewpointFile& file) {
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static}) {
    for (Viewpoint& v : file.list(kind).viewpoints) v.effects = defaultEffectLevels(kind);
  }
}

}  // namespace

std::optional<ViewpointFile> decodeCamFile(std::span<const std::uint8_t> bytes, bool& converted) {
  converted = false;
  if (startsWithMagic(bytes)) return decodeBinaryCamFile(bytes);
  std::optional<ViewpointFile> file = decodeTextCamFile(bytes);
  if (file) {
    converted = true;
    // Only after a successful text decode. Binary files keep the levels they stored.
    resetLevels(*file);
  }
  return file;
}

std::vector<std::uint8_t> encodeCamFile(const ViewpointFile& file) { return encodeBinaryCamFile(file); }

CamFileRead readCamFile(const std::wstring& path) {
  CamFileRead out;
  std::vector<std::uint8_t> bytes;
  switch (readWholeFile(path, kMaxCamFileBytes, bytes)) {
    case FileReadStatus::Missing: out.result = CamReadResult::Missing; return out;
    case FileReadStatus::Unreadable: out.result = CamReadResult::Unreadable; return out;
    case FileReadStatus::Read: break;
  }
  std::optional<ViewpointFile> file = decodeCamFile(bytes, out.converted);
  if (!file) {
    out.result = CamReadResult::Unreadable;
    out.converted = false;
    return out;
  }
  out.result = CamReadResult::Read;
  out.file = std::move(*file);
  return out;
}

bool writeCamFile(const std::wstring& path, const ViewpointFile& file) {
  return writeFileAtomically(path, encodeCamFile(file));
}

// Uses the same size cap as readCamFile. A missing file, an unreadable file and an undecodable
// file all give nothing.
std::optional<CameraSettings> readParametersFile(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  if (readWholeFile(path, kMaxCamFileBytes, bytes) != FileReadStatus::Read) return std::nullopt;
  return decodeParametersFile(bytes);
}

}  // namespace zelto
