#include "session/IngameControl.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopMessaging.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEntry.h"
#include "rcon/VisibleWidth.h"
#include "session/BlacklistReply.h"
#include "session/HttpDownloader.h"
#include "session/IngameTemplates.h"
#include "session/IngameText.h"

namespace {

constexpr const char* kReset = "\ndeveloper 0\n";
constexpr const char* kWinampClasses[] = {"STUDIO", "Winamp v2.x", "Winamp v1.x"};
constexpr int kDumpSettleMs = 300;
constexpr int kVolumeRepeatPauseMs = 30;

constexpr IngameCommand kCommands[] = {
    {"WA_NT", 0, 'B', "Next track", ""},
    {"WA_PT", 0, 'Z', "Previous track", ""},
    {"WA_PL", 0, 'X', "Play", ""},
    {"WA_ST", 0, 'V', "Stop", ""},
    {"WA_PA", 0, 'C', "Pause", ""},
    {"WA_V-", 0, kVkDown, "Volume down", ""},
    {"WA_V+", 0, kVkUp, "Volume up", ""},
    {"WA_TI", 2, 0, "Title info", ""},
    {"WA_CL", 3, 0, "Close", ""},
    {"DB", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DB2\ncondump\n"},
    {"DB_ADD", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DB_ADD2\ncondump\n"},
    {"DB_ONLINE", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DB_ONLINE2\ncondump\n"},
    {"DB_ONLINEP", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DB_ONLINEP2\ncondump\n"},
    {"DB_NOT_AA", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DB_NOTAA2\ncondump\n"},
    {"DB_CL", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DB_CL2\ncondump\n"},
    {"DB_FR", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DB_FR2\ncondump\n"},
    {"DB_BANN", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DB_BANN2\ncondump\n"},
    {"DBC_NOT_AA", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DBC_NOTAA2\ncondump\n"},
    {"DBC_CL", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DBC_CL2\ncondump\n"},
    {"DBC_FR", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DBC_FR2\ncondump\n"},
    {"DBC_BANN", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DBC_BANN2\ncondump\n"},
    {"DBC", kFirstStage, 0, "", "echo ORV_INGAME_CTRL_DBC2\ncondump\n"},
    {"DB2", 4, 0, "WonID database lookup", ""},
    {"DB_ADD2", 5, 0, "WonID database add", ""},
    {"DB_ONLINE2", 6, 0, " Online cheater lookup running...", ""},
    {"DB_ONLINEP2", 7, 0, " Public online cheater lookup running...", ""},
    {"DB_NOTAA2", 8, 0, "", ""},
    {"DB_CL2", 9, 0, "", ""},
    {"DB_FR2", 10, 0, "", ""},
    {"DB_BANN2", 11, 0, "", ""},
    {"DBC_NOTAA2", 12, 0, "", ""},
    {"DBC_CL2", 13, 0, "", ""},
    {"DBC_FR2", 14, 0, "", ""},
    {"DBC_BANN2", 15, 0, "", ""},
    {"DBC2", 16, 0, "", ""},
};

// Which database entries a look-up lists (states 4 and 8-16; 12-16 show the
// comment instead of the names).
enum class Filter { All, NotNoneOrAuto, CheatersAndLamers, Friends, Banned };
struct LookupKind {
  int state;
  Filter filter;
  bool comment;
  const char* text;
};
constexpr LookupKind kLookups[] = {
    {4, Filter::All, false, " (viewing all known players)"},
    {8, Filter::NotNoneOrAuto, false, " (don't viewing grp. none and auto-added)"},
    {9, Filter::CheatersAndLamers, false, " (viewing cheater and lamer groups only)"},
    {10, Filter::Friends, false, " (viewing friend and clanmate group only)"},
    {11, Filter::Banned, false, " (viewing players with banned flag only)"},
    {12, Filter::NotNoneOrAuto, true, " (don't viewing grp. none and auto-added)"},
    {13, Filter::CheatersAndLamers, true, " (viewing cheater and lamer groups only)"},
    {14, Filter::Friends, true, " (viewing friend and clanmate group only)"},
    {15, Filter::Banned, true, " (viewing players with banned flag only)"},
    {16, Filter::All, true, " (viewing all known players)"},
};

const LookupKind* FindLookup(int state) {
  for (const LookupKind& k : kLookups)
    if (k.state == state) return &k;
  return nullptr;
}

bool Passes(Filter filter, const WonIDEntry& e) {
  const int g = e.Group();
  switch (filter) {
    case Filter::All: return true;
    case Filter::NotNoneOrAuto: return g != 0 && g != 6;
    case Filter::CheatersAndLamers: return g == 3 || g == 4 || g == 5 || g == 11 || g == 12;
    case Filter::Friends: return g == 1 || g == 2;
    case Filter::Banned: return e.IsBanned();
  }
  return false;
}

std::string TabsToBlanks(std::string_view line) {
  std::string out(line);
  for (char& c : out)
    if (c == '\t') c = ' ';
  return std::string(TrimBothBlanks(out));
}

void EraseAll(std::string& text, std::string_view what) {
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p)) text.erase(p, what.size());
}

// A player line of the game's status listing: the name between ` "` and
// `" `, then the WonID as the second field after it.
bool ParsePlayerLine(const std::string& line, std::string& name, uint32_t& wonid) {
  const size_t open = line.find(" \"");
  if (open == std::string::npos) return false;
  const size_t close = line.find("\" ", open + 2);
  if (close == std::string::npos) return false;
  name = line.substr(open + 2, close - open - 2);
  const size_t first = line.find(' ', close + 2);
  if (first == std::string::npos) return false;
  const size_t second = line.find(' ', first + 1);
  if (second == std::string::npos) return false;
  wonid = ToUnsigned(std::string_view(line).substr(first + 1, second - first - 1));
  return wonid != 0;
}

}  // namespace

const IngameCommand* FindIngameCommand(std::string_view word) {
  for (const IngameCommand& c : kCommands)
    if (word == c.word) return &c;
  return nullptr;
}

WindowId FindGameWindow(WindowSystem& windows) {
  for (const WindowInfo& w : windows.TopLevelWindows())
    if (w.className == kGameWindowClass) return w.id;
  return 0;
}

int SendIngameScript(WindowSystem& windows, const std::string& folder, const std::string& script, int keyIndex) {
  const WindowId game = FindGameWindow(windows);
  if (!AtomicFile::Save(folder + kIngameAnswerFile, script).ok) return 1;
  if (!game) return 1;
  return windows.PressFunctionKey(game, keyIndex) ? 0 : 1;
}

std::string WinampShownTitle(const std::string& windowTitle) {
  size_t cut = windowTitle.find(" - Winamp");
  if (cut == std::string::npos) cut = windowTitle.find("Winamp");
  return cut == std::string::npos ? windowTitle : windowTitle.substr(0, cut);
}

std::string WinampComparableTitle(const std::string& shownTitle) {
  std::string t = shownTitle;
  for (const char* state : {"(playing)", "(paused)", "(stopped)"}) EraseAll(t, state);
  return std::string(TrimBothBlanks(t));
}

CIngameControl::CIngameControl(IngameSeams seams) : m_s(std::move(seams)) {}
CIngameControl::~CIngameControl() = default;

void CIngameControl::Sleep(int ms) {
  if (m_s.sleep) m_s.sleep(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CIngameControl::Send(const std::string& script) {
  // The key the installed scripts were bound to.
  SendIngameScript(m_s.windows, m_s.settings.m_ingameFolder, script, IngameValuesFrom(m_s.settings, "").keyIndex);
}

void CIngameControl::FindWinamp() {
  if (winampWnd && !m_s.messaging.IsWindow(winampWnd)) {
    winampWnd = 0;
    winampSearchCount = 2;
  }
  if (!winampWnd && winampSearchCount > 2) {
    winampSearchCount = 0;
    const std::vector<DesktopWindow> windows = m_s.messaging.TopLevelWindows();
    for (const char* cls : kWinampClasses) {
      for (const DesktopWindow& w : windows)
        if (w.className == cls) {
          winampWnd = w.id;
          break;
        }
      if (winampWnd) break;
    }
  }
  ++winampSearchCount;
}

bool CIngameControl::FinishBlacklistQuery() {
  if (!downloader || downloader->State() == CHttpDownloader::kRunning) return false;
  const bool done = downloader->State() == CHttpDownloader::kDone;
  if (blacklistQueryKind == 6 || blacklistQueryKind == 7) {
    // A failed transfer may leave an old or partial reply behind: only a
    // finished one is read.
    const std::string p =
        done ? FormatBlacklistReply(m_s.settings.m_ingameFolder + kBlacklistReplyFile, blacklistNames, blacklistIds,
                                    blacklistQueryKind == 7, m_s.settings.m_HL_ingame_say)
             : std::string(kBlacklistFailed);
    Send("developer 1\n" + p + kReset);
  }
  if (!done && m_s.notice) {
    const std::string why = downloader->ErrorText();
    if (!why.empty()) m_s.notice(why);
  }
  blacklistQueryKind = -1;
  downloader.reset();
  return true;
}

void CIngameControl::StopBlacklistQuery() {
  downloader.reset();
  blacklistQueryKind = -1;
}

bool CIngameControl::CheckWinampTitle() {
  if (!winampWnd || winampTitleCount <= 2) {
    ++winampTitleCount;
    return false;
  }
  winampTitleCount = 0;
  const std::string shown = WinampShownTitle(m_s.messaging.WindowText(winampWnd));
  const std::string compared = WinampComparableTitle(shown);
  const bool changed = !compared.empty() && compared != lastWinampTitle;
  lastWinampTitle = compared;
  if (changed) Send("developer 1\necho [ORV] WinAmp title: " + ConsoleSafeText(shown) + kReset);
  return changed;
}

void CIngameControl::PollIngameControl() {
  const std::string& folder = m_s.settings.m_ingameFolder;
  if (folder.empty()) return;
  FindWinamp();
  if (FinishBlacklistQuery()) return;
  if (CheckWinampTitle()) return;

  const std::string dumpPath = folder + kConsoleDumpFile;
  std::string dump;
  if (::access(dumpPath.c_str(), R_OK) != 0) return;
  Sleep(kDumpSettleMs);  // the game may still be writing it
  const bool read = ReadWholeFile(dumpPath, dump, nullptr, 64u << 20);
  ::unlink(dumpPath.c_str());
  if (!read) return;
  const std::string script = AnswerConsoleDump(dump);
  if (!script.empty()) Send(script);
}

std::string CIngameControl::AnswerConsoleDump(const std::string& dump) {
  int state = 0;
  int key = 0;
  std::string collected;
  Answer a;
  for (const std::string& raw : SplitLinesLimited(dump)) {
    const std::string line = TabsToBlanks(raw);
    if (state != 0) collected += "\n" + line;
    if (line.rfind(kIngameMarker, 0) != 0) continue;
    if (const IngameCommand* c = FindIngameCommand(std::string_view(line).substr(std::string_view(kIngameMarker).size()))) {
      // The last marker decides: a music key drops an earlier request too.
      if (c->winampKey) {
        key = c->winampKey;
      } else {
        state = c->state;
        key = 0;
      }
      a.notice = c->notice;
      a.request = c->request;
    }
    if (state < 4 || state > 16) collected.clear();
  }

  if (key) state = 1;
  if (state == 0) return {};
  if (state <= 3) WinampAction(state, key, a);
  else if (state <= 16) PlayerLookup(state, collected, a);
  return "developer 1\n" + a.notice + kReset + "\n" + a.request;
}

void CIngameControl::WinampAction(int state, int key, Answer& a) {
  a.notice = "  WinAmp - " + a.notice;
  if (!winampWnd) {
    a.notice += " - failed (WinAmp is not running)";
  } else {
    a.notice += " - successful.";
    if (state == 1) {
      const int presses = (key == kVkUp || key == kVkDown) ? 4 : 1;
      for (int i = 0; i < presses; ++i) {
        if (i > 0) Sleep(kVolumeRepeatPauseMs);
        m_s.messaging.PostWindowMessage(winampWnd, kWmKeyDown, static_cast<uintptr_t>(key), 0);
        m_s.messaging.PostWindowMessage(winampWnd, kWmKeyUp, static_cast<uintptr_t>(key), 0);
      }
    } else if (state == 2) {
      a.request = "developer 1\necho [ORV] WinAmp title: " +
                  ConsoleSafeText(WinampShownTitle(m_s.messaging.WindowText(winampWnd))) + kReset;
    } else if (state == 3) {
      m_s.messaging.PostWindowMessage(winampWnd, kWmClose, 0, 0);
      winampWnd = 0;
    }
  }
  a.notice = "echo [ORV] InGame control" + a.notice;
}

void CIngameControl::PlayerLookup(int state, std::string c, Answer& a) {
  const size_t header = c.find("frag time ping loss adr");
  const size_t lf = header == std::string::npos ? header : c.find('\n', header);
  const size_t users = lf == std::string::npos ? lf : c.find("users", lf);
  if (users == std::string::npos) {
    a.notice = "\necho [ORV] Parsing players failed. Not in a game?\n";
    a.request.clear();
    return;
  }
  c = c.substr(lf, users - lf);
  const bool online = state == 6 || state == 7;
  const bool queryRunning = online && downloader != nullptr;
  if (online && !queryRunning) {
    blacklistNames.clear();
    blacklistIds.clear();
  }

  const LookupKind* lookup = FindLookup(state);
  CWonIDDatabase* database = m_s.database ? m_s.database() : nullptr;
  int checked = 0, found = 0;
  std::string lines;
  for (;;) {
    const size_t start = c.find("\n#");
    if (start == std::string::npos) break;
    const size_t end = c.find('\n', start + 2);
    if (end == std::string::npos) break;
    const std::string line = c.substr(start + 2, end - start - 2);
    c.erase(0, end);
    std::string name;
    uint32_t wonid = 0;
    if (!ParsePlayerLine(line, name, wonid)) continue;
    ++checked;
    if (state == 5) {
      if (database)
        database->AddOrMergeEntry(wonid, static_cast<uint32_t>(m_s.settings.m_HL_ingame_wonid_grp) & 0x1F, name,
                                      "");
      continue;
    }
    if (online) {
      if (!queryRunning) {
        blacklistNames.push_back(name);
        blacklistIds.push_back(wonid);
      }
      continue;
    }
    const WonIDEntry* e = database ? database->FindEntry(wonid, 0) : nullptr;
    if (!e || !lookup || !Passes(lookup->filter, *e)) continue;
    ++found;
    std::string group = database->Groups()[e->Group()].name;
    if (e->IsBanned()) group += "(b)";
    const std::string detail = lookup->comment ? e->comment : GetNamesDisplayText(e->names);
    lines += "echo \"[ORV] " + PadToVisibleWidth(ConsoleSafeText(name), 19) + " \t\t - " +
             PadToVisibleWidth(ConsoleSafeText(group), 15) + " - " + ConsoleSafeText(detail) + "\"\n";
  }

  char count[128];
  if (state == 5) {
    std::snprintf(count, sizeof count, "echo [ORV] WonID database add - processed %i players\n", checked);
    a.notice = count;
    return;
  }
  if (online) return StartBlacklistQuery(state, a);
  std::snprintf(count, sizeof count,
                state <= 11 ? "\necho [ORV] WonID database lookup - checked %i players, found %i\n"
                            : "\necho [ORV] WonID comm. database lookup - checked %i players, found %i\n",
                checked, found);
  a.notice = std::string("echo [ORV] WonID database lookup") + (lookup ? lookup->text : "") + "\n" + lines + count;
  a.request.clear();
}

void CIngameControl::StartBlacklistQuery(int state, Answer& a) {
  const CSettingsRecord& s = m_s.settings;
  a.request.clear();
  if (downloader) {
    a.notice = "echo [ORV] Error: Online query already active!!!\n";
    return;
  }
  if (s.m_PV_looigu_kucp.empty() || s.m_XC_zvqgci_xx.empty()) {
    a.notice = "echo [ORV] Error: Require username and password for a online query (see ingame settings)!!!\n";
    return;
  }
  const std::string url = BlacklistQueryUrl(s.m_blacklistHost, s.m_PV_looigu_kucp, s.m_XC_zvqgci_xx, blacklistIds);
  if (url.empty()) {
    // No lookup service is set: nothing leaves the machine.
    a.notice = kBlacklistFailed;
    return;
  }
  downloader = std::make_unique<CHttpDownloader>(m_s.http);
  downloader->url = url;
  downloader->localFile = s.m_ingameFolder + kBlacklistReplyFile;
  downloader->maxBytes = kBlacklistReplyMaxBytes;
  downloader->Start();
  blacklistQueryKind = state;
  a.notice = "echo [ORV] InGame control" + a.notice;
}
