#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <vector>

namespace qlx {

// One passive key grab on a root window of the X server.
struct TX11KeyGrab {
  quint32 Root;
  quint8 KeyCode;
  quint16 Modifiers;  // X modifier bits that must be down, exactly
};

// The program's global hot key on an X11 session: a key combination that
// reaches the program whichever window has the focus.
//
// The combination is a shortcut code as the settings store it (the Windows
// virtual-key code in the low byte plus kShortcutShift, kShortcutCtrl and
// kShortcutAlt, see ShortcutKeys.h) with the Super key added by AWin. It is
// grabbed on the root windows of the X server, once with the plain
// modifiers and once per state of Caps Lock and Num Lock, so the lock keys
// do not matter. The key is looked up in the keyboard mapping of the moment
// of registering; other sessions (Wayland, offscreen) have no hot key.
class TGlobalHotKey : public QObject, private QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit TGlobalHotKey(QObject* AParent = nullptr);
  ~TGlobalHotKey() override;  // unregisters

  // True when the application runs on an X11 session (platform "xcb").
  static bool IsAvailable();

  // Grabs the combination, replacing the one registered before. False when
  // the session has no hot keys, the code names no usable key, the keyboard
  // has no such key or another program holds the combination; nothing stays
  // registered then.
  bool Register(int AShortcutCode, bool AWin);
  void Unregister();
  bool IsRegistered() const;

 signals:
  // The registered combination was pressed. Emitted from the event loop
  // once the X event has been handled.
  void Activated();

 private:
  bool nativeEventFilter(const QByteArray& AEventType, void* AMessage, qintptr* AResult) override;

  std::vector<TX11KeyGrab> FGrabs;
};

}  // namespace qlx
