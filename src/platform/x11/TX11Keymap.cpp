/*
 * Copies the server's key and modifier tables once, in the constructor, and answers each lookup
 * from those copies without asking the server again. KeyCodesOf turns a keysym into keys, and
 * ModifierMaskOf builds on it by looking for one of those keys among the modifier rows. A mapping
 * change on the server shows only in a newly built object.
 */
#include "platform/x11/TX11Keymap.h"

#include "platform/x11/XcbReply.h"

#include <algorithm>

namespace qlx {

namespace {

// Unshifted and shifted keysyms of the first group.
constexpr int kFirstGroupColumns = 2;

}  // namespace

TX11Keymap::TX11Keymap(xcb_connection_t* AConnection) {
  const xcb_setup_t* setup = xcb_get_setup(AConnection);
  FMinKeyCode = setup->min_keycode;
  const auto keyCount = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  const xcb_get_keyboard_mapping_cookie_t keysCookie =
      xcb_get_keyboard_mapping(AConnection, FMinKeyCode, keyCount);
  // Both requests go out before either reply is awaited, so the two waits overlap.
  const xcb_get_modifier_mapping_cookie_t modifiersCookie = xcb_get_modifier_mapping(AConnection);

  // If this reply fails, the row width stays 0 and KeyCodesOf returns before dividing by it. The
  // modifier table has the same guard.
  if (TXcbReply<xcb_get_keyboard_mapping_reply_t> keys{
          xcb_get_keyboard_mapping_reply(AConnection, keysCookie, nullptr)}) {
    FKeySymsPerKeyCode = keys->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keys.get());
    FKeySyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(keys.get()));
  }
  if (TXcbReply<xcb_get_modifier_mapping_reply_t> modifiers{
          xcb_get_modifier_mapping_reply(AConnection, modifiersCookie, nullptr)}) {
    FKeyCodesPerModifier = modifiers->keycodes_per_modifier;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    FModifierKeys.assign(codes, codes + xcb_get_modifier_mapping_keycodes_length(modifiers.get()));
  }
}

std::vector<xcb_keycode_t> TX11Keymap::KeyCodesOf(xcb_keysym_t AKeySym) const {
  std::vector<xcb_keycode_t> result;
  if (FKeySymsPerKeyCode == 0) return result;
  // A row may be a single column wide; the smaller width keeps the search from running into the
  // next key's row.
  const int columns = std::min(FKeySymsPerKeyCode, kFirstGroupColumns);
  const size_t keyCount = FKeySyms.size() / FKeySymsPerKeyCode;
  for (size_t key = 0; key < keyCount; ++key) {
    const auto first = FKeySyms.begin() + static_cast<std::ptrdiff_t>(key * FKeySymsPerKeyCode);
    if (std::find(first, first + columns, AKeySym) != first + columns)
      result.push_back(static_cast<xcb_keycode_t>(FMinKeyCode + key));
  }
  return result;
}

uint16_t TX11Keymap::ModifierMaskOf(xcb_keysym_t AKeySym) const {
  if (FKeyCodesPerModifier == 0) return 0;
  const std::vector<xcb_keycode_t> keys = KeyCodesOf(AKeySym);
  const auto isKeyOfSym = [&](xcb_keycode_t AKey) {
    // Zero fills unused slots in a modifier's row and is no key.
    return AKey != 0 && std::find(keys.begin(), keys.end(), AKey) != keys.end();
  };
  const size_t modifierCount = FModifierKeys.size() / FKeyCodesPerModifier;
  for (size_t modifier = 0; modifier < modifierCount; ++modifier) {
    const auto first = FModifierKeys.begin() + static_cast<std::ptrdiff_t>(modifier * FKeyCodesPerModifier);
    // Rows run Shift, Lock, Control, Mod1 to Mod5, so a match in row 3 gives 1 << 3 = 8, the Mod1
    // bit. The lowest matching row wins.
    if (std::any_of(first, first + FKeyCodesPerModifier, isKeyOfSym))
      return static_cast<uint16_t>(1u << modifier);
  }
  return 0;
}

}  // namespace qlx
