#include "core/LanSearchState.h"

#include <algorithm>

#include "core/SettingsRecord.h"

namespace {
int ClampPort(int port) { return std::clamp(port, 1, 65535); }
}  // namespace

LanSearchState LanSearchState::FromSettings(const CSettingsRecord& s) {
  LanSearchState st;
  st.search = (s.m_Lan_enable & 1) != 0;
  st.manual = (s.m_Lan_manual & 1) != 0;
  st.portFrom = ClampPort(s.m_Lan_HL_mPortFrom);
  st.portTo = ClampPort(s.m_Lan_HL_mPortTo);
  st.flags = s.m_Lan_Flags & kDialogFlags;
  return st;
}

void LanSearchState::ApplyTo(CSettingsRecord& s) const {
  s.m_Lan_Flags = (s.m_Lan_Flags & ~kDialogFlags) | (flags & kDialogFlags);
  s.m_Lan_enable = search ? 1 : 0;
  s.m_Lan_manual = manual ? 1 : 0;
  s.m_Lan_HL_mPortFrom = ClampPort(portFrom);
  s.m_Lan_HL_mPortTo = ClampPort(portTo);
}

bool LanSearchState::IsEnabled(int control) const {
  const bool autoSearch = search && Flag(kFlagAutoSearch);
  switch (control) {
    case kDefaultRange:
    case kManualRange:
    case kAutoSearch: return search;
    case kPortFrom:
    case kToLabel:
    case kPortTo: return search && manual;
    case kNotWhilePlaying:
    case kDeleteDown: return autoSearch;
    case kKeepFavorites: return autoSearch && Flag(kFlagDeleteDown);
    default: return true;
  }
}

int LanSearchState::FlagOfControl(int control) {
  switch (control) {
    case kAutoSearch: return kFlagAutoSearch;
    case kDontSave: return kFlagDontSave;
    case kNotWhilePlaying: return kFlagNotWhilePlaying;
    case kDeleteDown: return kFlagDeleteDown;
    case kKeepFavorites: return kFlagKeepFavorites;
    case kScanLocal: return kFlagScanLocal;
    default: return 0;
  }
}
