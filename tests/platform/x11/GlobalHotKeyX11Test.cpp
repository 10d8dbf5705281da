#include "platform/x11/ShortcutKeys.h"
#include "platform/x11/TGlobalHotKey.h"
#include "platform/x11/TX11Keymap.h"
#include "platform/x11/X11Session.h"
#include "platform/x11/XcbReply.h"

#include <QSignalSpy>

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using qlx::kShortcutAlt;
using qlx::kShortcutCtrl;
using qlx::kShortcutShift;
using qlx::TGlobalHotKey;
using qlx::TX11Keymap;
using qlx::TXcbReply;

namespace {

constexpr int kSignalTimeoutMs = 5000;
constexpr uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;  // Alt is Mod1 on Xvfb
constexpr int kVkJ = 'J', kVkK = 'K', kVkL = 'L', kVkM = 'M';

// Another X client on the test server: it types keys through the XTEST
// extension as a user would and grabs keys as another program would.
class Typist {
 public:
  explicit Typist(const std::string& ADisplay)
      : FConnection(xcb_connect(ADisplay.c_str(), nullptr)), FKeymap(FConnection) {}
  ~Typist() { xcb_disconnect(FConnection); }

  bool IsConnected() const { return !xcb_connection_has_error(FConnection); }
  xcb_connection_t* Connection() const { return FConnection; }

  // Presses the modifiers of a shortcut code (and Super for AWin), taps AKey
  // and releases the modifiers.
  void Type(xcb_keysym_t AKey, int AModifierBits, bool AWin = false) {
    std::vector<xcb_keysym_t> modifiers;
    if (AWin) modifiers.push_back(XK_Super_L);
    if (AModifierBits & kShortcutCtrl) modifiers.push_back(XK_Control_L);
    if (AModifierBits & kShortcutShift) modifiers.push_back(XK_Shift_L);
    if (AModifierBits & kShortcutAlt) modifiers.push_back(XK_Alt_L);
    for (const xcb_keysym_t modifier : modifiers) Press(modifier);
    Tap(AKey);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) Release(*it);
  }

  void Tap(xcb_keysym_t AKey) {
    Press(AKey);
    Release(AKey);
  }

  // Each returns once the server has handled the key event.
  void Press(xcb_keysym_t AKey) { Send(XCB_KEY_PRESS, AKey); }
  void Release(xcb_keysym_t AKey) { Send(XCB_KEY_RELEASE, AKey); }

  // Grabs AKey with exactly AModifiers on the root window; false when
  // another client holds that combination.
  bool Grab(xcb_keysym_t AKey, uint16_t AModifiers) {
    const xcb_void_cookie_t request = xcb_grab_key_checked(
        FConnection, false, Root(), AModifiers, KeyCode(AKey), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    return TXcbReply<xcb_generic_error_t>(xcb_request_check(FConnection, request)) == nullptr;
  }
  void Ungrab(xcb_keysym_t AKey, uint16_t AModifiers) {
    xcb_ungrab_key(FConnection, KeyCode(AKey), Root(), AModifiers);
    Sync();
  }
  // Whether the combination is free for another program.
  bool CanGrab(xcb_keysym_t AKey, uint16_t AModifiers) {
    const bool granted = Grab(AKey, AModifiers);
    if (granted) Ungrab(AKey, AModifiers);
    return granted;
  }

  // The keysyms of one key, asked from the server for this key alone.
  std::vector<xcb_keysym_t> KeySymsOf(xcb_keycode_t AKey) {
    TXcbReply<xcb_get_keyboard_mapping_reply_t> mapping{
        xcb_get_keyboard_mapping_reply(FConnection, xcb_get_keyboard_mapping(FConnection, AKey, 1), nullptr)};
    if (!mapping) return {};
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    return {syms, syms + mapping->keysyms_per_keycode};
  }

  // Gives a key without symbols AKeySym in its second group, as a second
  // keyboard layout would; returns the key.
  xcb_keycode_t MapInSecondGroupOfSpareKey(xcb_keysym_t AKeySym) {
    const xcb_setup_t* setup = xcb_get_setup(FConnection);
    for (int key = setup->min_keycode; key <= setup->max_keycode; ++key) {
      std::vector<xcb_keysym_t> syms = KeySymsOf(static_cast<xcb_keycode_t>(key));
      if (syms.size() < 3 ||
          std::any_of(syms.begin(), syms.end(), [](xcb_keysym_t ASym) { return ASym != 0; }))
        continue;
      syms[2] = AKeySym;
      xcb_change_keyboard_mapping(FConnection, 1, static_cast<xcb_keycode_t>(key),
                                  static_cast<uint8_t>(syms.size()), syms.data());
      Sync();
      return static_cast<xcb_keycode_t>(key);
    }
    return 0;
  }

 private:
  xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root; }

