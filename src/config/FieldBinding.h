#pragma once

#include "config/IniFile.h"
#include "config/SettingKey.h"

#include <type_traits>
#include <variant>

namespace qlx {

// Binds a typed setting key to a field of a settings object, so a table of
// bindings reads, writes and resets a whole object: one line per key instead
// of three hand-written statements that could drift apart.

template <typename Owner, typename Key, typename Value>
struct TFieldBinding {
  Key SettingKey;
  Value Owner::*Field;
};

// A byte enumeration stored as an integer; values outside 0..Max read as the default.
template <typename Owner, typename Enum>
struct TEnumBinding {
  TIntKey SettingKey;
  int Max;
  Enum Owner::*Field;
};

namespace binding {

template <typename Owner, typename Key, typename Value>
void Reset(Owner& owner, const TFieldBinding<Owner, Key, Value>& b) {
  if constexpr (std::is_same_v<Value, QString>)
    owner.*b.Field = b.SettingKey.Default.toString();
  else
    owner.*b.Field = Value(b.SettingKey.Default);
}

template <typename Owner, typename Enum>
void Reset(Owner& owner, const TEnumBinding<Owner, Enum>& b) {
  owner.*b.Field = Enum(b.SettingKey.Default);
}

template <typename Owner, typename Key, typename Value>
void Load(const IniFile& ini, Owner& owner, const TFieldBinding<Owner, Key, Value>& b) {
  owner.*b.Field = Value(ini.Read(b.SettingKey));
}

template <typename Owner, typename Enum>
void Load(const IniFile& ini, Owner& owner, const TEnumBinding<Owner, Enum>& b) {
  const int value = ini.Read(b.SettingKey);
  owner.*b.Field = Enum(value >= 0 && value <= b.Max ? value : b.SettingKey.Default);
}

template <typename Owner, typename Key, typename Value>
void Save(IniFile& ini, const Owner& owner, const TFieldBinding<Owner, Key, Value>& b) {
  ini.WriteDefault(b.SettingKey, owner.*b.Field);
}

template <typename Owner, typename Enum>
void Save(IniFile& ini, const Owner& owner, const TEnumBinding<Owner, Enum>& b) {
  ini.WriteDefault(b.SettingKey, int(owner.*b.Field));
}

}  // namespace binding

// Table: any range of std::variant<...binding types...>.
template <typename Owner, typename Table>
void ResetFields(Owner& owner, const Table& table) {
  for (const auto& entry : table)
    std::visit([&](const auto& b) { binding::Reset(owner, b); }, entry);
}

template <typename Owner, typename Table>
void LoadFields(const IniFile& ini, Owner& owner, const Table& table) {
  for (const auto& entry : table)
    std::visit([&](const auto& b) { binding::Load(ini, owner, b); }, entry);
}

template <typename Owner, typename Table>
void SaveFields(IniFile& ini, const Owner& owner, const Table& table) {
  for (const auto& entry : table)
    std::visit([&](const auto& b) { binding::Save(ini, owner, b); }, entry);
}

}  // namespace qlx
