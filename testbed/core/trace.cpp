/*
 * Writes the trace as CSV: a fixed header line, then one row per call to formatTraceRow with the
 * same 62 columns in the same order, so a column added to one must be added to the other at the
 * same place.
 */
#include "testbed/core/trace.h"

#include <cstdio>

namespace zelto::testbed {
namespace {

// Formats one number with a printf pattern and a trailing comma; output longer than 63 characters
// is cut off by snprintf.
void append(std::string& s, const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  s += buffer;
  s += ',';
}

// Integers go through std::to_string, so they carry no fixed precision or padding.
void appendInt(std::string& s, long long value) {
  s += std::to_string(value);
  s += ',';
}

}  // namespace

std::string traceHeader() {
  return "t,clock,stages_ms,mode,record,eye_x,eye_y,eye_z,heading,pitch,bank,zoom,zoom_used,lat,lon,alt,"
         "m00,m01,m02,m10,m11,m12,m20,m21,m22,eye_m_x,eye_m_y,eye_m_z,cam_e,cam_u,cam_n,"
         "ac_lat,ac_lon,ac_alt,ac_heading,ac_pitch,ac_bank,ac_ground,slew,surface,foreground,"
         "keys,mouse,sight_heading,sight_pitch,sight_bank,site_faults,loading,"
         "u_mode,u_lat,u_lon,u_alt,u_cam_e,u_cam_u,u_cam_n,u_sight_heading,u_sight_pitch,u_sight_bank,"
         "g,alpha,stall_warn,view_name\n";
}

std::string formatTraceRow(const TraceRow& r) {
  std::string s;
  s.reserve(512);
  append(s, "%.4f", r.timeSeconds);
  append(s, "%.6f", r.clockSeconds);
  append(s, "%.3f", r.stagesMs);
  appendInt(s, r.mode);
  appendInt(s, r.recordNumber);
  appendInt(s, r.eyeOffset.x);
  appendInt(s, r.eyeOffset.y);
  appendInt(s, r.eyeOffset.z);
  appendInt(s, r.angles.heading);
  appendInt(s, r.angles.pitch);
  appendInt(s, r.angles.bank);
  appendInt(s, r.zoom);
  append(s, "%.3f", r.zoomUsed);
  append(s, "%.9f", r.viewPosition.latitudeDeg);
  append(s, "%.9f", r.viewPosition.longitudeDeg);
  append(s, "%.3f", r.viewPosition.altitudeMetres);
  for (int i = 0; i < 3; ++i) {
    // Row-major: m00, m01, m02, then m10 onward.
    for (int j = 0; j < 3; ++j) append(s, "%.6f", r.matrix.m[i][j]);
  }
  for (double v : {r.eyeMetres.x, r.eyeMetres.y, r.eyeMetres.z, r.camera.x, r.camera.y, r.camera.z}) {
    append(s, "%.4f", v);
  }
  append(s, "%.9f", r.aircraft.position.latitudeDeg);
  append(s, "%.9f", r.aircraft.position.longitudeDeg);
  append(s, "%.3f", r.aircraft.position.altitudeMetres);
  append(s, "%.4f", r.aircraft.headingDeg);
  append(s, "%.4f", r.aircraft.pitchDeg);
  append(s, "%.4f", r.aircraft.bankDeg);
  // Flags are written as 1 or 0.
  appendInt(s, r.aircraft.onGround ? 1 : 0);
  appendInt(s, r.slew ? 1 : 0);
  appendInt(s, r.surface);
  appendInt(s, r.foreground ? 1 : 0);
  appendInt(s, r.keyMessages);
  appendInt(s, r.mouseMessages);
  append(s, "%.4f", r.sight.headingDeg);
  append(s, "%.4f", r.sight.pitchDeg);
  append(s, "%.4f", r.sight.bankDeg);
  // Written as the raw word; describeSiteFaults turns it into names.
  appendInt(s, r.siteFaults);
  appendInt(s, r.loading ? 1 : 0);
  const UndockedTrace& u = r.undocked;
  appendInt(s, u.mode);
  append(s, "%.9f", u.position.latitudeDeg);
  append(s, "%.9f", u.position.longitudeDeg);
  append(s, "%.3f", u.position.altitudeMetres);
  for (double v : {u.camera.x, u.camera.y, u.camera.z, u.sight.headingDeg, u.sight.pitchDeg, u.sight.bankDeg}) {
    append(s, "%.4f", v);
  }
  append(s, "%.4f", r.gForce);
  append(s, "%.4f", r.alphaDeg);
  appendInt(s, r.stallWarning ? 1 : 0);
  // Every earlier field ends with a comma, so the view name closes the row; commas and line breaks
  // in it become ';' so it cannot add columns or rows, and an empty name leaves the last column
  // empty.
  for (char c : r.viewName) s += (c == ',' || c == '\n' || c == '\r') ? ';' : c;
  s += '\n';
  return s;
}

}  // namespace zelto::testbed
