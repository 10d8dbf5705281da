#pragma once

#include <xcb/xcb.h>

namespace qlx {

// A shortcut code as the settings store it: the Windows virtual-key code of
// the key in the low byte plus one bit per modifier.
inline constexpr int kShortcutKeyMask = 0x00FF;
inline constexpr int kShortcutShift = 0x2000;
inline constexpr int kShortcutCtrl = 0x4000;
inline constexpr int kShortcutAlt = 0x8000;

// The X keysym of the key a Windows virtual-key code names: letters, digits,
// F1-F24, the editing and cursor keys, the number pad and the punctuation
// keys (as on the US layout, where the virtual-key codes are named). 0 for
// modifier keys and for codes a hot key cannot use.
xcb_keysym_t KeySymOfVirtualKey(int AVirtualKey);

}  // namespace qlx
