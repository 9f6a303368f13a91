/*
 * Holds scrolling containers and row lists. ScrollArea scrolls its child widgets by moving their
 * bounds, then paints a thumb over them. RowList draws a card with an optional header, the visible
 * rows, selection and hover fills and a scroll thumb. It tracks selected_, hoveredRow_ and
 * scrollTop_, and leaves the row count, row painting and header to ItemList and TableView. User
 * input changes the selection through choose(), which tells the listener; setSelected() does not
 * tell it. Setters that replace the data call rowsChanged() so that selection, hover and scroll
 * fit the new row count.
 */
#include "ui/lists.h"

#include <algorithm>

#include "ui/draw.h"
#include "ui/keys.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

// The wheel delta of one notch; each notch scrolls three rows.
constexpr int kWheelNotch = 120;
constexpr int kRowsPerNotch = 3;

// Draws no thumb unless the content is taller than the area.
void paintScrollThumb(Painter& painter, const Scale& s, const Rect& area, int content, int offset) {
  if (content <= area.height) return;
  const int width = std::max(3, s.px(theme::kScrollBarWidth));
  // The thumb length is proportional to the visible share, but at least twice its width. An area
  // of 400 over content of 1600 gives 100.
  const int thumb = std::max(width * 2, area.height * area.height / content);
  // The product is computed in long long to avoid overflow. Offset 0 puts the thumb at the top and
  // the largest offset at the bottom; for example, with area 400, thumb 100 and content 1600,
  // offset 600 gives area.y + 300 * 600 / 1200 = area.y + 150.
  const int y = area.y + static_cast<int>(static_cast<long long>(area.height - thumb) * offset /
                                          std::max(1, content - area.height));
  painter.fillRoundRect({area.right() - width - s.px(4), y, width, thumb}, width / 2, theme::kOutline);
}

}  // namespace

int wheelScrollPixels(const Scale& scale, int delta) {
  // A positive delta, the wheel turned away from the user, gives negative pixels and scrolls up.
  // One notch of 120 with 60-pixel rows gives -180.
  return -delta * kRowsPerNotch * scale.px(theme::kRowHeight) / kWheelNotch;
}

void ScrollArea::paint(Painter& painter) {
  // Clips to the area's bounds because scrolled children can lie partly outside it.
  painter.pushClip(bounds());
  Panel::paint(painter);
  paintScrollThumb(painter, scale(), bounds(), contentHeight_, offset_);
  painter.popClip();
}

void ScrollArea::paintSelf(Painter& painter) { painter.fillRect(bounds(), theme::kCard); }

bool ScrollArea::wheel(int delta, Point) { return scrollTo(offset_ + wheelScrollPixels(scale(), delta)); }

void ScrollArea::setContentHeight(int pixels) {
  contentHeight_ = pixels;
  // Re-clamps the current offset, which pulls it back when the content has shrunk.
  scrollTo(offset_);
}

int ScrollArea::maxOffset() const { return std::max(0, contentHeight_ - bounds().height); }

bool ScrollArea::scrollTo(int pixels) {
  // Clamping keeps the offset between 0 and maxOffset().
  const int target = std::clamp(pixels, 0, maxOffset());
  if (target == offset_) return false;
  // The shift is the old offset minus the new one. Scrolling down by 50 moves every child up by
  // 50, so children's bounds always include the current scroll.
  const int shift = offset_ - target;
  for (const auto& child : children()) {
    Rect r = child->bounds();
    child->setBounds(r.offset(0, shift));
  }
  offset_ = target;
  invalidate();
  return true;
}

RowList::RowList(WidgetListener* listener) : listener_(listener) {}

// Row rectangles include the scroll, so a row above the view has a y above the area.
Rect RowList::rowRect(int row) const {
  const Rect area = rowsArea();
  return {area.x, area.y + row * rowHeight() - scrollTop_, area.width, rowHeight()};
}

int RowList::rowHeight() const { return scale().px(theme::kRowHeight); }

Rect RowList::rowsArea() const {
  const int header = headerHeight();
  return {bounds().x, bounds().y + header, bounds().width, bounds().height - header};
}

int RowList::maxScroll() const { return std::max(0, rowCount() * rowHeight() - rowsArea().height); }

// std::max(1, ...) avoids dividing by zero when the scaled row height is 0; rowAt uses the same
// guard.
int RowList::firstVisibleRow() const { return scrollTop_ / std::max(1, rowHeight()); }

