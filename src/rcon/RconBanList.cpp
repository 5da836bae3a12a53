#include "rcon/RconBanList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/StringTests.h"
#include "core/Address.h"
#include "core/SettingsRecord.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDKeyText.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconControls.h"
#include "rcon/RconSession.h"
#include "rcon/RconText.h"

namespace {
bool IsBlank(char c) { return c == ' '; }

std::string TrimRight(std::string s) {
  const size_t e = s.find_last_not_of(" \t\r\n");
  s.erase(e == std::string::npos ? 0 : e + 1);
  return s;
}

std::string TrimLeftBlanks(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A WonID in the row's digits (wrapping at 32 bits like the key it becomes).
uint32_t DecimalKey(const std::string& digits) {
  uint32_t v = 0;
  for (char c : digits) v = v * 10 + static_cast<uint32_t>(c - '0');
  return v;
}

// Digits whose number is at most `most` (any count of leading zeros).
bool DigitsUpTo(std::string_view digits, uint64_t most) {
  if (digits.empty() || !IsAllDigits(digits)) return false;
  uint64_t v = 0;
  for (char c : digits) {
    v = v * 10 + static_cast<uint64_t>(c - '0');
    if (v > most) return false;
  }
  return true;
}

// An address or the first parts of one, as "addip" takes it: one to four
// parts of 0-255, none empty. Leading zeros stay, as the ban list shows
// addresses (001.002.003.004).
bool IsAddressFilter(std::string_view text) {
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const size_t dot = text.find('.', start);
    const std::string_view digits = dot == std::string_view::npos ? text.substr(start) : text.substr(start, dot - start);
    if (!DigitsUpTo(digits, 255)) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
  return false;  // a fifth part
}
}  // namespace

CRconBanList::CRconBanList() = default;

CRconBanList::~CRconBanList() {
  SetDatabase(nullptr);
  ClearBanRows();
}

bool CRconBanList::Ready() const { return session && session->State() == RconState::Ready; }

void CRconBanList::SetDatabase(CWonIDDatabase* database) {
  if (m_database && m_listener) m_database->RemoveChangeListener(m_listener);
  m_listener = 0;
  m_database = database;
  if (m_database)
    m_listener = m_database->AddChangeListener([this](WonIDChange, const WonIDEntry*) { RelinkDatabaseEntries(); });
  RelinkDatabaseEntries();
}

void CRconBanList::FillControlInputs(RconControlInputs& in) const {
  const int mark = m_view->SelectionMark();
  in.banRowSelected = mark >= 0 && mark < m_view->RowCount();
}

void CRconBanList::Push(int type, std::string value, std::string time) {
  BanRow* row = new BanRow{m_head, nullptr, type, std::move(value), std::move(time)};
  m_head = row;
}

bool CRconBanList::ReadBanReply(const std::string& text, bool countOnly) {
  m_view->ReadFields();
  if (text.find('\n') == std::string::npos) return false;
  int recognised = 0, unrecognised = 0;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = TrimRight(text.substr(start, end - start));
    size_t p = line.find(" : ");
    std::string time = p == std::string::npos ? std::string() : TrimRight(WithoutBlanks(line.substr(p + 3)));

    // "listid" lines begin with a running number: "1 123456 : 5.000 min".
    if (p != std::string::npos) {
      const size_t lead = line.find_first_not_of(' ');
      const std::string left = TrimLeftBlanks(line.substr(0, p));
      const size_t n = left.find(' ');
      if (n != std::string::npos && n >= 1) {
        const std::string number = left.substr(0, n);
        const std::string rest = TrimLeftBlanks(left.substr(n));
        if (!rest.empty() && IsAllDigits(number) && IsAllDigits(rest)) {
          line = TrimLeftBlanks(line.substr(lead + n));
          p = line.find(" : ");
        }
      }
    }

    if (p == std::string::npos || p < 1 || time.empty()) {
      std::string lower = line;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.find("filter list") != std::string::npos || WithoutBlanks(lower).empty())
        ++recognised;
      else
        ++unrecognised;
      continue;
    }

