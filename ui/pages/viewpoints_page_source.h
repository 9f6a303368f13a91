// The viewpoints page's model in the program: what the page shows, read from the viewpoint store,
// its operations, the camera's status and the airport cameras; and the page's clicks carried
// out by the operations.
#pragma once

#include "airports/airport_reading.h"
#include "ui/pages/viewpoints_page.h"
#include "viewpoints/airport_viewpoints.h"
#include "viewpoints/viewpoint_operations.h"

namespace zelto::ui {

class ViewportsPageSource final : public ViewportsModel {
 public:
  ViewportsPageSource(ViewpointStore& store, ViewpointOperations& operations, AirportViewpoints& airports,
                      ViewpointCamera& camera)
      : store_(store), operations_(operations), airports_(airports), camera_(camera) {}

  // The airport reading's state and progress, each status tick.
  void setAirportReading(airports::AirportState state, int percent) {
    readingState_ = state;
    readingPercent_ = percent;
  }

  ViewportsView view() const override;
  void viewpointAction(ViewpointAction action, ViewKind kind, std::size_t row) override;
  void saveCurrentPose() override { operations_.saveCurrentPose(); }
  void exportViewpoints() override { operations_.exportViewpoints(); }
  void importViewpoints() override { operations_.importViewpoints(); }
  void selectAirport(std::size_t row) override;
  void goToAirportCamera(std::size_t row) override { airports_.goToAirportCamera(row); }

 private:
  ViewpointListView listView(ViewKind kind) const;
  AirportPanelView airportView(const camera::CameraStatus& status) const;

  ViewpointStore& store_;
  ViewpointOperations& operations_;
  AirportViewpoints& airports_;
  ViewpointCamera& camera_;
  airports::AirportState readingState_ = airports::AirportState::NotStarted;
  int readingPercent_ = 0;
};

}  // namespace zelto::ui
