/*
 * Decodes and encodes the binary .cam format with a ByteReader and a ByteWriter. Decoding checks
 * the magic and version, then walks a counted run of sections, each a type and a byte length.
 * readSection hands each payload to the list, settings or levels reader, and each reader must use
 * up its payload exactly. Encoding first builds each present section's payload, so that its length
 * can be written before it, then writes the magic, version, section count and sections in type
 * order. Record values are checked in the CamRecord conversions, not here.
 */
#include "viewpoints/cam_binary.h"

#include <algorithm>

#include "common/byte_reader.h"
#include "common/utf8.h"
#include "viewpoints/cam_record.h"

namespace zelto {
namespace {

// Version 5 records have no trailing level bytes. readRecord reads them only from version 6 on,
// and decodeBinaryCamFile refuses anything older than this.
constexpr std::uint32_t kOldestVersion = 5;
// readSection and encodeBinaryCamFile cast the list types 1 to 3 directly to ViewKind, so this
// numbering must stay in step with that enum.
enum SectionType : std::uint32_t { kInteriorList = 1, kExteriorList = 2, kStaticList = 3, kSettings = 4, kLevels = 5 };
// Bits of a record's flag byte. Other bits are ignored on reading and never written.
constexpr std::uint8_t kFlagKey = 1, kFlagButton = 2;

// ---- Reading ----

CamRecord readRecord(ByteReader& r, std::uint32_t version) {
  // The field order here must match writeRecord byte for byte. Reader failures are not checked
  // field by field; readList tests r.ok() after the whole record and drops a record that was cut
  // short.
  CamRecord rec;
  const std::uint32_t nameLength = r.u32();
  const std::span<const std::uint8_t> name = r.bytes(nameLength);
  // The name is a length-prefixed byte run. fromUtf8 gives nothing for bytes that are not text,
  // and viewpointOfRecord then drops the record.
  rec.name = fromUtf8(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
  for (double& v : rec.position) v = r.f64();
  for (double& v : rec.anglesDeg) v = r.f64();
  rec.zoom = r.f64();
  rec.curve = r.u8();
  rec.easing = r.u8();
  rec.transitionMs = r.f64();
  const std::uint8_t flags = r.u8();
  r.u8();  // reserved
  rec.hasKey = flags & kFlagKey;
  // Both bindings are read whether or not their flag bit is set, so every record has the same
  // fixed layout up to the levels.
  rec.key = {r.u16(), r.u16()};
  rec.hasButton = flags & kFlagButton;
  rec.button = {r.u16(), r.u16(), r.u16(), r.u16(), r.u16()};
  if (version >= 6) {
    // A one-byte count followed by that many level bytes, so at most 255 levels. writeRecord
    // writes the same shape.
    const std::span<const std::uint8_t> levels = r.bytes(r.u8());
    rec.levels.assign(levels.begin(), levels.end());
  }
  return rec;
}

// Replaces the list outright and marks it present even when it holds no records. Records that
// viewpointOfRecord rejects are dropped without failing the section. Only a payload that is too
// short or too long fails it: for example, a count of 3 with bytes for only 2 records leaves the
// reader failed.
bool readList(std::span<const std::uint8_t> payload, ViewKind kind, std::uint32_t version, ViewpointList& list) {
  ByteReader r(payload);
  const std::uint32_t count = r.u32();
  list = ViewpointList{true, {}};
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    const CamRecord rec = readRecord(r, version);
    if (!r.ok()) break;
    if (std::optional<Viewpoint> v = viewpointOfRecord(kind, rec)) list.viewpoints.push_back(std::move(*v));
  }
  // Bytes left after the last counted record also make the section, and so the whole file,
  // invalid.
  return r.ok() && r.atEnd();
}

// Merges entries into the settings it is given. An entry whose kind, group or parameter is out of
// range, or is not a stored parameter, is skipped rather than treated as fatal.
bool readSettings(std::span<const std::uint8_t> payload, CameraSettings& settings) {
  ByteReader r(payload);
  const std::uint32_t count = r.u32();
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    const std::uint8_t kind = r.u8(), group = r.u8();
    const std::uint16_t parameter = r.u16();
    const double value = r.f64();
    // The range checks come before the casts, so no out-of-range enum value reaches
    // isStoredCameraParameter or setCameraParameter.
    if (!r.ok() || kind >= kViewKindCount || group >= kInputGroupCount || parameter >= kCameraParameterCount) continue;
    if (!isStoredCameraParameter(static_cast<InputGroup>(group), static_cast<CameraParameter>(parameter))) continue;
    setCameraParameter(settings, viewKindOfIndex(kind), static_cast<InputGroup>(group),
                       static_cast<CameraParameter>(parameter), value);
  }
  return r.ok() && r.atEnd();
}

// Each entry is a kind index followed by a counted run of levels. Stored levels past kEffectCount
// are ignored, and levels with no stored byte keep their previous values.
bool readLevels(std::span<const std::uint8_t> payload, AircraftEffectLevels& levels) {
  ByteReader r(payload);
  const std::uint32_t count = r.u32();
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    const std::uint8_t kind = r.u8();
    const std::span<const std::uint8_t> stored = r.bytes(r.u8());
    // r.bytes has already consumed the entry's bytes, so skipping an unknown kind keeps the reader
    // aligned on the next entry.
    if (kind >= levels.size()) continue;
    const std::size_t n = std::min<std::size_t>(stored.size(), kEffectCount);
    for (std::size_t k = 0; k < n; ++k) levels[kind].levels[k] = clampEffectLevel(stored[k]);
  }
  return r.ok() && r.atEnd();
}