  xcb_keycode_t KeyCode(xcb_keysym_t AKey) const {
    const std::vector<xcb_keycode_t> keys = FKeymap.KeyCodesOf(AKey);
    EXPECT_FALSE(keys.empty()) << "no key for keysym " << std::hex << AKey;
    return keys.empty() ? 0 : keys.front();
  }

  void Send(uint8_t AType, xcb_keysym_t AKey) {
    xcb_test_fake_input(FConnection, AType, KeyCode(AKey), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync();
  }

  // A round trip: every request sent before has been handled.
  void Sync() {
    TXcbReply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }

  xcb_connection_t* FConnection;
  TX11Keymap FKeymap;
};

class GlobalHotKeyX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TestDisplay().empty()) GTEST_SKIP() << "Xvfb could not start";
    FTypist = std::make_unique<Typist>(TestDisplay());
    ASSERT_TRUE(FTypist->IsConnected());
  }

  // Runs ATypeBlocked, whose keys must not fire AHotKey, then types the
  // combination of a sentinel hot key: once the sentinel has fired, every
  // earlier key has been handled, so a silent AHotKey proves it ignored them.
  void ExpectSilentBeforeSentinel(TGlobalHotKey& AHotKey, const std::function<void()>& ATypeBlocked) {
    TGlobalHotKey sentinel;
    ASSERT_TRUE(sentinel.Register(kShortcutCtrl | kShortcutAlt | kVkL, false));
    QSignalSpy fired(&AHotKey, &TGlobalHotKey::Activated);
    QSignalSpy sentinelFired(&sentinel, &TGlobalHotKey::Activated);
    ATypeBlocked();
    FTypist->Type(XK_l, kShortcutCtrl | kShortcutAlt);
    ASSERT_TRUE(sentinelFired.wait(kSignalTimeoutMs));
    EXPECT_EQ(fired.count(), 0);
  }

  std::unique_ptr<Typist> FTypist;
};

TEST_F(GlobalHotKeyX11, IsAvailableOnAnX11Session) { EXPECT_TRUE(TGlobalHotKey::IsAvailable()); }

TEST_F(GlobalHotKeyX11, KeymapFindsKeysAndModifiersAsTheServerHasThem) {
  ASSERT_NE(FTypist->MapInSecondGroupOfSpareKey(XK_k), 0);
  const TX11Keymap keymap(FTypist->Connection());
  const std::vector<xcb_keycode_t> keys = keymap.KeyCodesOf(XK_k);
  ASSERT_EQ(keys.size(), 1u) << "only the key of the first layout";
  EXPECT_EQ(FTypist->KeySymsOf(keys.front()).at(0), static_cast<xcb_keysym_t>(XK_k));
  EXPECT_EQ(keymap.ModifierMaskOf(XK_Shift_L), XCB_MOD_MASK_SHIFT);
  EXPECT_EQ(keymap.ModifierMaskOf(XK_Control_L), XCB_MOD_MASK_CONTROL);
  EXPECT_EQ(keymap.ModifierMaskOf(XK_k), 0);
}

