#include "core/ServerHold.h"

#include <algorithm>

#include "core/ServerTable.h"

ServerHold::ServerHold(CServerTable& table, ServerRecord& record) : m_table(&table), m_record(&record) {
  table.m_holds.push_back(this);
}

ServerHold::ServerHold(const ServerHold& other) : m_table(other.m_table), m_record(other.m_record) {
  if (m_table) m_table->m_holds.push_back(this);
}

ServerHold::~ServerHold() {
  if (m_table) std::erase(m_table->m_holds, this);
}
