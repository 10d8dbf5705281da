/*
 * Where global hot keys are unavailable, registering a combination is refused and leaves the
 * object unregistered.
 */
#include "platform/x11/ShortcutKeys.h"
#include "platform/x11/TGlobalHotKey.h"

#include <gtest/gtest.h>

using qlx::TGlobalHotKey;

TEST(GlobalHotKeyOffscreen, IsUnavailableAndRegistersNothing) {
  EXPECT_FALSE(TGlobalHotKey::IsAvailable());
  TGlobalHotKey hotKey;
  EXPECT_FALSE(hotKey.Register(qlx::kShortcutCtrl | qlx::kShortcutAlt | 'K', false));
  EXPECT_FALSE(hotKey.IsRegistered());
}