int RowList::rowAt(Point point) const {
  const Rect area = rowsArea();
  if (!area.contains(point)) return -1;
  const int row = (point.y - area.y + scrollTop_) / std::max(1, rowHeight());
  // Gives -1 outside the rows area and in the empty space below the last row.
  return row < rowCount() ? row : -1;
}

void RowList::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  const bool enabled = enabledInTree();
  const int corner = s.px(theme::kCorner);
  painter.fillRoundRect(bounds(), corner, theme::kCard);
  // The focused look shows as an accent-coloured frame.
  painter.strokeRoundRect(bounds(), corner, std::max(1, s.px(2)), look.focused ? theme::kAccent : theme::kOutline);
  // Header and rows are clipped one pixel inside the frame.
  painter.pushClip(bounds().inset(1, 1));
  if (headerHeight() > 0) paintHeader(painter, {bounds().x, bounds().y, bounds().width, headerHeight()});
  const Rect area = rowsArea();
  painter.pushClip(area);
  const int height = rowHeight();
  if (rowCount() == 0) {  // a sentence or two, wrapped, from a third of the way down
    const int pad = s.px(theme::kControlPadding);
    const Rect text{area.x + pad, area.y + area.height / 3, area.width - 2 * pad, area.height - area.height / 3};
    painter.drawText(text, emptyText_, {theme::kSecondaryFont, theme::kSecondaryText, TextAlign::Center, true});
  }
  // Starts at the first row the scroll reaches and stops at the first row below the area.
  for (int row = firstVisibleRow(); row < rowCount(); ++row) {
    const Rect r{area.x, area.y + row * height - scrollTop_, area.width, height};
    if (r.y >= area.bottom()) break;
    // The selection is filled even when disabled; hover is filled only when enabled.
    if (row == selected_) painter.fillRect(r, theme::kPressed);
    else if (row == hoveredRow_ && enabled) painter.fillRect(r, theme::kHover);
    // The selected row also gets an accent bar on its left edge, at least 2 pixels wide.
    if (row == selected_) painter.fillRect({r.x, r.y, std::max(2, s.px(6)), r.height}, theme::kAccent);
    paintRow(painter, row, r.inset(s.px(theme::kControlPadding), 0), textColor(enabled));
  }
  paintScrollThumb(painter, s, area, rowCount() * height, scrollTop_);
  painter.popClip();
  painter.popClip();
}

void RowList::mouseDown(Point point, MouseButton, bool doubleClick) {
  const int row = rowAt(point);
  if (row < 0) return;
  // Selects the row before any activation, so the listener sees it selected when the row is
  // activated.
  choose(row);
  if (doubleClick && listener_) listener_->rowActivated(*this, row);
}

void RowList::mouseMove(Point point) {
  const int row = rowAt(point);
  // Repaints only when the hovered row changes.
  if (row == hoveredRow_) return;
  hoveredRow_ = row;
  invalidate();
}

void RowList::mouseLeave() {
  hoveredRow_ = -1;
  invalidate();
}

bool RowList::wheel(int delta, Point) { return scrollBy(wheelScrollPixels(scale(), delta)); }

bool RowList::scrollBy(int pixels) {
  const int target = std::clamp(scrollTop_ + pixels, 0, maxScroll());
  if (target == scrollTop_) return false;
  scrollTop_ = target;
  invalidate();
  return true;
}

bool RowList::keyDown(int virtualKey) {
  // One page is the number of whole rows that fit, at least 1.
  const int page = std::max(1, rowsArea().height / std::max(1, rowHeight()));
  const int last = rowCount() - 1;
  // An empty list ignores every key and leaves it unhandled.
  if (last < 0) return false;
  switch (virtualKey) {
    // With no selection (-1), Up and Down both choose row 0. PageDown with a page of 5 chooses row
    // 4.
    case keys::kUp: choose(std::max(0, selected_ - 1)); return true;
    case keys::kDown: choose(std::min(last, selected_ + 1)); return true;
    case keys::kPageUp: choose(std::max(0, selected_ - page)); return true;
    case keys::kPageDown: choose(std::min(last, selected_ + page)); return true;
    case keys::kHome: choose(0); return true;
    case keys::kEnd: choose(last); return true;
    case keys::kReturn:
      if (selected_ >= 0 && listener_) listener_->rowActivated(*this, selected_);
      // Return is consumed only when a row is selected.
      return selected_ >= 0;
    default: return false;
  }
}

