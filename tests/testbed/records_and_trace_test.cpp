// The import mechanism's record directory, the trace's format and the command line.
#include <gtest/gtest.h>

#include <sstream>

#include "testbed/core/options.h"
#include "testbed/core/record_directory.h"
#include "testbed/core/site_faults.h"
#include "testbed/core/trace.h"

namespace zelto::testbed {
namespace {

// The directory keeps the first address given for a number and refuses record 0 and address 0.
// resolve walks the table up to the {0, 0} end marker or the given limit, filling each known
// number's address. It returns 1 here, where the marker lies within the 128 entries allowed.
TEST(RecordDirectory, FillsKnownRecordsUpToTheEndMarker) {
  RecordDirectory d;
  EXPECT_TRUE(d.add(2, 0x1000));
  EXPECT_TRUE(d.add(10, 0x2000));
  EXPECT_FALSE(d.add(2, 0x3000));  // the first holder keeps it
  EXPECT_FALSE(d.add(0, 0x4000));
  EXPECT_FALSE(d.add(5, 0));
  EXPECT_EQ(0x1000u, d.find(2));

  // Entry 99 starts at address 7 and reads 0 afterwards: a number the directory does not hold is
  // cleared, not left as it was.
  ImportEntry table[] = {{10, 7}, {99, 7}, {2, 0}, {0, 0}, {2, 0}};
  EXPECT_EQ(1, d.resolve(table, 128));
  EXPECT_EQ(0x2000u, table[0].address);
  EXPECT_EQ(0u, table[1].address);
  EXPECT_EQ(0x1000u, table[2].address);
  EXPECT_EQ(0u, table[4].address);  // beyond the end marker

  // With a limit of 2 no marker is reached, so resolve returns 0 and the third entry, past the
  // limit, stays 0.
  ImportEntry longTable[] = {{2, 0}, {2, 0}, {2, 0}};  // no end marker within reach
  EXPECT_EQ(0, d.resolve(longTable, 2));
  EXPECT_EQ(0u, longTable[2].address);
}

// Drops the line's last character before splitting on commas, so the header and each row are
// expected to end in exactly one terminator.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream s(line.substr(0, line.size() - 1));
  std::string cell;
  while (std::getline(s, cell, ',')) cells.push_back(cell);
  return cells;
}

// Cells are found by header name rather than position, so only the column counts must agree. Each
// column has its own precision: t 4 decimals, clock 6, stages_ms 3, lat and lon 9, alt 3, m21 6,
// while eye, angles and zoom print as integers.
TEST(Trace, RowsMatchTheHeader) {
  TraceRow row;
  row.timeSeconds = 1.25;
  row.mode = 4;
  row.eyeOffset = {-3, 0, 7};
  row.angles = {100, -5, 0};
  row.zoom = 64;
  row.viewPosition = {45.5, -13.25, 1000};
  row.matrix.m[2][1] = -0.5f;
  row.aircraft.headingDeg = 90;
  row.foreground = true;
  row.keyMessages = 3;
  row.clockSeconds = 86400.125;
  row.stagesMs = 0.75;
  // A comma here would add a cell; the row writes it as a semicolon, keeping row and header the
  // same size.
  row.viewName = "Spot, Plane";
  row.sight = {271.5, -3.25, 0.5};
  row.siteFaults = siteFaultWord(SITE_EXTERIOR, FAULT_ECX);
  row.gForce = 1.26;
  row.alphaDeg = -2.5;
  row.stallWarning = true;
  const std::vector<std::string> header = split(traceHeader());
  const std::vector<std::string> cells = split(formatTraceRow(row));
  ASSERT_EQ(header.size(), cells.size());
  // Gives the cell under the named column, or records a failure and returns an empty string when
  // the header lacks that name.
  auto cell = [&](const std::string& name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return cells[i];
    }
    ADD_FAILURE() << name;
    return std::string();
  };
  EXPECT_EQ("1.2500", cell("t"));
  EXPECT_EQ("86400.125000", cell("clock"));
  EXPECT_EQ("0.750", cell("stages_ms"));
  EXPECT_EQ("4", cell("mode"));
  EXPECT_EQ("-3", cell("eye_x"));
  EXPECT_EQ("7", cell("eye_z"));
  EXPECT_EQ("100", cell("heading"));
  EXPECT_EQ("-5", cell("pitch"));
  EXPECT_EQ("64", cell("zoom"));
  EXPECT_EQ("45.500000000", cell("lat"));
  EXPECT_EQ("-13.250000000", cell("lon"));
  EXPECT_EQ("1000.000", cell("alt"));
  EXPECT_EQ("-0.500000", cell("m21"));
  EXPECT_EQ("90.0000", cell("ac_heading"));
  EXPECT_EQ("1", cell("foreground"));
  EXPECT_EQ("3", cell("keys"));
  EXPECT_EQ("271.5000", cell("sight_heading"));
  EXPECT_EQ("-3.2500", cell("sight_pitch"));
  EXPECT_EQ("0.5000", cell("sight_bank"));
  EXPECT_EQ(std::to_string(1u << 15), cell("site_faults"));
  EXPECT_EQ("1.2600", cell("g"));
  EXPECT_EQ("-2.5000", cell("alpha"));
  EXPECT_EQ("1", cell("stall_warn"));
  EXPECT_EQ("Spot; Plane", cell("view_name"));
}

// Each site with faults reads "site: registers", sites joined by "; " and registers by ", ", and
// FAULT_CALLEE_SAVED reads as EBX/ESI/EDI.
TEST(Trace, SiteFaultsAreNamedBySiteAndRegister) {
  EXPECT_EQ("", describeSiteFaults(0));
  EXPECT_EQ("zoom A: ECX, x87 stack; exterior: EDX; position: EBX/ESI/EDI",
            describeSiteFaults(siteFaultWord(SITE_ZOOM_A, FAULT_ECX | FAULT_X87_STACK) |
                               siteFaultWord(SITE_EXTERIOR, FAULT_EDX) |
                               siteFaultWord(SITE_POSITION, FAULT_CALLEE_SAVED)));
}

// Switch names match regardless of case, a value runs to the end of its argument, spaces and
// colons included, and no arguments is accepted. Each refused list reports its last argument as
// the error.
TEST(StandInOptions, AcceptsEachSwitchOnce) {
  StandInOptions o = parseStandInOptions({L"/Trace:t.csv", L"/scenario:C:\\a b\\s.txt"});
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(L"C:\\a b\\s.txt", o.scenarioPath);
  EXPECT_EQ(L"t.csv", o.tracePath);
  EXPECT_TRUE(o.logPath.empty());
  EXPECT_TRUE(parseStandInOptions({}).ok);
  for (const auto& bad : std::vector<std::vector<std::wstring>>{
           {L"/scenario:"}, {L"/log:a", L"/log:b"}, {L"/fast"}, {L"scenario.txt"}}) {
    o = parseStandInOptions(bad);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(bad.back(), o.error);
  }
}

}  // namespace
}  // namespace zelto::testbed
