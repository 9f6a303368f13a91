/*
 * Finds the loaded aircraft's folder through the simulator's memory and turns it into a name and a
 * config path. findAircraftPointerVariable reads the aircraft record's accessor routine and takes
 * the variable that routine loads. readAircraftPath follows that variable through two more
 * pointers to the folder text. aircraftNameOf accepts only a folder inside the aircraft folder.
 * readAircraftIdentity combines these with the window record's view records and, when the config
 * has one, the htail position. A failed read or a zero pointer along the way gives nothing.
 */
#include "simlink/aircraft_identification.h"

#include <cstring>

#include "common/path.h"
#include "common/sim_layout.h"
#include "simlink/aircraft_config.h"
#include "simlink/ansi_text.h"

namespace zelto {
namespace {

constexpr wchar_t kAircraftConfigName[] = L"aircraft.cfg";

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Folds only A–Z, so the prefix test ignores case for ASCII letters only.
wchar_t lowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool startsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lowerAscii(text[i]) != lowerAscii(prefix[i])) return false;
  }
  return true;
}

std::wstring_view trimSeparators(std::wstring_view s) {
  while (!s.empty() && isSeparator(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSeparator(s.back())) s.remove_suffix(1);
  return s;
}

// Walks the name part by part between separators; any "." or ".." part rejects it, so the name
// cannot leave the aircraft folder. Empty parts from doubled separators are passed over.
bool stepsOutside(std::wstring_view name) {
  while (!name.empty()) {
    std::size_t end = 0;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    const std::wstring_view part = name.substr(0, end);
    if (part == L"." || part == L"..") return true;
    name.remove_prefix(end < name.size() ? end + 1 : end);
  }
  return false;
}

}  // namespace

std::optional<std::uint32_t> findAircraftPointerVariable(ProcessMemory& memory, std::uint32_t aircraftRecord) {
  std::uint32_t accessor = 0;
  if (aircraftRecord == 0 || !memory.readValue(aircraftRecord + sim::kAircraftAccessorWord, accessor) ||
      accessor == 0) {
    return std::nullopt;
  }
  std::uint8_t code[sim::kAccessorSize];
  if (!memory.read(accessor, code, sizeof code)) return std::nullopt;
  // Byte 0 and byte 5 of the accessor must hold the expected opcodes; bytes 1–4 between them are
  // the variable's address, copied with memcpy because they may be unaligned.
  if (code[0] != sim::kAccessorLoadOpcode || code[5] != sim::kAccessorReturnOpcode) return std::nullopt;
  std::uint32_t variable;
  std::memcpy(&variable, code + 1, sizeof variable);
  return variable;
}

std::optional<std::wstring> readAircraftPath(ProcessMemory& memory, std::uint32_t pointerVariable) {
  std::uint32_t p = 0, q = 0, r = 0;
  if (!memory.readValue(pointerVariable, p) || p == 0) return std::nullopt;
  if (!memory.readValue(p + sim::kAircraftChain1, q) || q == 0) return std::nullopt;
  if (!memory.readValue(q + sim::kAircraftChain2, r) || r == 0) return std::nullopt;
  char path[sim::kAircraftPathBytes];
  if (!memory.read(r + sim::kAircraftPath, path, sizeof path)) return std::nullopt;
  // Ends the text at the buffer's last byte in case the field holds no terminator within it.
  path[sizeof path - 1] = '\0';
  return wideFromAnsi(std::string_view(path, std::strlen(path)));
}

std::optional<std::wstring> aircraftNameOf(std::wstring_view path, std::wstring_view aircraftFolder) {
  // Drops trailing separators from the folder, so "C:\Sim\Aircraft\" becomes "C:\Sim\Aircraft". A
  // folder made only of separators becomes empty and is refused.
  const std::wstring_view folder = aircraftFolder.substr(0, aircraftFolder.find_last_not_of(L"\\/") + 1);
  if (folder.empty() || path.size() <= folder.size() || !startsWithIgnoringCase(path, folder)) {
    return std::nullopt;
  }
  // "...\Aircraft2\x" begins with "...\Aircraft" but lies beside it, not inside.
  if (!isSeparator(path[folder.size()])) return std::nullopt;
  // The name is everything after the folder with the separators at both ends trimmed; for example,
  // "\plane\" gives "plane", and a nested "a\b" stays whole.
  const std::wstring_view name = trimSeparators(path.substr(folder.size()));
  if (name.empty() || stepsOutside(name)) return std::nullopt;
  return std::wstring(name);
}

std::optional<AircraftIdentity> readAircraftIdentity(ProcessMemory& memory, std::uint32_t pointerVariable,
                                                     std::uint32_t windowRecord,
                                                     const std::wstring& aircraftFolder) {
  const std::optional<std::wstring> path = readAircraftPath(memory, pointerVariable);
  if (!path) return std::nullopt;
  std::optional<std::wstring> name = aircraftNameOf(*path, aircraftFolder);
  if (!name) return std::nullopt;
  AircraftIdentity identity;
  identity.name = std::move(*name);
  const std::wstring_view folder(*path);
  // The config file sits in the aircraft's own folder; trailing separators are dropped before
  // joining.
  identity.cfgPath = joinPath(folder.substr(0, folder.find_last_not_of(L"\\/") + 1), kAircraftConfigName);
  // The view records are copied whole from the window record; a failed read gives no identity at
  // all.
  if (!memory.read(windowRecord + sim::kViewRecords, identity.viewRecord.data(),
                   static_cast<std::uint32_t>(identity.viewRecord.size()))) {
    return std::nullopt;
  }
  // A config that cannot be read, or one without htail_pos_lon, leaves htailKnown unset by this
  // code; the identity is still returned.
  if (const std::optional<IniFile> cfg = readIniFile(identity.cfgPath)) {
    if (const std::optional<double> htail = htailPosLonOf(*cfg)) {
      identity.htailKnown = true;
      identity.htailPosLon = *htail;
    }
  }
  return identity;
}

}  // namespace zelto