// Returns false only when a known section's payload is inconsistent, and that makes the whole
// decode fail.
bool readSection(std::uint32_t type, std::span<const std::uint8_t> payload, std::uint32_t version,
                 ViewpointFile& file) {
  switch (type) {
    case kInteriorList:
    case kExteriorList:
    case kStaticList: {
      const ViewKind kind = static_cast<ViewKind>(type);
      return readList(payload, kind, version, file.list(kind));
    }
    case kSettings:
      file.settingsPresent = true;
      return readSettings(payload, file.settings);
    case kLevels:
      file.levelsPresent = true;
      return readLevels(payload, file.levels);
    default:
      return true;  // a section of a later version: skipped
  }
}

// ---- Writing ----

void writeRecord(ByteWriter& w, ViewKind kind, const Viewpoint& v) {
  // Writes the version 6 layout that readRecord reads. Both bindings are always written, and the
  // flag byte marks which of them are live.
  const CamRecord rec = recordOfViewpoint(kind, v);
  const std::string name = toUtf8(v.name);
  w.u32(static_cast<std::uint32_t>(name.size()));
  w.text(name);
  for (double x : rec.position) w.f64(x);
  for (double x : rec.anglesDeg) w.f64(x);
  w.f64(rec.zoom);
  w.u8(static_cast<std::uint8_t>(rec.curve));
  w.u8(static_cast<std::uint8_t>(rec.easing));
  w.f64(rec.transitionMs);
  w.u8((rec.hasKey ? kFlagKey : 0) | (rec.hasButton ? kFlagButton : 0));
  // The reserved byte, which readRecord reads and discards.
  w.u8(0);
  w.u16(rec.key.key);
  w.u16(rec.key.modifiers);
  for (std::uint16_t x : {rec.button.vendorId, rec.button.productId, rec.button.instance, rec.button.button,
                          rec.button.modifiers}) {
    w.u16(x);
  }
  // Static viewpoints write a count of 0, because recordOfViewpoint leaves their levels empty.
  w.u8(static_cast<std::uint8_t>(rec.levels.size()));
  for (std::uint8_t level : rec.levels) w.u8(level);
}

