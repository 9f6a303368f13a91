/*
 * Round-trips the head-tracking settings through encodeHeadTrackSettings and
 * parseHeadTrackSettings. It checks that damaged texts are refused without touching the target. It
 * also checks that headTrackChangeLines gives one line for each choice that differs.
 */
#include "headtrack/head_settings.h"

#include <string>

#include <gtest/gtest.h>

namespace zelto::headtrack {
namespace {

// The span points into the string's own bytes. The calls below pass temporaries, which live until
// their full expression ends, after the parse.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Every choice away from its default; two axes inverted, to show their order.
HeadTrackSettings everyChoiceChanged() {
  // Turning z off puts a 0 in the third place of axes=110111. Inverting yaw and roll puts 1s in
  // the fourth and sixth places of inverted=000101.
  HeadTrackSettings s;
  s.on = true;
  s.port = 5005;
  s.allAddresses = true;
  s.exterior = true;
  s.axisOn[kAxisZ] = false;
  s.inverted[kAxisYaw] = true;
  s.inverted[kAxisRoll] = true;
  s.smoothingMs = 120;
  return s;
}

TEST(HeadTrackFile, EveryChoiceSurvivesASaveAndTheFileReadsAsText) {
  const HeadTrackSettings s = everyChoiceChanged();
  const auto bytes = encodeHeadTrackSettings(s);
  EXPECT_EQ(
      "Zelto head tracking 1\r\non=1\r\nport=5005\r\nall_addresses=1\r\nexterior=1\r\naxes=110111\r\n"
      "inverted=000101\r\nsmoothing_ms=120\r\n",
      std::string(bytes.begin(), bytes.end()));
  // read is reused for the second parse, which still expects defaults everywhere but on. So a
  // parse resets the keys it does not find rather than keeping what the target held.
  HeadTrackSettings read;
  ASSERT_TRUE(parseHeadTrackSettings(bytes, read));
  EXPECT_EQ(s, read);
  // Keys left out keep their defaults; bare line feeds are fine.
  ASSERT_TRUE(parseHeadTrackSettings(bytesOf("Zelto head tracking 1\non=1\n"), read));
  HeadTrackSettings expected;
  expected.on = true;
  EXPECT_EQ(expected, read);
}

TEST(HeadTrackFile, ADamagedFileIsRefusedWhole) {
  const char* damaged[] = {
      "",
      "Zelto head tracking 2\r\non=1\r\n",
      "on=1\r\n",
      "Zelto head tracking 1\r\non=2\r\n",
      "Zelto head tracking 1\r\nport=0\r\n",
      "Zelto head tracking 1\r\nport=65536\r\n",
      "Zelto head tracking 1\r\nport=42x\r\n",
      "Zelto head tracking 1\r\naxes=11111\r\n",
      "Zelto head tracking 1\r\nsmoothing_ms=501\r\n",
      "Zelto head tracking 1\r\ncolour=blue\r\n",
      "Zelto head tracking 1\r\non\r\n",
  };
  for (const char* text : damaged) {
    HeadTrackSettings s;
    // Port 7 marks the target: a refused text must leave it exactly as it was, so a partial write
    // before the error would show here.
    s.port = 7;
    EXPECT_FALSE(parseHeadTrackSettings(bytesOf(text), s)) << text;
    EXPECT_EQ(7, s.port) << text;
  }
  HeadTrackSettings s;
  // A valid header followed by 5000 empty lines is refused as well, though no single line in it is
  // malformed.
  EXPECT_FALSE(parseHeadTrackSettings(bytesOf("Zelto head tracking 1\r\n" + std::string(5000, '\n')), s));
}

TEST(HeadTrackChangeLines, OneLinePerChangedChoiceInTheFilesOrder) {
  const HeadTrackSettings before;
  // Equal settings give no lines at all.
  EXPECT_TRUE(headTrackChangeLines(before, before).empty());
  const HeadTrackSettings after = everyChoiceChanged();
  const std::vector<std::string> expected{"Head tracking on",
                                          "Head tracking 'port' 5005",
                                          "Head tracking 'every address' on",
                                          "Head tracking 'exterior view' on",
                                          "Head tracking 'follow z' off",
                                          "Head tracking 'invert yaw' on",
                                          "Head tracking 'invert roll' on",
                                          "Head tracking 'smoothing' 120 ms"};
  EXPECT_EQ(expected, headTrackChangeLines(before, after));
  // The copy differs from after only in on, so only that one line comes out, although every other
  // choice still differs from its default.
  EXPECT_EQ(std::vector<std::string>{"Head tracking off"}, headTrackChangeLines(after, [&] {
              HeadTrackSettings off = after;
              off.on = false;
              return off;
            }()));
}

}  // namespace
}  // namespace zelto::headtrack
