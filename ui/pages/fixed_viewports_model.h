// A viewpoints page model that shows one fixed view and ignores every action: for previews and
// measurements of the page.
#pragma once

#include <utility>

#include "ui/pages/viewpoints_page.h"

namespace zelto::ui {

class FixedViewportsModel final : public ViewportsModel {
 public:
  explicit FixedViewportsModel(ViewportsView view) : view_(std::move(view)) {}
  ViewportsView view() const override { return view_; }
  void viewpointAction(ViewpointAction, ViewKind, std::size_t) override {}
  void saveCurrentPose() override {}
  void exportViewpoints() override {}
  void importViewpoints() override {}
  void selectAirport(std::size_t) override {}
  void goToAirportCamera(std::size_t) override {}

 private:
  ViewportsView view_;
};

}  // namespace zelto::ui
