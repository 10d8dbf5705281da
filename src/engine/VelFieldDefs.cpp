/*
 * Keeps column definitions in order, each in its own heap object, so a reference from Add or Find
 * stays valid while more are added, until Remove or Clear destroys it.
 */
#include "engine/VelFieldDefs.h"

TVelAdvFieldDef& TVelAdvFieldDefs::Add(const QString& Name, TVelAdvancedFieldType DataType, int Size, bool Required,
                                       TCompressionAlgorithm BLOBCompressionAlgorithm, int BLOBCompressionMode) {
  TVelAdvFieldDef& def = AddFieldDef();
  def.Name = Name;
  def.DataType = DataType;
  def.Size = Size;
  def.Required = Required;
  def.BLOBCompressionAlgorithm = BLOBCompressionAlgorithm;
  def.BLOBCompressionMode = BLOBCompressionMode;
  return def;
}

TVelAdvFieldDef& TVelAdvFieldDefs::AddFieldDef() {
  FItems.push_back(std::make_unique<TVelAdvFieldDef>());
  return *FItems.back();
}

// Names are compared without case; among duplicates, which Add accepts, the first wins, whereas
// Remove erases them all.
TVelAdvFieldDef* TVelAdvFieldDefs::Find(const QString& Name) {
  for (auto& item : FItems)
    if (item->Name.compare(Name, Qt::CaseInsensitive) == 0) return item.get();
  return nullptr;
}

void TVelAdvFieldDefs::Remove(const QString& Name) {
  std::erase_if(FItems, [&Name](const auto& item) { return item->Name.compare(Name, Qt::CaseInsensitive) == 0; });
}
