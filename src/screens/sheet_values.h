// The value a sheet row shows, read from and written to the party: what undo takes back.
#pragma once

#include "screens/editor.h"
#include "screens/sheet_history.h"
#include "screens/sheet_rows.h"

namespace questmoor {

SheetValue sheetValue(const Editor& editor, MemberSlot slot, const SheetRow& row);
// Puts a value taken with sheetValue back into the same row's field.
void setSheetValue(Editor& editor, MemberSlot slot, const SheetRow& row, const SheetValue& value);

}  // namespace questmoor
