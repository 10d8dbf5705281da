#include "platform/x11/TGlobalHotKey.h"

#include "platform/x11/ShortcutKeys.h"
#include "platform/x11/TX11Keymap.h"
#include "platform/x11/XcbReply.h"

#include <QGuiApplication>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>

namespace qlx {

namespace {

// Shift, Lock, Control and Mod1-Mod5: the key modifiers of an event's state
// (the higher bits are mouse buttons, which a hot key ignores).
constexpr uint16_t kKeyModifierBits = 0x00FF;

xcb_connection_t* X11Connection() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The bit of the modifier that carries AKeySym, or the usual bit when the
// keyboard mapping puts the key on none.
uint16_t ModifierBitOf(const TX11Keymap& AKeymap, xcb_keysym_t AKeySym, uint16_t AUsualBit) {
  const uint16_t bit = AKeymap.ModifierMaskOf(AKeySym);
  return bit != 0 ? bit : AUsualBit;
}

uint16_t ModifierBits(int AShortcutCode, bool AWin, const TX11Keymap& AKeymap) {
  uint16_t bits = 0;
  if (AShortcutCode & kShortcutShift) bits |= XCB_MOD_MASK_SHIFT;
  if (AShortcutCode & kShortcutCtrl) bits |= XCB_MOD_MASK_CONTROL;
  if (AShortcutCode & kShortcutAlt) bits |= ModifierBitOf(AKeymap, XK_Alt_L, XCB_MOD_MASK_1);
  if (AWin) bits |= ModifierBitOf(AKeymap, XK_Super_L, XCB_MOD_MASK_4);
  return bits;
}

// The states of Caps Lock and Num Lock a grab must cover.
std::vector<uint16_t> LockStates(const TX11Keymap& AKeymap) {
  std::vector<uint16_t> states{0, XCB_MOD_MASK_LOCK};
  if (const uint16_t numLock = AKeymap.ModifierMaskOf(XK_Num_Lock)) {
    states.push_back(numLock);
    states.push_back(numLock | XCB_MOD_MASK_LOCK);
  }
  return states;
}

std::vector<TX11KeyGrab> KeyGrabs(xcb_connection_t* AConnection, const std::vector<xcb_keycode_t>& AKeys,
                                  uint16_t AModifiers, const std::vector<uint16_t>& ALockStates) {
  std::vector<TX11KeyGrab> grabs;
  for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(AConnection)); screens.rem;
       xcb_screen_next(&screens)) {
    for (const xcb_keycode_t key : AKeys)
      for (const uint16_t locks : ALockStates)
        grabs.push_back({screens.data->root, key, static_cast<quint16>(AModifiers | locks)});
  }
  return grabs;
}

// Asks for every grab and waits for the answers; false when the server
// refused any (another client holds the combination).
bool GrabKeys(xcb_connection_t* AConnection, const std::vector<TX11KeyGrab>& AGrabs) {
  std::vector<xcb_void_cookie_t> requests;
  for (const TX11KeyGrab& grab : AGrabs)
    requests.push_back(xcb_grab_key_checked(AConnection, /*owner_events=*/false, grab.Root, grab.Modifiers,
                                            grab.KeyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  bool granted = true;
  for (const xcb_void_cookie_t request : requests) {
    if (TXcbReply<xcb_generic_error_t> error{xcb_request_check(AConnection, request)}) granted = false;
  }
  return granted;
}

// A round trip: once it returns the server has handled every request sent
// before, so a released combination is free for other programs at once.
void WaitForServer(xcb_connection_t* AConnection) {
  TXcbReply<xcb_get_input_focus_reply_t>(
      xcb_get_input_focus_reply(AConnection, xcb_get_input_focus(AConnection), nullptr));
}

}  // namespace

TGlobalHotKey::TGlobalHotKey(QObject* AParent) : QObject(AParent) {}

TGlobalHotKey::~TGlobalHotKey() { Unregister(); }

bool TGlobalHotKey::IsAvailable() { return X11Connection() != nullptr; }

bool TGlobalHotKey::Register(int AShortcutCode, bool AWin) {
  Unregister();
  xcb_connection_t* connection = X11Connection();
  const xcb_keysym_t keySym = KeySymOfVirtualKey(AShortcutCode & kShortcutKeyMask);
  if (!connection || keySym == 0) return false;

  const TX11Keymap keymap(connection);
  FGrabs = KeyGrabs(connection, keymap.KeyCodesOf(keySym), ModifierBits(AShortcutCode, AWin, keymap),
                    LockStates(keymap));
  // Releasing covers the grabs that were granted before one was refused;
  // releasing a combination another client holds leaves it alone.
  if (FGrabs.empty() || !GrabKeys(connection, FGrabs)) {
    Unregister();
    return false;
  }
  qGuiApp->installNativeEventFilter(this);
  return true;
}

void TGlobalHotKey::Unregister() {
  if (FGrabs.empty()) return;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  // Without the application its connection is closed, and the grabs with it.
  if (xcb_connection_t* connection = X11Connection()) {
    for (const TX11KeyGrab& grab : FGrabs)
      xcb_ungrab_key(connection, grab.KeyCode, grab.Root, grab.Modifiers);
    WaitForServer(connection);
  }
  FGrabs.clear();
}

bool TGlobalHotKey::IsRegistered() const { return !FGrabs.empty(); }

bool TGlobalHotKey::nativeEventFilter(const QByteArray& AEventType, void* AMessage, qintptr* /*AResult*/) {
  if (AEventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(AMessage);
  if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
  const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
  const uint16_t modifiers = press->state & kKeyModifierBits;
  const bool isHotKey = std::any_of(FGrabs.begin(), FGrabs.end(), [&](const TX11KeyGrab& AGrab) {
    return AGrab.KeyCode == press->detail && AGrab.Modifiers == modifiers;
  });
  // Qt still handles the event: it takes the key's time as the time of the
  // last user action, which the window manager checks when the program asks
  // for the focus in answer to the hot key.
  if (isHotKey) QMetaObject::invokeMethod(this, &TGlobalHotKey::Activated, Qt::QueuedConnection);
  return false;
}

}  // namespace qlx
