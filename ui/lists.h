// Scrolling content: ScrollArea (a panel taller than its view), ItemList and TableView (rows
// with a selection; the table has column headers).
#pragma once

#include <string>
#include <vector>

#include "ui/widget.h"
#include "ui/widget_listener.h"

namespace zelto::ui {

// Pixels one wheel notch scrolls: three rows.
int wheelScrollPixels(const Scale& scale, int delta);

// A panel whose children are laid out over a content height; the wheel moves them. A wheel at
// either end is left to the ancestors.
class ScrollArea : public Panel {
 public:
  void paint(Painter& painter) override;
  bool wheel(int delta, Point point) override;
  void setContentHeight(int pixels);
  int contentHeight() const { return contentHeight_; }
  int offset() const { return offset_; }
  // Scrolls to `pixels` from the top (clamped); true when it moved.
  bool scrollTo(int pixels);

 protected:
  void paintSelf(Painter& painter) override;

 private:
  int maxOffset() const;
  int contentHeight_ = 0;
  int offset_ = 0;
};

// Rows of equal height under an optional header, with one selected row.
class RowList : public Widget {
 public:
  explicit RowList(WidgetListener* listener);
  void paint(Painter& painter) override;
  void mouseDown(Point point, MouseButton button, bool doubleClick) override;
  void mouseMove(Point point) override;
  void mouseLeave() override;
  bool wheel(int delta, Point point) override;
  bool keyDown(int virtualKey) override;
  bool canTakeFocus() const override { return true; }

  virtual int rowCount() const = 0;
  int selected() const { return selected_; }
  void setSelected(int row);  // -1 for none; scrolls it into view
  int firstVisibleRow() const;
  int rowAt(Point point) const;  // -1 when none
  // Where a row stands now, as scrolled (outside the list when scrolled away).
  Rect rowRect(int row) const;
  void setEmptyText(std::wstring text);
  int rowHeight() const;
  int scrollTop() const { return scrollTop_; }

 protected:
  virtual int headerHeight() const { return 0; }
  virtual void paintHeader(Painter&, const Rect&) {}
  virtual void paintRow(Painter& painter, int row, const Rect& rect, Color text) = 0;
  Rect rowsArea() const;
  void rowsChanged();
  void boundsChanged() override;

 private:
  void choose(int row);
  bool scrollBy(int pixels);
  void paintScrollBar(Painter& painter, const Rect& area);
  int maxScroll() const;

  WidgetListener* listener_;
  std::wstring emptyText_;
  int selected_ = -1;
  int hoveredRow_ = -1;
  int scrollTop_ = 0;
};

class ItemList : public RowList {
 public:
  explicit ItemList(WidgetListener* listener = nullptr) : RowList(listener) {}
  int rowCount() const override { return static_cast<int>(items_.size()); }
  void setItems(std::vector<std::wstring> items);
  const std::vector<std::wstring>& items() const { return items_; }

 protected:
  void paintRow(Painter& painter, int row, const Rect& rect, Color text) override;

 private:
  std::vector<std::wstring> items_;
};

struct TableColumn {
  std::wstring title;
  int percent;  // of the table's width
};

class TableView : public RowList {
 public:
  TableView(std::vector<TableColumn> columns, WidgetListener* listener = nullptr);
  int rowCount() const override { return static_cast<int>(rows_.size()); }
  void setRows(std::vector<std::vector<std::wstring>> rows);
  // The column's left edge and width in pixels.
  Rect columnRect(int column, const Rect& row) const;

 protected:
  int headerHeight() const override;
  void paintHeader(Painter& painter, const Rect& rect) override;
  void paintRow(Painter& painter, int row, const Rect& rect, Color text) override;

 private:
  std::vector<TableColumn> columns_;
  std::vector<std::vector<std::wstring>> rows_;
};

}  // namespace zelto::ui