void RowList::setSelected(int row) {
  // A row out of range clears the selection.
  selected_ = row >= 0 && row < rowCount() ? row : -1;
  // Scrolls just enough to show the selection. With 60-pixel rows and a 300-pixel area, selecting
  // row 7 (top 420) from scrollTop_ 0 sets scrollTop_ to 480 - 300 = 180.
  if (selected_ >= 0 && rowsArea().height > 0) {
    const int top = selected_ * rowHeight();
    const int visible = rowsArea().height;
    if (top < scrollTop_) scrollTop_ = top;
    else if (top + rowHeight() > scrollTop_ + visible) scrollTop_ = std::min(maxScroll(), top + rowHeight() - visible);
  }
  invalidate();
}

void RowList::choose(int row) {
  // choose() tells the listener only when the selection actually changes.
  if (row == selected_) return;
  setSelected(row);
  if (listener_) listener_->valueChanged(*this);
}

void RowList::setEmptyText(std::wstring text) {
  if (text == emptyText_) return;
  emptyText_ = std::move(text);
  invalidate();
}

// Re-clamps the scroll, because a taller area lowers maxScroll().
void RowList::boundsChanged() { scrollTop_ = std::clamp(scrollTop_, 0, maxScroll()); }

void RowList::rowsChanged() {
  // Drops a selection or hover that now points past the last row, and re-clamps the scroll.
  if (selected_ >= rowCount()) selected_ = -1;
  scrollTop_ = std::clamp(scrollTop_, 0, maxScroll());
  if (hoveredRow_ >= rowCount()) hoveredRow_ = -1;
  invalidate();
}

void ItemList::setItems(std::vector<std::wstring> items) {
  items_ = std::move(items);
  rowsChanged();
}

void ItemList::paintRow(Painter& painter, int row, const Rect& rect, Color text) {
  painter.drawText(rect, items_[row], {theme::kBodyFont, text, TextAlign::Left});
}

TableView::TableView(std::vector<TableColumn> columns, WidgetListener* listener)
    : RowList(listener), columns_(std::move(columns)) {}

void TableView::setRows(std::vector<std::vector<std::wstring>> rows) {
  rows_ = std::move(rows);
  rowsChanged();
}

// The header is 70 design units high; the base list has none.
int TableView::headerHeight() const { return scale().px(70); }

Rect TableView::columnRect(int column, const Rect& row) const {
  // Column edges come from running sums of the percentages, so the right edge of one column is
  // exactly the left edge of the next. On a width of 700 with 40/30/30, column 1 spans 280 to 490.
  int before = 0;
  for (int i = 0; i < column; ++i) before += columns_[i].percent;
  const int left = row.x + row.width * before / 100;
  const int right = row.x + row.width * (before + columns_[column].percent) / 100;
  return {left, row.y, right - left, row.height};
}

void TableView::paintHeader(Painter& painter, const Rect& rect) {
  const Scale s = scale();
  painter.fillRect(rect, theme::kRaised);
  // A rule at least one pixel thick along the header's bottom edge.
  painter.fillRect({rect.x, rect.bottom() - std::max(1, s.px(2)), rect.width, std::max(1, s.px(2))}, theme::kOutline);
  const Rect inner = rect.inset(s.px(theme::kControlPadding), 0);
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c)
    painter.drawText(columnRect(c, inner), columns_[c].title, {FontId::SecondaryBold, theme::kSecondaryText});
}

void TableView::paintRow(Painter& painter, int row, const Rect& rect, Color text) {
  const std::vector<std::wstring>& cells = rows_[row];
  const int gap = scale().px(theme::kControlPadding) / 2;
  // Extra cells beyond the columns are ignored, and a short row leaves its last columns blank.
  for (int c = 0; c < static_cast<int>(columns_.size()) && c < static_cast<int>(cells.size()); ++c) {
    Rect cell = columnRect(c, rect);
    // Leaves half a padding between cells, so text clipped with an ellipsis does not run into the
    // next column.
    cell.width -= gap;
    // The first column uses the row's text colour; the other columns use the secondary colour.
    painter.drawText(cell, cells[c], {theme::kTableFont, c == 0 ? text : theme::kSecondaryText});
  }
}

}  // namespace zelto::ui
