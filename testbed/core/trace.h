// The stand-in's frame trace: CSV, one header line and one row per frame, so that tests can see
// what the simulator's view held and what the camera showed.
//
// Columns: t (s); mode, record; eye_x/y/z (raw eye offset, 1/256 m); heading, pitch, bank (the
// current mode's i16 values, 1/65536 turn); zoom (raw u16 of the current mode); zoom_used (the
// raw zoom the renderer used); lat, lon (deg), alt (m) of the view's position; m00..m22 (the
// matrix's 3x3); eye_m_x/y/z (the eye point used, metres); cam_e/cam_u/cam_n (the camera,
// metres from the runway threshold); ac_lat, ac_lon, ac_alt, ac_heading, ac_pitch, ac_bank (the
// aircraft, degrees and metres, pitch nose up, bank right wing down); ac_ground, slew, surface;
// foreground (1 when the stand-in's window is in front); keys, mouse (keyboard and mouse messages
// its window received so far); sight_heading, sight_pitch, sight_bank (the line of sight of the
// picture drawn, degrees in the world frame); site_faults (what the code after the patched sites
// found broken this frame, a fault word of site_faults.h); loading (1 while a flight loads: no
// camera stages run, the camera columns keep the last frame's values); u_mode, u_lat, u_lon,
// u_alt, u_cam_e/u/n, u_sight_heading/pitch/bank (the undocked view: its mode, 0 while it is
// closed, its view's position, its camera and line of sight); g, alpha, stall_warn (the load
// factor, the angle of attack in degrees and the stall warning, as the simulator's variables
// serve them this frame); view_name (the view-name routine's text).
#pragma once

#include <cstdint>
#include <string>

#include "common/flat_earth.h"
#include "common/view_matrix.h"
#include "testbed/core/camera_math.h"
#include "testbed/core/flight_model.h"
#include "testbed/core/scene.h"
#include "testbed/core/view_object.h"

namespace zelto::testbed {

// The undocked view, when it is open (mode 0 otherwise).
struct UndockedTrace {
  std::uint32_t mode = 0;
  GeoPosition position;
  Vec3 camera;
  SightAngles sight;
};

struct TraceRow {
  double timeSeconds = 0;
  // The frame's moment on the machine's performance counter, in seconds: when WINDOW.DLL placed
  // the eye (the moment the picture shows). The same clock in every process, so a
  // test can place its own input among the frames exactly.
  double clockSeconds = 0;
  // How long the frame's camera stages took, the module's hooks in them included (a frame whose
  // thread was stopped in them shows here).
  double stagesMs = 0;
  std::uint32_t mode = 0;
  std::uint32_t recordNumber = 0;
  Triple16 eyeOffset;
  ModeAngles angles;
  std::uint16_t zoom = 0;
  double zoomUsed = 0;
  GeoPosition viewPosition;
  ViewMatrix matrix{};
  Vec3 eyeMetres;
  Vec3 camera;
  SightAngles sight;
  std::uint32_t siteFaults = 0;
  bool loading = false;
  UndockedTrace undocked;
  AircraftState aircraft;
  bool slew = false;
  int surface = 0;
  bool foreground = false;
  std::uint32_t keyMessages = 0;
  std::uint32_t mouseMessages = 0;
  double gForce = 0;
  double alphaDeg = 0;
  bool stallWarning = false;
  std::string viewName;
};

std::string traceHeader();  // ends in "\n"
std::string formatTraceRow(const TraceRow& row);  // ends in "\n"; commas in the name become ';'

}  // namespace zelto::testbed
