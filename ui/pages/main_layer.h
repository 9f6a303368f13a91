// What the main window shows: the page selector along the top with the current page's title,
// one page at a time below it on the page design area, and the status line along the bottom.
// Only the pages handed to it appear in the selector, always in the same order.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ui/buttons.h"
#include "ui/slider.h"
#include "ui/widget.h"

namespace zelto::ui {

enum class PageId { Viewpoints, Camera, Effects, Settings, KeyBindings };
inline constexpr int kPageIdCount = 5;

// The main window's client area in design units: the selector band, the page area and the
// status line.
inline constexpr int kSelectorBandHeight = 120;
inline constexpr int kStatusLineHeight = 70;
inline constexpr Size kMainWindowDesignSize{2000, kSelectorBandHeight + 1770 + kStatusLineHeight};

// Told when the user chose another page.
class PageSelectionListener {
 public:
  virtual void pageShown(PageId page) = 0;

 protected:
  ~PageSelectionListener() = default;
};

class MainLayer : public Layer, private WidgetListener {
 public:
  MainLayer();

  // Puts `page` in its place among the pages; the first page added is shown.
  Panel& addPage(PageId id, std::unique_ptr<Panel> page);
  Panel* page(PageId id) const { return pages_[index(id)]; }
  // Shows a page that has been added; others are ignored.
  void showPage(PageId id);
  std::optional<PageId> currentPage() const { return current_; }
  void setSelectionListener(PageSelectionListener* listener) { listener_ = listener; }

  // True when the text changed (and the line is repainted).
  bool setStatusText(const std::wstring& text);
  const std::wstring& statusText() const { return status_->text(); }
  // The selector (absent until a page is added).
  SegmentedControl* selector() const { return selector_; }

  // The selector's segment of a page added, or -1.
  int segmentOf(PageId id) const;
  // Pages in design units of the window.
  static Rect pageDesignRect();

 protected:
  void paintSelf(Painter& painter) override;
  void boundsChanged() override;

 private:
  static std::size_t index(PageId id) { return static_cast<std::size_t>(id); }
  void valueChanged(Widget& widget) override;
  void rebuildSelector();

  std::array<Panel*, kPageIdCount> pages_{};  // owned by pageHolder_
  Panel* pageHolder_ = nullptr;
  std::optional<PageId> current_;
  Label* title_ = nullptr;
  Panel* selectorHolder_ = nullptr;
  SegmentedControl* selector_ = nullptr;
  Label* status_ = nullptr;
  PageSelectionListener* listener_ = nullptr;
};

// The name of a page in the selector and its title.
std::wstring pageName(PageId id);

}  // namespace zelto::ui
