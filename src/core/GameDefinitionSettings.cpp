// The settings record's master-server choice over the program-wide game table.
#include "core/GameDefinition.h"
#include "core/GameDefinitionMasters.h"
#include "core/SettingsRecord.h"

void CSettingsRecord::SelectMasterServer(std::string& address, int& port) {
  int32_t sel = m_MasterSel;
  MasterChoice choice = ChooseMasterServer(GameDefinitions(), m_MasterManual != 0, m_MasterIP, m_MasterPort, sel);
  m_MasterSel = sel;  // an out-of-range choice is reset in the record
  address = choice.address;
  port = choice.port;
}
