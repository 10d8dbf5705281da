#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace qlx {

// A snapshot of the X server's core keyboard and modifier mappings: which
// keys carry a keysym, and which modifier bit a modifier key sets.
class TX11Keymap {
 public:
  explicit TX11Keymap(xcb_connection_t* AConnection);

  // The keys that produce AKeySym unshifted or shifted in the first group
  // (the layout's own keys; other groups belong to other layouts).
  std::vector<xcb_keycode_t> KeyCodesOf(xcb_keysym_t AKeySym) const;
  // The modifier bit (XCB_MOD_MASK_SHIFT ... XCB_MOD_MASK_5) one of whose
  // keys carries AKeySym; 0 when no modifier does.
  uint16_t ModifierMaskOf(xcb_keysym_t AKeySym) const;

 private:
  xcb_keycode_t FMinKeyCode = 0;
  int FKeySymsPerKeyCode = 0;
  std::vector<xcb_keysym_t> FKeySyms;  // FKeySymsPerKeyCode per key from FMinKeyCode
  int FKeyCodesPerModifier = 0;
  std::vector<xcb_keycode_t> FModifierKeys;  // FKeyCodesPerModifier per modifier bit
};

}  // namespace qlx
