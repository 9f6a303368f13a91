/*
 * Keeps a connection to the simulator and builds it up in stages, each retried on a later call
 * until it succeeds: find and open the process, learn its folder from the first module, vote the
 * internal records out of the modules' import tables, find the main window and locate the exported
 * view block. ensureAttached drives these stages and calls drop when the process ends. The other
 * methods read and write the current view through the global record, identify the loaded aircraft,
 * decide when a flight has settled and answer focus questions about the main window. Status is
 * reported on every attach and logged only when it changes.
 */
#include "simlink/simulator_link.h"

#include <cstring>

#include "app/log.h"
#include "simlink/aircraft_identification.h"
#include "common/sim_fixed_point.h"
#include "common/sim_layout.h"
#include "common/sim_variables.h"
#include "common/utf8.h"
#include "common/view_matrix.h"

namespace zelto {
namespace {

// GetGUIThreadInfo: in move/size (0x2), menu (0x4), system menu (0x8) or pop-up menu (0x10) mode.
constexpr std::uint32_t kGuiBusyFlags = 0x1E;

// Only ASCII A to Z are folded; every other character must match exactly, and strings of different
// length never match.
bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'A' && x <= L'Z') x += L'a' - L'A';
    if (y >= L'A' && y <= L'Z') y += L'a' - L'A';
    if (x != y) return false;
  }
  return true;
}

// The folder of a path, with its trailing separator.
std::wstring folderOf(const std::wstring& path) {
  // Both separators count. A path without one has no folder, which learnFolder treats as failure;
  // for example, C:\A\b.exe gives C:\A\.
  const std::size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

std::vector<RemoteModule> remoteModules(const std::vector<ModuleEntry>& modules) {
  std::vector<RemoteModule> remote;
  for (const ModuleEntry& m : modules) remote.push_back({m.base, m.size});
  return remote;
}

// The view's fields the tick reads, from the mode to the eye offset, as one copy: under Wine
// every transfer stops the simulator's main thread while the Wine server attaches to it.
constexpr std::uint32_t kViewSpanBegin = sim::view::kMode;
// The span ends right after the three 16-bit eye offset values; the static_assert checks that the
// fields copied out of it end inside it.
constexpr std::uint32_t kViewSpanEnd = sim::view::kEyeOffset + 3 * sizeof(std::int16_t);
static_assert(sim::view::kRecordNumber + 4 <= kViewSpanEnd && sim::view::kMatrix + 48 <= kViewSpanEnd &&
              sim::view::kHeadings + sim::view::kAngleArraysSize <= kViewSpanEnd &&
              sim::view::kZoom >= kViewSpanBegin && sim::view::kTowerZoom + 2 <= kViewSpanEnd);

template <typename T>
void copyField(const std::uint8_t (&span)[kViewSpanEnd - kViewSpanBegin], std::uint32_t offset, T& out) {
  // Offsets are relative to the view, so the span's start is subtracted; only fields inside the
  // asserted span may be copied this way.
  std::memcpy(&out, span + (offset - kViewSpanBegin), sizeof out);
}

}  // namespace

const char* simStateWord(std::uint32_t simState) {
  static const char* const kWords[] = {"not running", "running, cannot be opened", "starting",
                                       "waiting for the flight", "flying"};
  // Values 0 to 4 name a state; anything else reads as unknown instead of indexing past the table.
  return simState < 5 ? kWords[simState] : "unknown";
}

const char* moduleStateWord(std::uint32_t moduleState) {
  static const char* const kWords[] = {"missing", "another Zelto's", "starting", "unsupported FS build",
                                       "active"};
  // Module states outside 0 to 4 likewise read as unknown.
  return moduleState < 5 ? kWords[moduleState] : "unknown";
}

SimulatorLink::SimulatorLink(SimulatorSystem& system, double secondsPerTick)
    : system_(system), secondsPerTick_(secondsPerTick) {}

// ---- Attaching -------------------------------------------------------------------------------

