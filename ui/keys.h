// Virtual-key codes the controls understand. The numbers are the platform's own, so the window
// hands its key messages through unchanged.
#pragma once

namespace zelto::ui::keys {

inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPageUp = 0x21;
inline constexpr int kPageDown = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kApps = 0x5D;  // the context-menu key
inline constexpr int kN = 'N';
inline constexpr int kY = 'Y';

}  // namespace zelto::ui::keys
