// The viewpoints page: the aircraft line, the interior, exterior and static viewpoint lists with
// their menus and + buttons, "Save '%s'", Export and Import (PresetPanel), and the airport
// cameras (AirportPanel). The page only shows and asks: what it shows comes from its model as one
// plain record, and every click goes back to the model as an operation.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/lists.h"
#include "ui/widget.h"
#include "viewpoints/viewpoint.h"

namespace zelto::ui {

// What a row's menu or a click asks for.
enum class ViewpointAction { Add, Rename, Delete, SetKey, RemoveKey, EditCurves, GoTo };

struct ViewpointListView {
  std::vector<std::wstring> rows;  // the viewpoints' names
  int current = -1;                // the row selected for this view kind, or -1
  std::wstring emptyText;          // shown while there are no rows
  bool addable = false;            // the kind takes new viewpoints now (its + button)
  friend bool operator==(const ViewpointListView&, const ViewpointListView&) = default;
};

struct AirportPanelView {
  std::wstring statusText;             // shown instead of the airports while not empty
  std::vector<std::wstring> airports;  // "ident  name", nearest first
  int selectedAirport = -1;
  std::vector<std::wstring> cameras;   // the selected airport's
  int currentCamera = -1;              // the camera the view looks through, or -1
  friend bool operator==(const AirportPanelView&, const AirportPanelView&) = default;
};

struct ViewportsView {
  std::wstring aircraftLine;
  ViewpointListView lists[kViewKindCount];  // by viewKindIndex
  std::wstring saveLabel;                   // empty: the Save button is hidden
  bool transferAllowed = false;             // Export and Import
  AirportPanelView airports;
  friend bool operator==(const ViewportsView&, const ViewportsView&) = default;
};

// What the page talks to: the viewpoint operations and the airport cameras behind it.
class ViewportsModel {
 public:
  virtual ViewportsView view() const = 0;
  // `row` is ignored by Add.
  virtual void viewpointAction(ViewpointAction action, ViewKind kind, std::size_t row) = 0;
  virtual void saveCurrentPose() = 0;
  virtual void exportViewpoints() = 0;
  virtual void importViewpoints() = 0;
  // Rows of the airport panel's two lists.
  virtual void selectAirport(std::size_t row) = 0;
  virtual void goToAirportCamera(std::size_t row) = 0;

 protected:
  ~ViewportsModel() = default;
};

// A list whose rows act on a click (even on the selected row) and open a menu on a right click
// or the menu key. `row` is -1 when the menu opened over no row.
class ActionList : public ItemList {
 public:
  struct Owner {
    virtual void rowClicked(ActionList& list, int row) = 0;
    virtual void menuRequested(ActionList&, int /*row*/, Point /*where*/) {}

   protected:
    ~Owner() = default;
  };
  explicit ActionList(Owner& owner) : owner_(owner) {}
  void mouseDown(Point point, MouseButton button, bool doubleClick) override;
  bool keyDown(int virtualKey) override;

 private:
  Owner& owner_;
};

// The three viewpoint lists of the aircraft and the static view, and the buttons that act on them.
class PresetPanel : public Panel, private WidgetListener, private ActionList::Owner {
 public:
  // `acted`: called after every operation the panel started, to show its outcome.
  PresetPanel(ViewportsModel& model, std::function<void()> acted);
  void show(const ViewportsView& view);

  Label& aircraftLine() { return *aircraftLine_; }
  ActionList& list(ViewKind kind) { return *lists_[viewKindIndex(kind)]; }
  ImageButton& addButton(ViewKind kind) { return *addButtons_[viewKindIndex(kind)]; }
  TextButton& saveButton() { return *save_; }
  TextButton& exportButton() { return *export_; }
  TextButton& importButton() { return *import_; }

 protected:
  void boundsChanged() override;

 private:
  void clicked(Widget& widget) override;
  void rowClicked(ActionList& list, int row) override;
  void menuRequested(ActionList& list, int row, Point where) override;
  ViewKind kindOf(const ActionList& list) const;
  void act(const std::function<void()>& operation);

  ViewportsModel& model_;
  std::function<void()> acted_;
  Label* aircraftLine_;
  Label* headings_[kViewKindCount];
  ActionList* lists_[kViewKindCount];
  ImageButton* addButtons_[kViewKindCount];
  TextButton* save_;
  TextButton* export_;
  TextButton* import_;
  int shownCurrent_[kViewKindCount] = {-1, -1, -1};
};

// The airports near the aircraft and the cameras of the selected one.
class AirportPanel : public Panel, private ActionList::Owner {
 public:
  AirportPanel(ViewportsModel& model, std::function<void()> acted);
  void show(const AirportPanelView& view);

  ActionList& airports() { return *airports_; }
  ActionList& cameras() { return *cameras_; }

 protected:
  void boundsChanged() override;

 private:
  void rowClicked(ActionList& list, int row) override;

  ViewportsModel& model_;
  std::function<void()> acted_;
  Label* heading_;
  ActionList* airports_;
  ActionList* cameras_;
  int shownAirport_ = -1;
  int shownCamera_ = -1;
};

class ViewportsPage : public Panel {
 public:
  explicit ViewportsPage(ViewportsModel& model);
  // Shows what the model holds now; after every status tick and every operation.
  void refresh();

  PresetPanel& presets() { return *presets_; }
  AirportPanel& airports() { return *airports_; }

 protected:
  void boundsChanged() override;

 private:
  ViewportsModel& model_;
  PresetPanel* presets_;
  AirportPanel* airports_;
};

}  // namespace zelto::ui
