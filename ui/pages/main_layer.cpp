/*
 * Lays out the main window's title, page selector, page area and status line from fixed design
 * rectangles, scaled and offset to the layer's bounds. Pages are stored by `PageId` in `pages_`
 * and owned by `pageHolder_`. The selector lists only the pages added so far, in `PageId` order,
 * so a segment index and a `PageId` differ when pages are missing; `segmentOf` and `valueChanged`
 * translate between the two. `showPage` makes exactly one added page visible and updates the title
 * and the selector.
 */
#include "ui/pages/main_layer.h"

#include <vector>

#include "resources/strings.h"
#include "ui/pages/page_area.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr unsigned kFirstPageNameText = 4230;
constexpr int kSegmentWidth = 260;
// Five segments of 260 give 1300 units.
constexpr int kSelectorMaxWidth = kPageIdCount * kSegmentWidth;
// Centres the page area horizontally: (2000 − 1970) / 2 = 15.
constexpr int kPageLeft = (kMainWindowDesignSize.width - kPageDesignSize.width) / 2;
// 120 + 1770 = 1890, just below the page area.
constexpr int kStatusTop = kSelectorBandHeight + kPageDesignSize.height;

Rect titleDesignRect() {
  // Takes the band's width left of the widest selector, minus three margins.
  return {theme::kMargin, 0, kMainWindowDesignSize.width - kSelectorMaxWidth - 3 * theme::kMargin, kSelectorBandHeight};
}
// Right-aligned, one equal segment per page.
Rect selectorDesignRect(int segments) {
  // With three pages the width is 780, ending one margin from the right edge; the selector is
  // centred vertically in the band.
  const int width = segments * kSegmentWidth;
  return {kMainWindowDesignSize.width - theme::kMargin - width, (kSelectorBandHeight - theme::kSegmentHeight) / 2,
          width, theme::kSegmentHeight};
}
Rect statusDesignRect() {
  return {theme::kMargin, kStatusTop, kMainWindowDesignSize.width - 2 * theme::kMargin, kStatusLineHeight};
}

}  // namespace

// Page names are consecutive string ids in `PageId` order, so KeyBindings reads
// `kFirstPageNameText + 4`.
std::wstring pageName(PageId id) { return std::wstring(stringText(kFirstPageNameText + static_cast<unsigned>(id))); }

Rect MainLayer::pageDesignRect() { return {kPageLeft, kSelectorBandHeight, kPageDesignSize.width, kPageDesignSize.height}; }

MainLayer::MainLayer() {
  title_ = &add<Label>(std::wstring(), TextStyle{theme::kTitleFont, theme::kText, TextAlign::Left});
  selectorHolder_ = &add<Panel>();
  pageHolder_ = &add<Panel>();
  status_ = &add<Label>(std::wstring(), TextStyle{theme::kSecondaryFont, theme::kSuccess, TextAlign::Left});
}

// The page is hidden before it is adopted and placed at once, because `boundsChanged` may not run
// again. The selector is then rebuilt to include it.
Panel& MainLayer::addPage(PageId id, std::unique_ptr<Panel> page) {
  Panel& added = *page;
  added.setVisible(false);
  pageHolder_->adopt(std::move(page));
  pages_[index(id)] = &added;
  added.setBounds(scale().px(pageDesignRect()).offset(bounds().x, bounds().y));
  rebuildSelector();
  if (!current_) showPage(id);
  return added;
}

void MainLayer::showPage(PageId id) {
  Panel* shown = pages_[index(id)];
  // Ids whose page has not been added are ignored.
  if (!shown) return;
  for (Panel* page : pages_)
    if (page) page->setVisible(page == shown);
  current_ = id;
  title_->setText(pageName(id));
  if (selector_) selector_->setSelected(segmentOf(id));
  invalidate();
}

bool MainLayer::setStatusText(const std::wstring& text) {
  // Returns false when the text is the same, so the caller can skip a repaint.
  if (text == status_->text()) return false;
  status_->setText(text);
  return true;
}

// The segment is the number of added pages before `id`. For example, with Viewpoints, Settings and
// KeyBindings added, KeyBindings is segment 2 and Camera gives -1.
int MainLayer::segmentOf(PageId id) const {
  int segment = 0;
  for (int i = 0; i < kPageIdCount; ++i) {
    if (!pages_[i]) continue;
    if (i == static_cast<int>(id)) return segment;
    ++segment;
  }
  return -1;
}

void MainLayer::rebuildSelector() {
  std::vector<std::wstring> names;
  for (int i = 0; i < kPageIdCount; ++i)
    if (pages_[i]) names.push_back(pageName(static_cast<PageId>(i)));
  // The control is replaced rather than updated because its list of names changes, then the
  // current page's segment is selected again.
  selectorHolder_->removeAll();
  selector_ = &selectorHolder_->add<SegmentedControl>(std::move(names), static_cast<WidgetListener*>(this));
  selector_->setBounds(scale().px(selectorDesignRect(selector_->count())).offset(bounds().x, bounds().y));
  selectorHolder_->setBounds(selector_->bounds());
  if (current_) selector_->setSelected(segmentOf(*current_));
}

void MainLayer::valueChanged(Widget& widget) {
  if (&widget != selector_) return;
  int segment = selector_->selected();
  for (int i = 0; i < kPageIdCount; ++i) {
    // The counter falls through the added pages until it reaches the chosen segment. With pages 0,
    // 3 and 4 added, segment 1 selects page 3. Only this user choice notifies the listener; direct
    // `showPage` calls do not.
    if (!pages_[i] || segment-- != 0) continue;
    const auto id = static_cast<PageId>(i);
    showPage(id);
    if (listener_) listener_->pageShown(id);
    return;
  }
}

void MainLayer::boundsChanged() {
  const Scale s = scale();
  const Point origin{bounds().x, bounds().y};
  const auto place = [&](Widget& widget, const Rect& design) { widget.setBounds(s.px(design).offset(origin.x, origin.y)); };
  place(*title_, titleDesignRect());
  // The holders cover only what they hold: a panel takes the clicks inside it that no child takes.
  if (selector_) {
    place(*selectorHolder_, selectorDesignRect(selector_->count()));
    place(*selector_, selectorDesignRect(selector_->count()));
  }
  place(*pageHolder_, pageDesignRect());
  for (Panel* page : pages_)
    if (page) place(*page, pageDesignRect());
  place(*status_, statusDesignRect());
}

void MainLayer::paintSelf(Painter& painter) {
  const Scale s = scale();
  painter.fillRect(bounds(), theme::kBackground);
  // A full-width outline line at the status line's top edge.
  const Rect divider = s.px(Rect{0, kStatusTop, kMainWindowDesignSize.width, theme::kOutlineWidth});
  painter.fillRect(divider.offset(bounds().x, bounds().y), theme::kOutline);
}

}  // namespace zelto::ui
