#include "rcon/RconMaps.h"

#include <algorithm>

#include "core/SettingsRecord.h"
#include "platform/Prompt.h"
#include "rcon/RconControls.h"
#include "rcon/RconSession.h"

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The text after the last "/", else the last "\", else the last blank.
bool NameAfterSeparator(const std::string& text, std::string* name) {
  size_t at = text.rfind('/');
  if (at == std::string::npos) at = text.rfind('\\');
  if (at == std::string::npos) at = text.rfind(' ');
  if (at == std::string::npos) return false;
  *name = text.substr(at + 1);
  return true;
}

std::string TrimmedRight(std::string s) {
  const size_t e = s.find_last_not_of(" \t\r\n");
  s.erase(e == std::string::npos ? 0 : e + 1);
  return s;
}

// A name that could end the command or start another one is no map name.
bool UsableInCommand(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '"' || c == ';') return false;
  return true;
}
}  // namespace

int MapKind(const std::string& name) {
  if (StartsWith(name, "cs_")) return 1;
  if (StartsWith(name, "de_")) return 2;
  return 0;
}

bool CRconMaps::Ready() const { return session && session->State() == RconState::Ready; }

bool CRconMaps::ReadMapsReply(const std::string& text, bool checkOnly) {
  ReadControls();
  int recognised = 0, foreign = 0;
  bool added = false;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.find("Dir: ") != std::string::npos || line.find("---") != std::string::npos) {
      ++recognised;
      continue;
    }
    const bool fs = StartsWith(line, "(fs) ");
    if (!fs && !StartsWith(line, "(pak) ")) {
      std::string rest = TrimmedRight(line);
      rest.erase(std::remove(rest.begin(), rest.end(), ' '), rest.end());
      ++(rest.empty() ? recognised : foreign);
      continue;
    }
    std::string name;
    if (!NameAfterSeparator(line, &name)) continue;
    ++recognised;
    if (shortNames && name.empty()) continue;
    if (checkOnly) continue;
    // Without short names the row shows the path as the server printed it.
    MapRow row{shortNames ? name : TrimmedRight(line.substr(fs ? 5 : 6)), MapKind(name)};
    rows.insert(rows.begin(), std::move(row));
    added = true;
  }
  if (added) RowsChanged();
  if (session) session->General().RefreshConnectionState();
  return recognised >= 1 && foreign <= 2;
}

void CRconMaps::ClearMapRows() {
  rows.clear();
  selected = -1;
  RowsChanged();
}

void CRconMaps::AppendMapListText(const std::string& text, bool replace) {
  if (replace) mapListText.clear();
  mapListText += text;
}

void CRconMaps::ResetConnection() {
  mapListText.clear();
  ClearMapRows();
}

void CRconMaps::FillControlInputs(RconControlInputs& in) const {
  in.mapRowSelected = selected >= 0 && selected < static_cast<int>(rows.size());
}

void CRconMaps::LoadSettings() {
  if (!session) return;
  shortNames = session->Settings().m_rcon_m_shortnames;
  kickAll = session->Settings().m_rcon_m_KickAll;
}

void CRconMaps::StorePageSettings() {
  if (!session) return;
  ReadControls();
  session->Settings().m_rcon_m_shortnames = shortNames;
  session->Settings().m_rcon_m_KickAll = kickAll;
}

void CRconMaps::OnShortNames() {
  StorePageSettings();
  ClearMapRows();
  ReadMapsReply(mapListText, false);
}

void CRconMaps::LoadMaps() {
  if (!Ready()) return;
  session->Socket().state = RconState::GettingMaps;
  session->General().RefreshConnectionState();
  session->Send("maps *\n\n");
}

std::string CRconMaps::GetSelectedMapName() {
  if (!Ready()) return {};
  ReadControls();
  if (selected < 0 || selected >= static_cast<int>(rows.size())) return {};
  // Either form of the row (short name or whole path) gives the bare name:
  // after the last separator, without its extension.
  std::string name = rows[selected].name;
  if (std::string bare; NameAfterSeparator(name, &bare)) name = bare;
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  if (name.empty() || !UsableInCommand(name)) {
    session->GetPrompt().Message("Invalid map!", "Error", PromptIcon::Error);
    return {};
  }
  return name;
}

void CRconMaps::NoMapSelected() {
  if (session) session->GetPrompt().Message("Please select a map first!", "Error", PromptIcon::Error);
}

void CRconMaps::ChangeMap() {
  ReadControls();
  const std::string name = GetSelectedMapName();
  if (name.empty()) return NoMapSelected();
  session->Send((kickAll ? "map " : "changelevel ") + name + "\n\n");
}

void CRconMaps::VoteMap() {
  const std::string name = GetSelectedMapName();
  if (name.empty()) return NoMapSelected();
  if (session->General().AdminModPresent())
    session->Send("admin_command admin_vote_map " + name);
  else
    session->Send("cm_votemap " + name);
}

void CRconMaps::StartVote() {
  if (Ready()) session->Send("admin_command admin_startvote\n\n");
}

void CRconMaps::CancelVote() {
  if (Ready()) session->Send("admin_command  admin_cancelvote\n\n");
}

void CRconMaps::DenyMap() {
  const std::string name = GetSelectedMapName();
  if (!name.empty()) session->Send("admin_command admin_denymap " + name + "\n\n");
}