bool SimulatorLink::ensureAttached(bool mayConnect) {
  // An ended process is dropped first, so the next call that may connect starts a fresh
  // connection.
  if (process_ && process_->hasEnded()) {
    drop();
    return failAttach(SimState::NotRunning);
  }
  if (!process_) {
    // Without mayConnect only an existing connection is checked, and missing stages below are
    // reported but not attempted.
    if (!mayConnect) return false;
    if (!connect()) return false;
  }
  // Each stage runs only while its result is missing; a stage that is missing or fails reports
  // Starting, and through failAttach the flight is forgotten.
  if (simulatorFolder_.empty() && (!mayConnect || !learnFolder())) return failAttach(SimState::Starting);
  if (!records_.known() && (!mayConnect || !resolveRecords())) return failAttach(SimState::Starting);
  if (mayConnect) {
    // The main window is looked up again when it is unknown or its handle is no longer a window.
    if (!mainWindow_ || !system_.isWindow(mainWindow_)) findMainWindow();
    // Also while Ready (about once a second): a module that stopped sets its status back to 0.
    runHandshake();
  }
  // Attached: the state depends only on whether updateFlight has already declared the flight up.
  report(flightUp_ ? SimState::Flying : SimState::WaitingForFlight);
  return true;
}

bool SimulatorLink::failAttach(SimState state) {
  // Every failed attach forgets the flight, so flightUp_ never outlives a lost stage; the stored
  // error code is reported only with CannotOpen.
  forgetFlight();
  report(state, state == SimState::CannotOpen ? lastError_ : 0);
  return false;
}

bool SimulatorLink::connect() {
  std::uint32_t processId = 0;
  // No matching process means NotRunning; a process that cannot be opened means CannotOpen, and
  // the system's error is kept in lastError_ for report.
  if (!findProcess(processId)) return failAttach(SimState::NotRunning);
  std::uint32_t error = 0;
  process_ = system_.openProcess(processId, error);
  if (!process_) {
    lastError_ = error;
    return failAttach(SimState::CannotOpen);
  }
  processId_ = processId;
  // The block reader gets a pointer it does not own; drop clears it before process_ is released.
  block_.setProcess(process_.get());
  return true;
}

bool SimulatorLink::findProcess(std::uint32_t& processId) {
  std::vector<ProcessEntry> processes;
  if (!system_.listProcesses(processes)) return false;
  for (const ProcessEntry& p : processes) {
    // The first process whose executable name matches, ignoring ASCII case, is taken.
    if (equalsIgnoringCase(p.executable, sim::kExecutableName)) {
      processId = p.processId;
      return true;
    }
  }
  return false;
}

bool SimulatorLink::listModules(std::vector<ModuleEntry>& modules) {
  // Only a BadLength snapshot is retried, up to kModuleSnapshotAttempts times, each from an empty
  // list; any other failure ends at once.
  for (int attempt = 0; attempt < kModuleSnapshotAttempts; ++attempt) {
    modules.clear();
    const SnapshotResult result = system_.listModules(processId_, modules);
    if (result == SnapshotResult::Ok) return true;
    if (result != SnapshotResult::BadLength) return false;
  }
  return false;
}

// The first module of the process is its executable.
bool SimulatorLink::learnFolder() {
  std::vector<ModuleEntry> modules;
  if (!listModules(modules) || modules.empty()) return false;
  const std::wstring folder = folderOf(modules.front().path);
  if (folder.empty()) return false;
  simulatorFolder_ = folder;
  // aircraftFolder_ is handed to readAircraftIdentity to name the loaded aircraft relative to it.
  aircraftFolder_ = folder + sim::kAircraftFolder;
  logf("Found fs9.exe in %s", toUtf8(simulatorFolder_).c_str());
  return true;
}

bool SimulatorLink::resolveRecords() {
  std::vector<ModuleEntry> modules;
  if (!listModules(modules)) return false;
  records_ = resolveInternalRecords(*process_, remoteModules(modules));
  // Only the global and window records decide success; the aircraft record may stay 0, and
  // identifyAircraft looks for it again.
  return records_.known();
}

void SimulatorLink::findMainWindow() {
  // Both are cleared first, so a process with no matching window leaves them at 0.
  mainWindow_ = 0;
  mainWindowThread_ = 0;
  std::vector<WindowEntry> windows;
  system_.listTopLevelWindows(windows);
  for (const WindowEntry& w : windows) {
    // Only a top-level window of the connected process with the simulator's class name counts, and
    // the first one wins.
    if (w.processId == processId_ && equalsIgnoringCase(w.className, sim::kMainWindowClass)) {
      mainWindow_ = w.window;
      mainWindowThread_ = w.threadId;
      return;
    }
  }
}

