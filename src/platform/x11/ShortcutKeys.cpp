#include "platform/x11/ShortcutKeys.h"

#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace qlx {

namespace {

struct TKeyOfVirtualKey {
  int VirtualKey;
  xcb_keysym_t KeySym;
};

// Virtual-key codes in runs whose keysyms are a run as well.
constexpr int kVkDigit0 = 0x30, kVkDigit9 = 0x39;
constexpr int kVkLetterA = 0x41, kVkLetterZ = 0x5A;
constexpr int kVkNumpad0 = 0x60, kVkNumpad9 = 0x69;
constexpr int kVkF1 = 0x70, kVkF24 = 0x87;

constexpr TKeyOfVirtualKey kSingleKeys[] = {
    {0x08, XK_BackSpace},     // VK_BACK
    {0x09, XK_Tab},           // VK_TAB
    {0x0D, XK_Return},        // VK_RETURN
    {0x13, XK_Pause},         // VK_PAUSE
    {0x1B, XK_Escape},        // VK_ESCAPE
    {0x20, XK_space},         // VK_SPACE
    {0x21, XK_Prior},         // VK_PRIOR (Page Up)
    {0x22, XK_Next},          // VK_NEXT (Page Down)
    {0x23, XK_End},           // VK_END
    {0x24, XK_Home},          // VK_HOME
    {0x25, XK_Left},          // VK_LEFT
    {0x26, XK_Up},            // VK_UP
    {0x27, XK_Right},         // VK_RIGHT
    {0x28, XK_Down},          // VK_DOWN
    {0x2C, XK_Print},         // VK_SNAPSHOT
    {0x2D, XK_Insert},        // VK_INSERT
    {0x2E, XK_Delete},        // VK_DELETE
    {0x6A, XK_KP_Multiply},   // VK_MULTIPLY
    {0x6B, XK_KP_Add},        // VK_ADD
    {0x6C, XK_KP_Separator},  // VK_SEPARATOR
    {0x6D, XK_KP_Subtract},   // VK_SUBTRACT
    {0x6E, XK_KP_Decimal},    // VK_DECIMAL
    {0x6F, XK_KP_Divide},     // VK_DIVIDE
    {0x90, XK_Num_Lock},      // VK_NUMLOCK
    {0x91, XK_Scroll_Lock},   // VK_SCROLL
    {0xBA, XK_semicolon},     // VK_OEM_1
    {0xBB, XK_equal},         // VK_OEM_PLUS
    {0xBC, XK_comma},         // VK_OEM_COMMA
    {0xBD, XK_minus},         // VK_OEM_MINUS
    {0xBE, XK_period},        // VK_OEM_PERIOD
    {0xBF, XK_slash},         // VK_OEM_2
    {0xC0, XK_grave},         // VK_OEM_3
    {0xDB, XK_bracketleft},   // VK_OEM_4
    {0xDC, XK_backslash},     // VK_OEM_5
    {0xDD, XK_bracketright},  // VK_OEM_6
    {0xDE, XK_apostrophe},    // VK_OEM_7
    {0xE2, XK_less},          // VK_OEM_102 (the extra key of ISO keyboards)
};

bool InRun(int AValue, int AFirst, int ALast) { return AValue >= AFirst && AValue <= ALast; }

}  // namespace

xcb_keysym_t KeySymOfVirtualKey(int AVirtualKey) {
  if (InRun(AVirtualKey, kVkDigit0, kVkDigit9)) return XK_0 + (AVirtualKey - kVkDigit0);
  if (InRun(AVirtualKey, kVkLetterA, kVkLetterZ)) return XK_a + (AVirtualKey - kVkLetterA);
  if (InRun(AVirtualKey, kVkNumpad0, kVkNumpad9)) return XK_KP_0 + (AVirtualKey - kVkNumpad0);
  if (InRun(AVirtualKey, kVkF1, kVkF24)) return XK_F1 + (AVirtualKey - kVkF1);
  const auto found =
      std::find_if(std::begin(kSingleKeys), std::end(kSingleKeys),
                   [&](const TKeyOfVirtualKey& AKey) { return AKey.VirtualKey == AVirtualKey; });
  return found != std::end(kSingleKeys) ? found->KeySym : 0;
}

}  // namespace qlx