    // The key: an address whose groups the server fills with leading
    // blanks (they read as zeros), or a WonID's digits.
    std::string key = line.substr(0, p);
    bool valid = true, allDigits = true;
    int dots = 0, group = 0;
    for (char& c : key) {
      if (std::isdigit(static_cast<unsigned char>(c))) {
        ++group;
      } else if (IsBlank(c)) {
        c = '0';
        ++group;
        allDigits = false;
      } else if (c == '.') {
        allDigits = false;
        if (group == 2 || group == 3)
          ++dots;
        else
          valid = false;
        group = 0;
      } else {
        valid = false;
        break;
      }
    }
    if (valid && dots == 3 && (group == 2 || group == 3)) {
      ++recognised;
      if (!countOnly) Push(BanType::kAddress, key, time);
    } else if (!valid || !allDigits) {
      ++unrecognised;
    } else {
      ++recognised;
      if (!countOnly) Push(BanType::kWonID, key, time);
    }
  }
  if (recognised < 1 || unrecognised >= 3) return false;
  if (!countOnly) RefillList();
  return true;
}

std::optional<uint32_t> CRconBanList::RowKey(const BanRow& row) {
  uint32_t key = 0;
  if (row.type == BanType::kWonID && IsAllDigits(row.value)) {
    key = DecimalKey(row.value);
  } else if (row.type == BanType::kAddress) {
    uint32_t ip = 0;
    int port = 0;
    if (NormalizeAddress(row.value, row.value.size(), &ip, &port, PortMode::Optional).empty()) return std::nullopt;
    key = ip;
  }
  if (key == 0) return std::nullopt;
  return key;
}

void CRconBanList::Link(BanRow& row, bool keepWithoutKey) {
  const std::optional<uint32_t> key = RowKey(row);
  if (!key || !m_database) {
    if (!keepWithoutKey || !m_database) row.entry = nullptr;
    return;
  }
  const bool isIp = row.type == BanType::kAddress;
  WonIDEntry* entry = m_database->FindEntry(*key, isIp ? 1 : 0);
  const int autoAdd = m_database->AutoAddFlags();
  const bool adding = (autoAdd & (WonIDAutoAdd::kAll | WonIDAutoAdd::kRconOnly)) != 0;
  if (!entry && adding && !isIp)
    entry = m_database->CreateEntry(*key, WonIDFlag::kBanListWonID, "", "");
  else if (!entry && adding && isIp && !(autoAdd & WonIDAutoAdd::kNoIp))
    entry = m_database->CreateEntry(*key, WonIDFlag::kBanListIp, "", "");
  row.entry = entry;
}

void CRconBanList::RefillList() {
  if (!m_view->HasList()) return;
  std::vector<BanRow*> rows;
  for (BanRow* r = m_head; r; r = r->next) {
    Link(*r, true);
    rows.push_back(r);
  }
  m_refilling = true;
  m_view->SetRows(rows);
  RestorePick();
  m_refilling = false;
}

// The rows were overwritten and sorted: the pick goes back onto its ban, or
// nothing stays picked while that ban is not listed (a later part of the
// list may still bring it).
void CRconBanList::RestorePick() {
  int row = -1;
  for (int i = 0, n = m_view->RowCount(); m_picked && i < n && row < 0; ++i) {
    const BanRow* r = m_view->RowAt(i);
    if (r && r->type == m_picked->type && r->value == m_picked->value) row = i;
  }
  if (m_view->SelectionMark() != row) m_view->SelectRow(row);
}

void CRconBanList::OnSelectionChanged() {
  if (m_refilling) return;
  const BanRow* row = m_view->RowAt(m_view->SelectionMark());
  if (row)
    m_picked = Pick{row->type, row->value};
  else
    m_picked.reset();
}

void CRconBanList::ResetConnection() {
  ClearBanRows();
  m_picked.reset();  // another server's bans
}

void CRconBanList::RelinkDatabaseEntries() {
  for (BanRow* r = m_head; r; r = r->next) Link(*r, false);
  if (m_view->HasList()) m_view->Redraw();
}

void CRconBanList::ClearBanRows() {
  // The pick outlives the rows: the next list puts it back.
  m_refilling = true;
  if (m_view->HasList()) m_view->DeleteAllRows();
  m_refilling = false;
  while (m_head) {
    BanRow* next = m_head->next;
    delete m_head;
    m_head = next;
  }
}

std::string CRconBanList::CellText(const BanRow& row, int column) const {
  switch (column) {
    case 0: return row.type == BanType::kAddress ? "IP" : row.type == BanType::kWonID ? "WonID" : "";
    case 1: return row.value;
    case 2: return row.time;
    default: break;
  }
  if (!row.entry) return {};
  switch (column) {
    case 3: return GetNamesDisplayText(row.entry->names);
    case 4: return row.entry->comment;
    case 5:
      if (m_database) return m_database->Groups()[row.entry->Group()].name;
      return {};
    default: return {};
  }
}