std::vector<std::uint8_t> listPayload(ViewKind kind, const ViewpointList& list) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(list.viewpoints.size()));
  for (const Viewpoint& v : list.viewpoints) writeRecord(w, kind, v);
  return w.release();
}

// Writes every stored parameter of every kind and group, whatever its value. The entries go into
// their own writer first, because their count is known only after the loops but must be written
// before them.
std::vector<std::uint8_t> settingsPayload(const CameraSettings& settings) {
  ByteWriter entries;
  std::uint32_t count = 0;
  for (int k = 0; k < kViewKindCount; ++k) {
    for (int g = 0; g < kInputGroupCount; ++g) {
      for (int p = 0; p < kCameraParameterCount; ++p) {
        const auto group = static_cast<InputGroup>(g);
        const auto parameter = static_cast<CameraParameter>(p);
        if (!isStoredCameraParameter(group, parameter)) continue;
        entries.u8(static_cast<std::uint8_t>(k));
        entries.u8(static_cast<std::uint8_t>(g));
        entries.u16(static_cast<std::uint16_t>(p));
        entries.f64(settings.kinds[k][group][parameter]);
        ++count;
      }
    }
  }
  ByteWriter w;
  w.u32(count);
  w.append(entries.bytes());
  return w.release();
}

// One entry per kind index, each declaring kEffectCount levels, which is the shape readLevels
// reads back.
std::vector<std::uint8_t> levelsPayload(const AircraftEffectLevels& levels) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(levels.size()));
  for (std::size_t k = 0; k < levels.size(); ++k) {
    w.u8(static_cast<std::uint8_t>(k));
    w.u8(kEffectCount);
    for (std::uint8_t level : levels[k].levels) w.u8(level);
  }
  return w.release();
}

}  // namespace

// Accepts versions from kOldestVersion up to kCamVersion. Returns nothing on a wrong magic, an
// unsupported version, any failed section, or bytes left over after the last counted section.
std::optional<ViewpointFile> decodeBinaryCamFile(std::span<const std::uint8_t> bytes) {
  ByteReader r(bytes);
  if (!r.expect(kCamMagic)) return std::nullopt;
  const std::uint32_t version = r.u32();
  if (version < kOldestVersion || version > kCamVersion) return std::nullopt;
  const std::uint32_t count = r.u32();
  ViewpointFile file;
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    const std::uint32_t type = r.u32();
    // A length that runs past the end leaves the reader failed, and the next line catches this.
    const std::span<const std::uint8_t> payload = r.bytes(r.u32());
    if (!r.ok() || !readSection(type, payload, version, file)) return std::nullopt;
  }
  if (!r.ok() || !r.atEnd()) return std::nullopt;
  return file;
}

// A section is written only for a part marked present, so an absent list, settings block or levels
// block stays absent when the file is read back.
std::vector<std::uint8_t> encodeBinaryCamFile(const ViewpointFile& file) {
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> sections;
  for (std::uint32_t type : {kInteriorList, kExteriorList, kStaticList}) {
    const ViewKind kind = static_cast<ViewKind>(type);
    if (file.list(kind).present) sections.emplace_back(type, listPayload(kind, file.list(kind)));
  }
  if (file.settingsPresent) sections.emplace_back(kSettings, settingsPayload(file.settings));
  if (file.levelsPresent) sections.emplace_back(kLevels, levelsPayload(file.levels));
  ByteWriter w;
  // The magic is written as raw text with no length prefix, matching r.expect on reading.
  w.text(kCamMagic);
  w.u32(kCamVersion);
  w.u32(static_cast<std::uint32_t>(sections.size()));
  for (const auto& [type, payload] : sections) {
    w.u32(type);
    w.u32(static_cast<std::uint32_t>(payload.size()));
    w.append(payload);
  }
  return w.release();
}

}  // namespace zelto
