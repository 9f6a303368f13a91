// Hand-made binary .cam files for the tests: each field written as the format lays it out, so
// that a test can put any value (valid or not) in any place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_reader.h"

namespace zelto::test {

// With its defaults, a record decodes to one kept viewpoint: 1, 2, 3 m position, 10 and -5 degree
// angles, zoom 1, curve 3, easing 2, 1000 ms, no bindings, ten levels of 20. Tests change single
// fields from there.
struct RawRecord {
  std::string name = "View";
  double position[3] = {1, 2, 3};
  double angles[3] = {10, -5, 0};
  double zoom = 1;
  std::uint8_t curve = 3, easing = 2;
  double transitionMs = 1000;
  std::uint8_t flags = 0;
  std::uint16_t key[2] = {};
  std::uint16_t button[5] = {};
  std::vector<std::uint8_t> levels = std::vector<std::uint8_t>(10, 20);
};

// Lays out a list payload: the record count, then for each record the name length and bytes, three
// position and three angle doubles, zoom, curve, easing, transition time, flags, a zero byte, two
// key and five button u16 values. From version 6 on, a one-byte level count and the levels follow.
inline std::vector<std::uint8_t> rawList(const std::vector<RawRecord>& records, std::uint32_t version = 6) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(records.size()));
  for (const RawRecord& r : records) {
    w.u32(static_cast<std::uint32_t>(r.name.size()));
    w.text(r.name);
    for (double v : r.position) w.f64(v);
    for (double v : r.angles) w.f64(v);
    w.f64(r.zoom);
    w.u8(r.curve);
    w.u8(r.easing);
    w.f64(r.transitionMs);
    w.u8(r.flags);
    // The zero byte after the flags is always written, whatever the record holds.
    w.u8(0);
    for (std::uint16_t v : r.key) w.u16(v);
    for (std::uint16_t v : r.button) w.u16(v);
    if (version >= 6) {
      // The level count is cast to one byte, so a test can write any level count up to 255.
      w.u8(static_cast<std::uint8_t>(r.levels.size()));
      w.append(r.levels);
    }
  }
  return w.release();
}

struct RawSection {
  std::uint32_t type;
  std::vector<std::uint8_t> payload;
};

// The header is the 8 magic bytes, the version and the section count, 16 bytes for no sections.
// Each section follows as type, payload size and payload. Tests edit the returned bytes afterwards
// to make counts and sizes disagree.
inline std::vector<std::uint8_t> rawCamFile(const std::vector<RawSection>& sections, std::uint32_t version = 6) {
  ByteWriter w;
  w.text("ZELTOCAM");
  w.u32(version);
  w.u32(static_cast<std::uint32_t>(sections.size()));
  for (const RawSection& s : sections) {
    w.u32(s.type);
    w.u32(static_cast<std::uint32_t>(s.payload.size()));
    w.append(s.payload);
  }
  return w.release();
}

}  // namespace zelto::test
