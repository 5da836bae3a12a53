#include "core/ServerRecordRemoval.h"

#include "core/ServerTable.h"

bool RemoveServerRecord(CServerTable& table, ServerRecord* record) {
  // Remove runs the table's removal listeners before the record is destroyed.
  return record && table.Remove(record, true) != nullptr;
}
