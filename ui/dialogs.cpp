/*
 * Builds modal dialogs as layers. ModalDialog makes one TextButton per choice and listens to the
 * buttons itself. It lays out a centred card with the title at the top and the buttons at the
 * bottom right, and ends the modal run with the chosen result's number. Subclasses size the card
 * through designHeight and fill the area between title and buttons through layoutContent and
 * paintContent. MessageDialog takes its buttons and its Escape answer from the kind, and estimates
 * its height from the text's length.
 */
#include "ui/dialogs.h"

#include <algorithm>

#include "resources/strings.h"
#include "ui/draw.h"
#include "ui/keys.h"
#include "ui/theme.h"

namespace zelto::ui {
namespace {

constexpr int kTitleHeight = 100;
constexpr int kButtonWidth = 220;
constexpr int kIconBox = 72;
constexpr int kTextLineHeight = 42;  // body text lines, for the card's height
constexpr int kAverageCharUnits = 15;  // of body text, for the card's height

struct KindLook {
  ImageId image;
  Color color;
};

KindLook kindLook(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return {ImageId::Warning, theme::kWarning};
    case MessageKind::Question: return {ImageId::Question, theme::kAccent};
    case MessageKind::Error: return {ImageId::Error, theme::kError};
    case MessageKind::Information: break;
  }
  // Information, and any value outside the listed cases, falls through to the information look.
  return {ImageId::Information, theme::kAccent};
}

std::vector<DialogButton> messageButtons(MessageKind kind) {
  // Yes comes first, so it is the primary button and the one Return picks.
  if (kind == MessageKind::Question)
    return {{dialogButtonText(DialogResult::Yes), DialogResult::Yes}, {dialogButtonText(DialogResult::No), DialogResult::No}};
  return {{dialogButtonText(DialogResult::Ok), DialogResult::Ok}};
}

}  // namespace

std::wstring dialogButtonText(DialogResult result) {
  switch (result) {
    case DialogResult::Ok: return std::wstring(stringText(4000));
    case DialogResult::Cancel: return std::wstring(stringText(4001));
    case DialogResult::Yes: return std::wstring(stringText(4002));
    case DialogResult::No: return std::wstring(stringText(4003));
    case DialogResult::None: break;
  }
  // None, or any unlisted result, gives empty text.
  return {};
}

ModalDialog::ModalDialog(std::wstring title, std::vector<DialogButton> buttons, DialogResult escapeResult)
    : title_(std::move(title)), choices_(std::move(buttons)), escapeResult_(escapeResult) {
  // buttons_ keeps the same order as choices_, so index i links a button to its result. The first
  // button is drawn as primary.
  for (std::size_t i = 0; i < choices_.size(); ++i)
    buttons_.push_back(&add<TextButton>(choices_[i].text, static_cast<WidgetListener*>(this), i == 0));
}

DialogResult ModalDialog::run(WidgetHost& host) {
  const int result = host.runModal(*this);
  // A run result of zero or below is answered with the escape result.
  return result > 0 ? static_cast<DialogResult>(result) : escapeResult_;
}

void ModalDialog::hostChanged() {
  Layer::hostChanged();
  // The first button gets focus only when this dialog is the host's top layer.
  if (host() && !buttons_.empty() && host()->topLayer() == this) host()->setFocus(buttons_.front());
}

int ModalDialog::designWidth() const { return theme::kDialogWidth; }

int ModalDialog::designHeight(int) const { return theme::kDialogMinHeight; }

void ModalDialog::boundsChanged() {
  const Scale s = scale();
  const int margin = s.px(theme::kMargin);
  const int width = std::min(s.px(designWidth()), bounds().width - 2 * margin);
  // The pixel width is converted back to design units, so the height fits the width actually used.
  // For example, at factor 2 a width of 1000 px gives 500 units. A zero factor falls back to the
  // design width.
  const int widthUnits = s.factor() > 0 ? static_cast<int>(width / s.factor()) : designWidth();
  const int height = std::min(s.px(designHeight(widthUnits)), bounds().height - 2 * margin);
  card_ = {bounds().x + (bounds().width - width) / 2, bounds().y + (bounds().height - height) / 2, width, height};
  const int buttonHeight = s.px(theme::kButtonHeight);
  const int gap = s.px(theme::kRowGap);
  const int count = std::max(1, static_cast<int>(buttons_.size()));
  // Buttons share the row when they don't fit. With a 600 px card, 40 px margins, a 20 px gap and
  // 2 buttons, each gets (600 - 80 - 20) / 2 = 250 px, capped at px(220).
  const int buttonWidth = std::min(s.px(kButtonWidth), (card_.width - 2 * margin - (count - 1) * gap) / count);
  const int buttonsY = card_.bottom() - margin - buttonHeight;
  int x = card_.right() - margin - buttonWidth;
  // The loop runs in reverse from the right edge, so the first button ends up leftmost.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it, x -= buttonWidth + gap)
    (*it)->setBounds({x, buttonsY, buttonWidth, buttonHeight});
  const int top = card_.y + margin + s.px(kTitleHeight);
  content_ = {card_.x + margin, top, card_.width - 2 * margin, buttonsY - gap - top};
  layoutContent(content_);
}