TEST_F(GlobalHotKeyX11, EachKindOfKeyFiresItsHotKey) {
  struct Case {
    const char* Name;
    int ShortcutCode;
    bool Win;
    xcb_keysym_t Key;
  };
  const Case cases[] = {
      {"Ctrl+Alt+K", kShortcutCtrl | kShortcutAlt | kVkK, false, XK_k},
      {"Ctrl+Alt+7", kShortcutCtrl | kShortcutAlt | '7', false, XK_7},
      {"Shift+F12", kShortcutShift | 0x7B, false, XK_F12},
      {"Alt+F1", kShortcutAlt | 0x70, false, XK_F1},
      {"Win+Space", 0x20, true, XK_space},
      {"Ctrl+Shift+PgDn", kShortcutCtrl | kShortcutShift | 0x22, false, XK_Next},
      {"Ctrl+Alt+Left", kShortcutCtrl | kShortcutAlt | 0x25, false, XK_Left},
      {"Ctrl+Alt+Del", kShortcutCtrl | kShortcutAlt | 0x2E, false, XK_Delete},
      {"Ctrl+Alt+NUMPAD 5", kShortcutCtrl | kShortcutAlt | 0x65, false, XK_KP_5},
      {"Win+Ctrl+Divide", kShortcutCtrl | 0x6F, true, XK_KP_Divide},
      {"Ctrl+Alt+;", kShortcutCtrl | kShortcutAlt | 0xBA, false, XK_semicolon},
      {"Ctrl+Alt+'", kShortcutCtrl | kShortcutAlt | 0xDE, false, XK_apostrophe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGlobalHotKey hotKey;
    ASSERT_TRUE(hotKey.Register(c.ShortcutCode, c.Win));
    EXPECT_TRUE(hotKey.IsRegistered());
    QSignalSpy fired(&hotKey, &TGlobalHotKey::Activated);
    FTypist->Type(c.Key, c.ShortcutCode, c.Win);
    EXPECT_TRUE(fired.wait(kSignalTimeoutMs));
  }
}

TEST_F(GlobalHotKeyX11, CapsLockAndNumLockDoNotMatter) {
  TGlobalHotKey hotKey;
  ASSERT_TRUE(hotKey.Register(kShortcutCtrl | kShortcutAlt | kVkK, false));
  QSignalSpy fired(&hotKey, &TGlobalHotKey::Activated);
  for (const xcb_keysym_t lock : {XK_Caps_Lock, XK_Num_Lock, XK_Caps_Lock}) {
    FTypist->Tap(lock);  // Caps on; Caps and Num on; Num on
    FTypist->Type(XK_k, kShortcutCtrl | kShortcutAlt);
    EXPECT_TRUE(fired.wait(kSignalTimeoutMs)) << "after toggling keysym " << std::hex << lock;
  }
  FTypist->Tap(XK_Num_Lock);
}

TEST_F(GlobalHotKeyX11, OtherModifierSetsDoNotFire) {
  TGlobalHotKey hotKey;
  ASSERT_TRUE(hotKey.Register(kShortcutCtrl | kShortcutAlt | kVkK, false));
  ExpectSilentBeforeSentinel(hotKey, [&] {
    FTypist->Type(XK_k, 0);
    FTypist->Type(XK_k, kShortcutCtrl);
    FTypist->Type(XK_k, kShortcutAlt);
    FTypist->Type(XK_k, kShortcutCtrl | kShortcutAlt | kShortcutShift);
    FTypist->Type(XK_k, kShortcutCtrl | kShortcutAlt, /*AWin=*/true);
    FTypist->Type(XK_j, kShortcutCtrl | kShortcutAlt);
  });
}

// While a grabbed combination is held the server sends the program every key
// event; only the registered key with its modifiers is the hot key.
TEST_F(GlobalHotKeyX11, KeysDuringAnotherHeldHotKeyDoNotFire) {
  TGlobalHotKey hotKey;
  ASSERT_TRUE(hotKey.Register(kShortcutCtrl | kShortcutAlt | kVkK, false));
  TGlobalHotKey held;
  ASSERT_TRUE(held.Register(kShortcutCtrl | kShortcutAlt | kVkM, false));
  QSignalSpy heldFired(&held, &TGlobalHotKey::Activated);
  ExpectSilentBeforeSentinel(hotKey, [&] {
    FTypist->Press(XK_Control_L);
    FTypist->Press(XK_Alt_L);
    FTypist->Press(XK_m);
    FTypist->Tap(XK_j);  // Ctrl+Alt with another key
    FTypist->Release(XK_Alt_L);
    FTypist->Tap(XK_k);  // the key with Ctrl alone
    FTypist->Release(XK_m);
    FTypist->Release(XK_Control_L);
  });
  EXPECT_EQ(heldFired.count(), 1);
}

TEST_F(GlobalHotKeyX11, UnregisterStopsItAndFreesTheCombination) {
  TGlobalHotKey hotKey;
  ASSERT_TRUE(hotKey.Register(kShortcutCtrl | kShortcutAlt | kVkK, false));
  EXPECT_FALSE(FTypist->CanGrab(XK_k, kCtrlAlt));
  hotKey.Unregister();
  EXPECT_FALSE(hotKey.IsRegistered());
  EXPECT_TRUE(FTypist->CanGrab(XK_k, kCtrlAlt));
  ExpectSilentBeforeSentinel(hotKey, [&] { FTypist->Type(XK_k, kShortcutCtrl | kShortcutAlt); });

  {
    TGlobalHotKey destroyed;
    ASSERT_TRUE(destroyed.Register(kShortcutCtrl | kShortcutAlt | kVkM, false));
    EXPECT_FALSE(FTypist->CanGrab(XK_m, kCtrlAlt | XCB_MOD_MASK_LOCK));
  }
  EXPECT_TRUE(FTypist->CanGrab(XK_m, kCtrlAlt | XCB_MOD_MASK_LOCK));
}

TEST_F(GlobalHotKeyX11, RegisteringAgainReplacesTheCombination) {
  TGlobalHotKey hotKey;
  ASSERT_TRUE(hotKey.Register(kShortcutCtrl | kShortcutAlt | kVkK, false));
  ASSERT_TRUE(hotKey.Register(kShortcutCtrl | kShortcutAlt | kVkM, false));
  EXPECT_TRUE(FTypist->CanGrab(XK_k, kCtrlAlt));
  QSignalSpy fired(&hotKey, &TGlobalHotKey::Activated);
  FTypist->Type(XK_m, kShortcutCtrl | kShortcutAlt);
  EXPECT_TRUE(fired.wait(kSignalTimeoutMs));
}

TEST_F(GlobalHotKeyX11, RefusedWhileAnotherProgramHoldsTheCombination) {
  ASSERT_TRUE(FTypist->Grab(XK_j, kCtrlAlt));
  TGlobalHotKey hotKey;
  EXPECT_FALSE(hotKey.Register(kShortcutCtrl | kShortcutAlt | kVkJ, false));
  EXPECT_FALSE(hotKey.IsRegistered());
  FTypist->Ungrab(XK_j, kCtrlAlt);
  // The lock variants granted before the refusal were given back.
  const uint16_t lockStates[] = {XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
  for (const uint16_t locks : lockStates)
    EXPECT_TRUE(FTypist->CanGrab(XK_j, kCtrlAlt | locks)) << "lock bits " << locks;
}

TEST_F(GlobalHotKeyX11, CodesWithoutAUsableKeyAreRefused) {
  TGlobalHotKey hotKey;
  ASSERT_TRUE(hotKey.Register(kShortcutCtrl | kShortcutAlt | kVkK, false));
  const int codes[] = {
      0,                                    // no hot key
      kShortcutCtrl | kShortcutAlt,         // modifiers without a key
      kShortcutCtrl | 0x10,                 // VK_SHIFT: a modifier as the key
      kShortcutCtrl | 0x5B,                 // VK_LWIN
      kShortcutCtrl | kShortcutAlt | 0x07,  // an unassigned code
      kShortcutCtrl | kShortcutAlt | 0x83,  // F20: the test server's keyboard has none
  };
  for (const int code : codes) {
    EXPECT_FALSE(hotKey.Register(code, false)) << std::hex << code;
    EXPECT_FALSE(hotKey.IsRegistered()) << std::hex << code;
  }
  EXPECT_TRUE(FTypist->CanGrab(XK_k, kCtrlAlt));
}

}  // namespace
