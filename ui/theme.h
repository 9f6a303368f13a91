// Zelto's look in one place: palette, type roles and spacing (design units, scaled by Scale).
// Every control draws with these names only, so a change here restyles the whole interface.
#pragma once

#include "ui/geometry.h"
#include "ui/scale.h"

namespace zelto::ui::theme {

// Palette (dark).
inline constexpr Color kBackground = rgb(0x1B1F24);
inline constexpr Color kCard = rgb(0x232930);
inline constexpr Color kRaised = rgb(0x2D343C);
inline constexpr Color kHover = rgb(0x36404A);
inline constexpr Color kPressed = rgb(0x3D4A57);
inline constexpr Color kOutline = rgb(0x3A434D);
inline constexpr Color kRaisedEdge = rgb(0x15191D);  // the 1-unit darker edge under raised controls
inline constexpr Color kText = rgb(0xE6EAEE);
inline constexpr Color kSecondaryText = rgb(0xA3ADB8);
inline constexpr Color kDisabledText = rgb(0x68727D);
inline constexpr Color kAccent = rgb(0x4DA3FF);
inline constexpr Color kAccentHover = rgb(0x6BB4FF);
inline constexpr Color kOnAccent = rgb(0x0E1A26);
inline constexpr Color kSuccess = rgb(0x4CC38A);
inline constexpr Color kWarning = rgb(0xF2B84B);
inline constexpr Color kError = rgb(0xF06A6A);
inline constexpr Color kScrim = withAlpha(rgb(0x0B0D10), 170);  // behind a modal dialog
// A text field is a raised control: the native edit inside it paints the same surface and text.
inline constexpr Color kInputText = kText;
inline constexpr Color kInputBackground = kRaised;

// Type roles.
inline constexpr FontId kBodyFont = FontId::Body;
inline constexpr FontId kControlFont = FontId::Control;
inline constexpr FontId kSecondaryFont = FontId::Secondary;
inline constexpr FontId kTableFont = FontId::Table;
inline constexpr FontId kHeadingFont = FontId::Section;
inline constexpr FontId kTitleFont = FontId::Title;

// Spacing and shape, in design units on a 10-unit grid.
inline constexpr int kGrid = 10;
inline constexpr int kMargin = 40;
inline constexpr int kGroupGap = 40;
inline constexpr int kRowGap = 20;
inline constexpr int kControlPadding = 20;
inline constexpr int kRowHeight = 90;
inline constexpr int kButtonHeight = 90;
inline constexpr int kSegmentHeight = 80;
inline constexpr int kCorner = 12;
inline constexpr int kPillCorner = 40;
inline constexpr int kOutlineWidth = 2;
inline constexpr int kFocusRing = 4;
inline constexpr int kFocusGap = 4;  // between a control and its focus ring
inline constexpr int kScrollBarWidth = 12;
inline constexpr int kCheckBoxSize = 44;
inline constexpr int kSwitchWidth = 96;
inline constexpr int kSwitchHeight = 52;
inline constexpr int kSliderTrack = 8;
inline constexpr int kSliderKnob = 36;
inline constexpr int kIconSize = 48;
inline constexpr int kDialogWidth = 1000;
inline constexpr int kDialogMinHeight = 460;

}  // namespace zelto::ui::theme