void ModalDialog::paintSelf(Painter& painter) {
  const Scale s = scale();
  painter.fillRect(bounds(), theme::kScrim);
  const int corner = s.px(theme::kCorner);
  // The shadow is black at alpha 110, drawn 4 units below the card.
  painter.fillRoundRect(card_.offset(0, s.px(4)), corner, withAlpha(rgb(0x000000), 110));
  painter.fillRoundRect(card_, corner, theme::kCard);
  painter.strokeRoundRect(card_, corner, std::max(1, s.px(2)), theme::kOutline);
  const int margin = s.px(theme::kMargin);
  painter.drawText({card_.x + margin, card_.y + margin, card_.width - 2 * margin, s.px(kTitleHeight) - s.px(20)},
                   title_, {theme::kHeadingFont, theme::kText, TextAlign::Left});
  paintContent(painter, content_);
}

void ModalDialog::clicked(Widget& widget) {
  // Buttons are matched by pointer, so clicks from other widgets are ignored.
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i] == &widget) end(static_cast<int>(choices_[i].result));
}

bool ModalDialog::keyDown(int virtualKey) {
  if (virtualKey == keys::kEscape) {
    end(static_cast<int>(escapeResult_));
    return true;
  }
  // Return picks the first choice whatever button has focus.
  if (virtualKey == keys::kReturn && !choices_.empty()) {
    end(static_cast<int>(choices_.front().result));
    return true;
  }
  if ((virtualKey == keys::kLeft || virtualKey == keys::kRight) && host() && buttons_.size() > 1) {
    auto it = std::find(buttons_.begin(), buttons_.end(), host()->focus());
    // Focus outside the buttons counts as index 0. The new index is clamped, not wrapped, so Left
    // on the first button stays there.
    int index = it == buttons_.end() ? 0 : static_cast<int>(it - buttons_.begin());
    index += virtualKey == keys::kRight ? 1 : -1;
    host()->setFocus(buttons_[std::clamp(index, 0, static_cast<int>(buttons_.size()) - 1)]);
    return true;
  }
  return false;
}

MessageDialog::MessageDialog(MessageKind kind, std::wstring text, std::wstring title)
    : ModalDialog(std::move(title), messageButtons(kind),
                  kind == MessageKind::Question ? DialogResult::No : DialogResult::Ok),
      kind_(kind),
      text_(std::move(text)) {}

int MessageDialog::designHeight(int designWidth) const {
  const int textWidth = designWidth - 2 * theme::kMargin - kIconBox - theme::kControlPadding;
  const int perLine = std::max(1, textWidth / kAverageCharUnits);
  // This is the character count divided by the characters per line, rounded down, plus one. With
  // 30 characters per line, 60 characters give 3 lines.
  const int lines = static_cast<int>(text_.size()) / perLine + 1;
  // The height never goes below the theme's minimum.
  return std::max(theme::kDialogMinHeight, 2 * theme::kMargin + kTitleHeight + lines * kTextLineHeight +
                                               theme::kRowGap + theme::kButtonHeight + theme::kGroupGap);
}

void MessageDialog::paintContent(Painter& painter, const Rect& rect) {
  const Scale s = scale();
  const KindLook look = kindLook(kind_);
  const int icon = s.px(kIconBox);
  const Rect badge{rect.x, rect.y, icon, icon};
  // The badge is the kind's colour at alpha 40, with the icon inset by a sixth of its size.
  painter.fillEllipse(badge, withAlpha(look.color, 40));
  painter.drawImage(look.image, badge.inset(icon / 6, icon / 6), look.color);
  const int gap = s.px(theme::kControlPadding);
  painter.drawText({badge.right() + gap, rect.y, rect.right() - badge.right() - gap, rect.height}, text_,
                   {theme::kBodyFont, theme::kText, TextAlign::Left, true});
}

bool MessageDialog::keyDown(int virtualKey) {
  // Y and N work only for a Question. Other kinds pass every key to the base.
  if (kind_ == MessageKind::Question && (virtualKey == keys::kY || virtualKey == keys::kN)) {
    end(static_cast<int>(virtualKey == keys::kY ? DialogResult::Yes : DialogResult::No));
    return true;
  }
  return ModalDialog::keyDown(virtualKey);
}

}  // namespace zelto::ui
