// The operations that change or use the stored viewpoints: add, rename, delete, bind a key,
// edit the glide, go to a viewpoint, step through viewpoints and view kinds, save the camera's
// pose into the selected viewpoint, export and import. They run on the user interface thread
// over the store, started from the viewpoints panel or from one-shot commands.
//
// Every change is written to its file at once and undone in memory when that write fails. An
// operation that opened a dialog goes on only if what it works on is still there afterwards: the
// record at the same index with the same id, and the same aircraft with saving allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/flat_earth.h"
#include "input/bindings.h"
#include "input/controller_bindings.h"
#include "viewpoints/viewpoint_ports.h"
#include "viewpoints/viewpoint_store.h"

namespace zelto {

// What the main window's status tick copies for the operations.
struct ViewpointSurroundings {
  bool flying = false;        // the simulator's flight is up and settled
  bool moduleActive = false;  // the module runs in the simulator
  std::optional<GeoPosition> aircraftPosition;
};

// The view kinds the commands step through; airport cameras come after the three viewpoint kinds.
inline constexpr std::uint32_t kAirportCameraKind = 4;

// Static viewpoints count as near the aircraft within 2 nm (distance with altitude included).
inline constexpr double kStaticNearMetres = 3704.0;

class ViewpointOperations {
 public:
  using CommandBindings = std::function<input::BindingLists()>;

  ViewpointOperations(ViewpointStore& store, ViewpointCamera& camera, ViewpointDialogs& dialogs,
                      CommandBindings commandBindings);

  // Airport cameras join the view-kind commands once they exist (none: kind 4 is never available).
  void setAirportCameras(AirportCameraSteps* airports) { airports_ = airports; }

  // Each status tick; rebuilds the rows.
  void setSurroundings(const ViewpointSurroundings& surroundings);
  // After the store changed outside the operations (an aircraft loaded).
  void refresh();

  // The records a kind lists, by index into its list: all of them for the interior and
  // exterior, those near the aircraft for the static view.
  const std::vector<std::size_t>& rows(ViewKind kind) const { return rows_[viewKindIndex(kind)]; }
  // The rows the commands and clicks may use: none unless the kind's file may be saved (and,
  // for exterior and static, the module runs).
  bool hasRows(ViewKind kind) const;
  // The row of the viewpoint selected for a kind: the one the camera last took up or was last
  // sent to in that kind, while it is listed.
  std::optional<std::size_t> selectedRow(ViewKind kind) const;
  const ViewpointSurroundings& surroundings() const { return surroundings_; }
  // Each kind's selected viewpoint while the kind lists it, for the camera to take up when it
  // enters that view afresh.
  camera::ViewpointSelection selection() const;
  // The text a kind's list shows when it has no rows (0: none).
  unsigned emptyListTextId(ViewKind kind) const;
  // "Save '%s'" with the selected viewpoint's name while the camera stands still away from its
  // stored pose; nothing when the button is hidden.
  std::optional<std::wstring> saveButtonLabel() const;

  void addViewpoint(ViewKind kind);
  void renameViewpoint(ViewKind kind, std::size_t row);
  void deleteViewpoint(ViewKind kind, std::size_t row);
  void setViewpointKey(ViewKind kind, std::size_t row);
  void removeViewpointKey(ViewKind kind, std::size_t row);
  void editTransition(ViewKind kind, std::size_t row);
  void goToViewpoint(ViewKind kind, std::size_t row);
  void stepWithinKind(int step);
  void stepKind(int step);
  void switchToKind(ViewKind kind);
  void saveCurrentPose();
  void exportViewpoints();
  void importViewpoints();

  // A key or button bound to the viewpoint with this id was pressed: go to it.
  void goToViewpointById(std::uint32_t id);
  // A one-shot command posted by the input side: 14 to 21 step, switch or save; others do nothing.
  void runCommand(std::uint32_t command);

  // The viewpoints' key and button bindings, for the hooks and the controller thread.
  std::vector<input::ViewpointKeyBinding> keyBindings() const;
  std::vector<input::ViewpointButtonBinding> buttonBindings() const;

 private:
  // Where a record stood when a dialog opened.
  struct Place {
    ViewKind kind;
    std::size_t index;
    std::uint32_t id;
    std::wstring aircraft;
  };

  bool kindWritable(ViewKind kind) const;
  std::optional<Place> placeOfRow(ViewKind kind, std::size_t row) const;
  bool storeStillAllows(ViewKind kind, const std::wstring& aircraft) const;
  bool stillThere(const Place& place) const;
  Viewpoint& recordAt(const Place& place) { return store_.viewpoints(place.kind)[place.index]; }
  bool saveKind(ViewKind kind);
  // Changes the record, saves its file, and puts the old record back when that fails.
  bool changeRecord(const Place& place, const std::function<void(Viewpoint&)>& change);
  std::optional<CameraPose> capturePose(ViewKind kind);
  void sendToCamera(ViewKind kind, const Viewpoint& v, camera::Curve curve, camera::Easing easing);
  bool triggerAgreed(const Place& place, const ViewpointTrigger& trigger);
  bool kindAvailable(std::uint32_t kind) const;
  std::size_t rowCount(std::uint32_t kind) const;
  std::optional<std::size_t> currentRow(std::uint32_t kind, const camera::CameraStatus& status) const;
  void goToRow(std::uint32_t kind, std::size_t row);
  Viewpoint* enteredRecord(const camera::CameraStatus& status, ViewKind& kind);
  const Viewpoint* enteredRecord(const camera::CameraStatus& status) const;
  bool aircraftStillSame(const std::wstring& aircraft) const;
  void tell(const std::wstring& text);
  // Takes up the camera's echo of the viewpoint it entered as its kind's selection.
  void followSelection();

  ViewpointStore& store_;
  ViewpointCamera& camera_;
  ViewpointDialogs& dialogs_;
  CommandBindings commandBindings_;
  AirportCameraSteps* airports_ = nullptr;
  ViewpointSurroundings surroundings_;
  std::vector<std::size_t> rows_[kViewKindCount];
  std::uint32_t selectedIds_[kViewKindCount] = {};  // 0: none
  std::wstring selectionAircraft_;                   // the aircraft the selection belongs to
};

}  // namespace zelto
