/*
 * Builds the viewpoints page's display state from the viewpoint store, the operations object, the
 * airport viewpoints and the camera status, and routes the page's actions back to those objects.
 * view() rebuilds the aircraft line, the three lists, the save label and the airport panel on
 * every call, so nothing shown is cached. The airport reading's state and percent come in through
 * setAirportReading and decide whether the airport panel shows a status text or the nearby
 * airports and cameras.
 */
#include "ui/pages/viewpoints_page_source.h"

#include "resources/strings.h"
#include "simlink/ansi_text.h"

namespace zelto::ui {
namespace {

constexpr unsigned kNoAircraftLine = 700, kAircraftLine = 701, kAirportRow = 729;

// Maps an empty selection to -1, the value the view structs use for no row; a selected row 3 stays
// 3.
int rowOrNone(const std::optional<std::size_t>& row) { return row ? static_cast<int>(*row) : -1; }

}  // namespace

ViewportsView ViewportsPageSource::view() const {
  ViewportsView v;
  v.aircraftLine = store_.aircraftLoaded() ? formatString(kAircraftLine, store_.aircraftName().c_str())
                                           : std::wstring(stringText(kNoAircraftLine));
  for (ViewKind kind : {ViewKind::Interior, ViewKind::Exterior, ViewKind::Static})
    v.lists[viewKindIndex(kind)] = listView(kind);
  v.saveLabel = operations_.saveButtonLabel().value_or(std::wstring());
  v.transferAllowed = store_.aircraftSavingAllowed() && store_.aircraftLoaded();
  v.airports = airportView(camera_.readStatus());
  return v;
}

ViewpointListView ViewportsPageSource::listView(ViewKind kind) const {
  ViewpointListView list;
  // operations_.rows yields indices into the store's list for this kind, so the view shows the
  // subset and order that the operations choose, not the store's own order.
  for (std::size_t index : operations_.rows(kind)) list.rows.push_back(store_.viewpoints(kind)[index].name);
  list.current = rowOrNone(operations_.selectedRow(kind));
  list.addable = operations_.hasRows(kind);
  // A text id of zero means the list has no empty-list text; any other id is looked up.
  if (const unsigned text = operations_.emptyListTextId(kind)) list.emptyText = stringText(text);
  return list;
}

AirportPanelView ViewportsPageSource::airportView(const camera::CameraStatus& status) const {
  AirportPanelView panel;
  const ViewpointSurroundings& around = operations_.surroundings();
  const std::vector<airports::NearbyAirport>& nearby = airports_.nearbyAirports();
  // A nonzero id means a status message replaces the list: the panel then carries only that text
  // formatted with the reading percent, and no airports or cameras.
  if (const unsigned text = airportStatusTextId(readingState_, nearby.empty(), around.flying, around.moduleActive)) {
    panel.statusText = formatString(text, readingPercent_);
    return panel;
  }
  const airports::AirportDatabase* database = airports_.database();
  // Without a database no airport rows are produced, but the cameras below are still listed.
  for (std::size_t i = 0; database && i < nearby.size(); ++i) {
    const airports::AirportRecord& airport = database->records()[nearby[i].index];
    panel.airports.push_back(
        formatString(kAirportRow, wideFromAnsi(airport.ident).c_str(), wideFromAnsi(airport.name).c_str()));
    // selectedAirport holds a database index, so it is matched against each nearby entry to find
    // its row; if the selected airport is not nearby, selectedAirport is not set here.
    if (airports_.selectedAirport() == nearby[i].index) panel.selectedAirport = static_cast<int>(i);
  }
  for (const AirportCamera& c : airports_.cameras()) panel.cameras.push_back(c.name);
  panel.currentCamera = rowOrNone(airports_.currentAirportCamera(status));
  return panel;
}

void ViewportsPageSource::viewpointAction(ViewpointAction action, ViewKind kind, std::size_t row) {
  switch (action) {
    case ViewpointAction::Add: return operations_.addViewpoint(kind);
    case ViewpointAction::Rename: return operations_.renameViewpoint(kind, row);
    case ViewpointAction::Delete: return operations_.deleteViewpoint(kind, row);
    case ViewpointAction::SetKey: return operations_.setViewpointKey(kind, row);
    case ViewpointAction::RemoveKey: return operations_.removeViewpointKey(kind, row);
    case ViewpointAction::EditCurves: return operations_.editTransition(kind, row);
    case ViewpointAction::GoTo: return operations_.goToViewpoint(kind, row);
  }
}

void ViewportsPageSource::selectAirport(std::size_t row) {
  const std::vector<airports::NearbyAirport>& nearby = airports_.nearbyAirports();
  // Rows past the nearby list are ignored; a valid row is turned back into its database index
  // before selecting.
  if (row < nearby.size()) airports_.selectAirport(nearby[row].index);
}

}  // namespace zelto::ui