void SimulatorLink::runHandshake() {
  // The block address is searched once per connection: modules are tried in order, and the first
  // that exports kViewBlockExport supplies it until drop resets it.
  if (block_.blockAddress() == 0) {
    std::vector<ModuleEntry> modules;
    if (!listModules(modules)) return;
    for (const RemoteModule& m : remoteModules(modules)) {
      if (const std::optional<std::uint32_t> block = findExport(*process_, m, kViewBlockExport)) {
        block_.setBlockAddress(*block);
        break;
      }
    }
    if (block_.blockAddress() == 0) return;
  }
  block_.readHeader();
}

void SimulatorLink::drop() {
  // The block reader is detached before process_ is reset, so it never keeps a pointer to a
  // released process object.
  block_.setProcess(nullptr);
  block_.setBlockAddress(0);
  process_.reset();
  processId_ = 0;
  records_ = {};
  // The aircraft pointer is an address in the old process and must be found again after
  // reconnecting.
  aircraftPointer_ = 0;
  simulatorFolder_.clear();
  aircraftFolder_.clear();
  mainWindow_ = 0;
  mainWindowThread_ = 0;
}

// Besides drop, close clears the flight, settle and slew state, which otherwise only failAttach or
// forgetFlight would clear.
void SimulatorLink::close() {
  drop();
  flightUp_ = false;
  settleSeconds_ = 0;
  slewActive_ = false;
}

void SimulatorLink::report(SimState state, std::uint32_t errorCode) {
  // The module state is taken from the block reader at every report; the two zero fields are not
  // filled here.
  status_ = SimulatorStatus{static_cast<std::uint32_t>(state), 0, 0,
                            static_cast<std::uint32_t>(block_.state()), errorCode};
  // Only a change of state, module state or error is logged, so repeated reports with nothing new
  // leave the log alone.
  if (hasLogged_ && status_.simState == logged_.simState && status_.moduleState == logged_.moduleState &&
      status_.errorCode == logged_.errorCode) {
    return;
  }
  logf("FS %s, ZeltoFS9.dll %s (error %lu)", simStateWord(status_.simState),
       moduleStateWord(status_.moduleState), static_cast<unsigned long>(status_.errorCode));
  logged_ = status_;
  hasLogged_ = true;
}

// ---- Flight and slew -------------------------------------------------------------------------

AircraftSample SimulatorLink::readAircraftSample(std::int64_t nowCounter) {
  return block_.readAircraftSample(nowCounter, secondsPerTick_);
}

FlightUpdate SimulatorLink::updateFlight(std::int64_t nowCounter, double dtSeconds, std::uint32_t viewMode) {
  FlightUpdate update;
  const AircraftSample sample = readAircraftSample(nowCounter);
  if (sample.valid) {
    // A valid block sample gives position, heading, pitch and age together.
    update.aircraft = {true, true, {sample.latitudeDeg, sample.longitudeDeg, sample.altitudeMetres},
                       sample.headingUnits, sample.pitchUnits, sample.ageSeconds};
  } else if (viewMode != sim::kModeTower) {
    update.aircraft.valid = readDirectPosition(update.aircraft.position);
  }
  if (!flightUp_) {
    const bool fresh = sample.valid && sample.ageSeconds <= kFreshSampleSeconds;
    // While the block is ready, any tick without a sample at most kFreshSampleSeconds old restarts
    // the timer; otherwise dt is added, and when the block is not ready it is always added. Taking
    // kSettleSeconds as 2 and ticks of 0.5 s, four such ticks in a row bring the flight up.
    settleSeconds_ = block_.isReady() && !fresh ? 0 : settleSeconds_ + dtSeconds;
    if (settleSeconds_ >= kSettleSeconds) {
      flightUp_ = true;
      // cameUp is true only on the tick that raises the flight.
      update.cameUp = true;
      logf("Flight up and settled");
      report(SimState::Flying);
    }
  }
  update.up = flightUp_;
  return update;
}

void SimulatorLink::forgetFlight() {
  // Logged only when a flight was up, so repeated failed attaches do not log it again.
  if (flightUp_) logf("Flight gone (FS loads another, or another aircraft)");
  flightUp_ = false;
  settleSeconds_ = 0;
  slewActive_ = false;
}