int CompareBanRows(const BanRow* first, const BanRow* second, int sortColumn, bool ascending,
                   const CRconBanList& page) {
  if (!first || !second) return 0;
  auto text = [&](const BanRow& r) {
    if (sortColumn == 0) return std::string(r.type == BanType::kAddress ? "IP" : "WonID");
    return page.CellText(r, sortColumn);
  };
  std::string a = text(*first), b = text(*second);
  int result;
  if (IsAllDigits(a) && IsAllDigits(b)) {
    const unsigned long long x = std::strtoull(a.c_str(), nullptr, 10), y = std::strtoull(b.c_str(), nullptr, 10);
    result = x > y ? -1 : x < y ? 1 : 0;
  } else {
    a = Upper(std::move(a));
    b = Upper(std::move(b));
    if (a.empty() && !b.empty())
      result = -1;
    else if (!a.empty() && b.empty())
      result = 1;
    else {
      const int c = std::strcmp(a.c_str(), b.c_str());
      result = c > 0 ? -1 : c < 0 ? 1 : 0;
    }
  }
  return ascending ? -result : result;
}

void CRconBanList::OnLoadBanList() {
  if (!Ready()) return;
  session->Socket().state = RconState::GettingBans;
  session->General().RefreshConnectionState();
  session->Send("listip\n\n");
  session->Send("listid\n\n");
}

void CRconBanList::OnRemoveFromBanList() {
  if (!Ready()) return;
  const int mark = m_view->SelectionMark();
  const int count = m_view->RowCount();
  if (mark < 0 || mark > count) return OnLoadBanList();
  const BanRow* row = m_view->RowAt(mark);
  if (!row) return;  // the empty cells below the last row
  const std::string type = CellText(*row, 0);
  if (type == "WonID")
    session->Send("removeid " + row->value + "\n\n");
  else if (type == "IP")
    session->Send("removeip " + row->value + "\n\n");
  else
    return;
  OnLoadBanList();
}

void CRconBanList::OnBan() {
  m_view->ReadFields();
  if (!Ready()) return;
  const size_t b = banText.find_first_not_of(' ');
  banText = b == std::string::npos ? std::string() : banText.substr(b, banText.find_last_not_of(' ') - b + 1);
  // Digits are a WonID (a number that fits one; nothing at all stays the
  // banid it always was) and digits with dots an address. Anything else (a
  // later engine's id, a separator that would end the command early, a
  // number no WonID can be, 999.1.1.1) would go out as a ban of something
  // that is none, or run more.
  uint32_t id = 0;
  const bool wonId = banText.empty() || ParseWonIDDigits(banText, &id);
  if (!wonId && !IsAddressFilter(banText)) {
    session->GetPrompt().Message(
        "The ban text must be a WonID (digits only) or an IP address (digits and dots). Nothing was sent.", "Ban",
        PromptIcon::Error);
    return;
  }
  // The minutes may come unchecked from the settings file.
  uint32_t mins = 0;
  if (!ReadMinutes(minutes, &mins)) {
    session->GetPrompt().Message("The minutes must be a number (0 bans for good). Nothing was sent.", "Ban",
                                 PromptIcon::Error);
    return;
  }
  const std::string command = (wonId ? "banid " : "addip ") + std::to_string(mins) + " " + banText + "\n\n";
  if (wonId && !banText.empty() && !IsUniqueWonId(id)) {
    // An id many players share: the ban reaches all of them.
    const std::string what = id == 0 ? "0 is the id of every bot and of every player the server knows no id of"
                                     : "4294967295 is the id every LAN or unauthenticated player shares";
    if (session->GetPrompt().AskWithDefault(what + ": this bans all of them.\n\nSend the ban anyway?", "Ban",
                                            PromptButtons::YesNo, PromptIcon::Warning,
                                            PromptAnswer::No) != PromptAnswer::Yes)
      return;
    if (!Ready()) return;  // the session ended while the question was open
  }
  session->Send(command);
  OnLoadBanList();
}

void CRconBanList::OnWriteIp() {
  if (Ready()) session->Send("writeip\n\n");
}

void CRconBanList::OnWriteId() {
  if (Ready()) session->Send("writeid\n\n");
}

void CRconBanList::OnMinutesChanged() {
  m_view->ReadFields();
  if (session) session->Settings().m_rcon_b_bannTime = minutes;
}

void CRconBanList::LoadSettings() {
  if (session) minutes = session->Settings().m_rcon_b_bannTime;
  m_view->ShowFields();
}
