/*
 * Implements the popup menu's card, the modal layer that places and runs it, and the dropdown
 * button that opens it. Dropdown::activate builds a PopupMenu anchored at its own bounds, runs it
 * modally through the host and applies the returned index. The MenuList ends its parent Layer with
 * the clicked index, while the PopupMenu's keys and outside clicks end it with the highlighted
 * index or -1. All sizes are design units converted through the widget's scale.
 */
#include "ui/popup.h"

#include <algorithm>

#include "ui/draw.h"
#include "ui/keys.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr int kItemHeight = 80;
constexpr int kMenuPadding = 10;

}  // namespace

MenuList::MenuList(std::vector<std::wstring> items, int highlighted)
    : items_(std::move(items)), highlighted_(highlighted) {}

// Example at scale 1: three items give 3 * 80 + 2 * 10 = 260 pixels.
int MenuList::heightFor(const Scale& scale, int count) {
  return count * scale.px(kItemHeight) + 2 * scale.px(kMenuPadding);
}

int MenuList::itemAt(Point point) const {
  const Scale s = scale();
  const int top = bounds().y + s.px(kMenuPadding);
  // Points outside the card or in its top padding hit nothing; the bottom padding is caught by the
  // count check below.
  if (!bounds().contains(point) || point.y < top) return -1;
  // The max keeps the division defined when scaling rounds the item height down to 0.
  const int index = (point.y - top) / std::max(1, s.px(kItemHeight));
  return index < count() ? index : -1;
}

void MenuList::paint(Painter& painter) {
  const Scale s = scale();
  // A translucent black copy of the card, offset 4 design units down, is drawn first as its
  // shadow.
  painter.fillRoundRect(bounds().offset(0, s.px(4)), s.px(theme::kCorner), withAlpha(rgb(0x000000), 90));
  painter.fillRoundRect(bounds(), s.px(theme::kCorner), theme::kRaised);
  painter.strokeRoundRect(bounds(), s.px(theme::kCorner), std::max(1, s.px(2)), theme::kOutline);
  const int height = s.px(kItemHeight);
  const int pad = s.px(kMenuPadding);
  for (int i = 0; i < count(); ++i) {
    const Rect item{bounds().x + pad, bounds().y + pad + i * height, bounds().width - 2 * pad, height};
    if (i == highlighted_) painter.fillRoundRect(item, s.px(8), theme::kPressed);
    painter.drawText(item.inset(s.px(theme::kControlPadding), 0), items_[i],
                     {theme::kControlFont, theme::kText, TextAlign::Left});
  }
}

void MenuList::mouseMove(Point point) { setHighlighted(itemAt(point)); }

void MenuList::mouseUp(Point point, MouseButton) {
  chosen_ = itemAt(point);
  if (chosen_ < 0) return;
  // Only a MenuList whose parent is a Layer ends a modal run; otherwise the chosen index is just
  // stored.
  if (auto* layer = dynamic_cast<Layer*>(parent())) layer->end(chosen_);
}

void MenuList::mouseLeave() {}

void MenuList::setHighlighted(int index) {
  // -1 is accepted to clear the highlight; repeats and other out-of-range indices are ignored and
  // request no repaint.
  if (index == highlighted_ || index < -1 || index >= count()) return;
  highlighted_ = index;
  invalidate();
}

PopupMenu::PopupMenu(std::vector<std::wstring> items, const Rect& anchor, int highlighted) : anchor_(anchor) {
  list_ = &add<MenuList>(std::move(items), highlighted);
}

void PopupMenu::boundsChanged() {
  const Scale s = scale();
  const int height = MenuList::heightFor(s, list_->count());
  const int gap = s.px(8);
  int y = anchor_.bottom() + gap;
  // The card flips above the anchor only when it overflows the bottom and fits above; otherwise it
  // stays below even if it overflows.
  if (y + height > bounds().bottom() && anchor_.y - gap - height >= bounds().y) y = anchor_.y - gap - height;
  const int width = std::max(anchor_.width, s.px(300));
  // Keeps the card's left edge inside the layer; when the card is wider than the layer, the max
  // pins it to the left edge and keeps clamp's bounds ordered.
  const int x = std::clamp(anchor_.x, bounds().x, std::max(bounds().x, bounds().right() - width));
  list_->setBounds({x, y, width, height});
}

int PopupMenu::run(WidgetHost& host) {
  const int result = host.runModal(*this);
  // Any result outside the item range, such as -1 from Escape or an outside click, is reported as
  // -1.
  return result >= 0 && result < list_->count() ? result : -1;
}

bool PopupMenu::keyDown(int virtualKey) {
  const int highlighted = list_->highlighted();
  switch (virtualKey) {
    case keys::kEscape: end(-1); return true;
    // With no highlight (-1), Up goes to 0, and Down also goes to 0 because -1 + 1 = 0.
    case keys::kUp: list_->setHighlighted(std::max(0, highlighted - 1)); return true;
    case keys::kDown: list_->setHighlighted(std::min(list_->count() - 1, highlighted + 1)); return true;
    // Ending with -1 when nothing is highlighted makes run report a dismissal.
    case keys::kReturn: case keys::kSpace: end(highlighted); return true;
    default: return false;
  }
}

Dropdown::Dropdown(std::vector<std::wstring> items, WidgetListener* listener)
    : Pressable(listener), items_(std::move(items)) {}

void Dropdown::paint(Painter& painter) {
  const Scale s = scale();
  const Look look = this->look();
  const bool enabled = enabledInTree();
  drawRaised(painter, s, bounds(), theme::kCorner, look, enabled);
  const int pad = s.px(theme::kControlPadding);
  const int icon = s.px(36);
  const Rect chevron{bounds().right() - pad - icon, bounds().y + (bounds().height - icon) / 2, icon, icon};
  Rect text = bounds().inset(pad, 0);
  // Leaves room for the chevron on the right: the text loses the icon's width plus one more
  // padding.
  text.width -= icon + pad;
  if (selected_ >= 0 && selected_ < static_cast<int>(items_.size()))
    painter.drawText(text, items_[selected_], {theme::kControlFont, textColor(enabled), TextAlign::Left});
  painter.drawImage(ImageId::ChevronDown, chevron, enabled ? theme::kSecondaryText : theme::kDisabledText);
  drawFocusRing(painter, s, bounds(), theme::kCorner, look);
}

void Dropdown::activate() {
  if (!host()) return;
  PopupMenu menu(items_, bounds(), selected_);
  const int chosen = menu.run(*host());
  // A dismissed menu (-1) leaves the selection unchanged and the listener unnotified.
  if (chosen >= 0) choose(chosen);
}

bool Dropdown::keyDown(int virtualKey) {
  // With an empty item list, Down computes -1, which setSelected rejects.
  if (virtualKey == keys::kUp) choose(std::max(0, selected_ - 1));
  else if (virtualKey == keys::kDown) choose(std::min(static_cast<int>(items_.size()) - 1, selected_ + 1));
  else return Pressable::keyDown(virtualKey);
  return true;
}

void Dropdown::setSelected(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size()) || index == selected_) return;
  selected_ = index;
  invalidate();
}

void Dropdown::choose(int index) {
  // An unchanged index returns before setSelected and the listener.
  if (index == selected_) return;
  setSelected(index);
  if (listener()) listener()->valueChanged(*this);
}

}  // namespace zelto::ui