bool SimulatorLink::readVariableSamples(std::uint32_t& cursor, const VariableSampleSink& sink) {
  bool any = false;
  double newestSlew = 0;
  std::uint64_t mask = 0;
  const bool ok = block_.readVariableSamples(cursor, [&](const VariableSample& s, std::uint64_t available) {
    any = true;
    // Only the newest sample's slew value and availability mask are kept; every sample still goes
    // to the sink when one is set.
    newestSlew = s.values[kVarSlewActive];
    mask = available;
    if (sink) sink(s, available);
  });
  // With no samples, slewActive_ keeps its previous value.
  if (any) {
    // Slew counts as on only when the mask marks the slew variable as available and its value
    // exceeds 0.5.
    const bool slew = ((mask >> kVarSlewActive) & 1) && newestSlew > 0.5;
    if (slew != slewActive_) logf("Slew mode %s", slew ? "on" : "off");
    slewActive_ = slew;
  }
  return ok;
}

// ---- The loaded aircraft -------------------------------------------------------------------------

std::optional<AircraftIdentity> SimulatorLink::identifyAircraft() {
  // The global and window records are required; the aircraft record is not needed to attach, so it
  // may be resolved only here.
  if (!process_ || !records_.known()) return std::nullopt;
  if (aircraftPointer_ == 0) {
    if (records_.aircraftRecord == 0) {
      std::vector<ModuleEntry> modules;
      if (!listModules(modules)) return std::nullopt;
      // Only the aircraft record is taken from a fresh vote, so the records already resolved stay
      // as they are.
      records_.aircraftRecord = resolveInternalRecords(*process_, remoteModules(modules)).aircraftRecord;
    }
    // A failed search leaves aircraftPointer_ at 0 and returns nothing, so the next call tries
    // again; once found, the pointer is kept until drop.
    aircraftPointer_ = findAircraftPointerVariable(*process_, records_.aircraftRecord).value_or(0);
    if (aircraftPointer_ == 0) return std::nullopt;
  }
  return readAircraftIdentity(*process_, aircraftPointer_, records_.windowRecord, aircraftFolder_);
}

// ---- The current view --------------------------------------------------------------------------

bool SimulatorLink::currentView(std::uint32_t& view) {
  return process_ && records_.globalRecord != 0 &&
         process_->readValue(records_.globalRecord + sim::kCurrentViewWord, view) && view != 0;
}

bool SimulatorLink::readDirectPosition(GeoPosition& position) {
  std::uint32_t view = 0;
  std::int64_t raw[3];
  if (!currentView(view) || !process_->read(view + sim::view::kPosition, raw, sizeof raw)) return false;
  // The three 64-bit raw values are converted to degrees and metres by the sim_fixed_point
  // helpers.
  position = {latitudeDegFromSim(raw[0]), longitudeDegFromSim(raw[1]), altitudeMetresFromSim(raw[2])};
  return true;
}

bool SimulatorLink::readViewState(SimulatorViewState& out) {
  SimulatorViewState v;
  std::uint8_t span[kViewSpanEnd - kViewSpanBegin];
  // One read fetches the whole span, and every field below is copied from those local bytes.
  if (!currentView(v.viewAddress) || !process_->read(v.viewAddress + kViewSpanBegin, span, sizeof span)) {
    return false;
  }
  std::uint32_t modeAndRecord[2];
  std::int16_t angles[3][sim::kViewModeCount];
  static_assert(sizeof angles == sim::view::kAngleArraysSize);
  copyField(span, sim::view::kMode, modeAndRecord);
  // A record number at or beyond kViewRecordCount rejects the whole state, because
  // writeOrientationMatrix uses it to index the window record's view records.
  if (modeAndRecord[1] >= sim::kViewRecordCount) return false;
  // Modes outside 1 to 5 become 0, which keeps the angle index here and the slot in writeEyeAngles
  // inside their arrays.
  v.viewMode = modeAndRecord[0] >= 1 && modeAndRecord[0] <= 5 ? modeAndRecord[0] : 0;
  v.recordNumber = modeAndRecord[1];
  copyField(span, sim::view::kEyeOffset, v.eyeOffset);
  copyField(span, sim::view::kHeadings, angles);
  // Heading, pitch and bank are each an array indexed by view mode; only the current mode's entry
  // is kept.
  for (int i = 0; i < 3; ++i) v.eyeAngles[i] = angles[i][v.viewMode];
  // Tower view keeps its zoom in a separate 16-bit field.
  copyField(span, v.viewMode == sim::kModeTower ? sim::view::kTowerZoom : sim::view::kZoom, v.rawZoom);
  float rows[3][4];  // the matrix's first three rows; their fourth column is 0
  copyField(span, sim::view::kMatrix, rows);
  // Only the first three floats of each row are kept.
  for (int r = 0; r < 3; ++r) std::memcpy(v.orientation[r], rows[r], sizeof v.orientation[r]);
  // out is assigned only on success, so a failed read leaves the caller's state as it was.
  out = v;
  return true;
}

bool SimulatorLink::writeAt(std::uint32_t view, std::uint32_t offset, const void* data, std::uint32_t size) {
  // A missing process or a zero view address refuses the write, so a state that was never read
  // cannot be written near address 0.
  return process_ && view != 0 && process_->write(view + offset, data, size);
}

bool SimulatorLink::writeEyeOffset(const SimulatorViewState& view, const std::int16_t (&offset)[3]) {
  return writeAt(view.viewAddress, sim::view::kEyeOffset, offset, sizeof offset);
}

bool SimulatorLink::writeViewMode(const SimulatorViewState& view, std::uint32_t viewMode) {
  return writeAt(view.viewAddress, sim::view::kMode, &viewMode, sizeof viewMode);
}

bool SimulatorLink::writeEyeAngles(const SimulatorViewState& view, const std::int16_t (&angles)[3]) {
  const std::uint32_t slot = 2 * view.viewMode;  // viewMode is at most 5: inside the arrays of 7
  // The three 2-byte writes run in order and stop at the first failure.
  return writeAt(view.viewAddress, sim::view::kHeadings + slot, &angles[0], 2) &&
         writeAt(view.viewAddress, sim::view::kPitches + slot, &angles[1], 2) &&
         writeAt(view.viewAddress, sim::view::kBanks + slot, &angles[2], 2);
}

bool SimulatorLink::writeOrientationMatrix(const SimulatorViewState& view, double headingUnits,
                                           double pitchUnits, double bankUnits) {
  // While the view block is ready, no matrix is written here and the call reports success.
  if (block_.isReady()) return true;
  if (!process_ || records_.windowRecord == 0 || view.recordNumber >= sim::kViewRecordCount) return false;
  double record[sim::kViewRecordSize / sizeof(double)];
  // Example: record number 2 is at windowRecord + kViewRecords + 2 × kViewRecordSize.
  const std::uint32_t at = records_.windowRecord + sim::kViewRecords + sim::kViewRecordSize * view.recordNumber;
  if (!process_->read(at, record, sizeof record)) return false;
  // The record is read as doubles, so each byte offset is divided by 8 to index it.
  const ViewMatrix matrix = viewMatrixForView(
      record[sim::view_record::kPitchRadians / 8], record[sim::view_record::kBankRadians / 8],
      record[sim::view_record::kHeadingRadians / 8], view.viewMode, view.recordNumber, headingUnits,
      pitchUnits, bankUnits);
  return writeAt(view.viewAddress, sim::view::kMatrix, &matrix, sizeof matrix);
}

bool SimulatorLink::writeZoom(const SimulatorViewState& view, std::uint16_t zoom) {
  // Tower zoom is a single 16-bit field; other modes store the zoom twice, as 16 bits at kZoom and
  // widened to 32 bits at kZoomWord, and both writes must succeed.
  if (view.viewMode == sim::kModeTower) return writeAt(view.viewAddress, sim::view::kTowerZoom, &zoom, 2);
  const std::uint32_t wide = zoom;
  return writeAt(view.viewAddress, sim::view::kZoom, &zoom, 2) &&
         writeAt(view.viewAddress, sim::view::kZoomWord, &wide, 4);
}

// ---- Focus ---------------------------------------------------------------------------------------

std::uint32_t SimulatorLink::simulatorLostFocus() {
  // Returns the main window only when a window of another program is in front; it returns 0 when
  // the simulator or this program itself is in front.
  if (!mainWindow_ || !system_.isWindow(mainWindow_)) return 0;
  std::uint32_t owner = 0;
  // With no window in front no other program has the focus either.
  if (system_.foregroundWindow(owner) == 0) return 0;
  if (owner == processId_ || owner == system_.currentProcessId()) return 0;
  return mainWindow_;
}

std::uint32_t SimulatorLink::simulatorHasInput() {
  if (!mainWindow_) return 0;
  std::uint32_t owner = 0, flags = 0;
  // Input counts only when the main window is in front and its GUI thread is in none of the busy
  // modes; a failed flag query also counts as no input.
  if (system_.foregroundWindow(owner) != mainWindow_) return 0;
  if (!system_.guiThreadFlags(mainWindowThread_, flags) || (flags & kGuiBusyFlags) != 0) return 0;
  return mainWindow_;
}

}  // namespace zelto
