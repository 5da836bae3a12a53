// The game's console dump (condump000.txt) as the in-game poll reads it: the
// marker lines pick a command, the status listing gives names and WonIDs, and
// the answer becomes console commands that the game runs. The first byte sets
// the scene (bit 0: a music player runs; bit 1: an online account is set),
// the rest is the dump.
//
// Checks: every answer line is one of the formatter's shapes ("developer 0/1",
// "condump", an empty line, "echo ORV_INGAME_CTRL_<known command>",
// `echo [ORV] ...` or `echo "[ORV] ..."` closed by its quote), and the parts
// taken from the dump, the database or the player's window title hold no ';',
// double quote, CR, LF or control byte; a look-up lists exactly the players it
// counts as found; an add stores no more names than it processed players, so a
// comma in a name cannot split it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzLines.h"
#include "FuzzPlayerDatabase.h"
#include "core/SettingsRecord.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/DesktopMessaging.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/WindowSystem.h"
#include "players/WonIDDatabase.h"
#include "session/IngameControl.h"
#include "support/FakeWindowSystem.h"

namespace {

constexpr WindowId kPlayerWindow = 5;

// A music player whose title tries to end the echo and start a command.
struct MusicDesktop final : DesktopMessaging {
  bool running = false;
  std::vector<DesktopWindow> TopLevelWindows() override {
    if (!running) return {};
    return {DesktopWindow{kPlayerWindow, "Winamp v2.x", ""}};
  }
  std::vector<DesktopWindow> ChildWindows(WindowId) override { return {}; }
  WindowId TrillianInputWindow(WindowId) override { return 0; }
  bool IsWindow(WindowId w) override { return running && w == kPlayerWindow; }
  bool HasMircBlock() override { return false; }
  bool WriteMircBlock(std::string_view) override { return false; }
  std::string ReadMircBlock() override { return {}; }
  intptr_t SendWindowMessage(WindowId, uint32_t, uintptr_t, intptr_t) override { return 0; }
  bool PostWindowMessage(WindowId w, uint32_t, uintptr_t, intptr_t) override { return IsWindow(w); }
  std::string WindowText(WindowId) override { return "1. a\"b;quit\r\nc\x01\t - Winamp"; }
};

// Nothing leaves the machine: no lookup host is set, and a request would fail.
struct NoHttp final : HttpClient {
  std::unique_ptr<HttpRequest> Get(const std::string&, const HttpRequestOptions&, std::string*) override {
    return nullptr;
  }
};

bool SafeByte(unsigned char c) { return c >= 0x20 && c != 0x7F && c != '"' && c != ';'; }

bool AllSafe(std::string_view text) {
  for (unsigned char c : text)
    if (!SafeByte(c)) return false;
  return true;
}

// One line of the answer; counts the quoted player lines.
bool LineHasItsShape(std::string_view line, int& quoted) {
  if (line.empty() || line == "developer 1" || line == "developer 0" || line == "condump") return true;
  constexpr std::string_view kRequest = "echo ORV_INGAME_CTRL_";
  if (line.starts_with(kRequest)) return FindIngameCommand(line.substr(kRequest.size())) != nullptr;
  constexpr std::string_view kPlain = "echo [ORV] ";
  if (line.starts_with(kPlain)) return AllSafe(line.substr(kPlain.size()));
  constexpr std::string_view kQuoted = "echo \"[ORV] ";
  if (!line.starts_with(kQuoted) || !line.ends_with('"')) return false;
  std::string inner(line.substr(kQuoted.size(), line.size() - kQuoted.size() - 1));
  // The formatter's own column gap is the one control byte it writes.
  const size_t gap = inner.find(" \t\t - ");
  if (gap == std::string::npos) return false;
  inner.erase(gap, 5);
  ++quoted;
  return AllSafe(inner);
}

size_t NamesInDatabase(const CWonIDDatabase& db) {
  size_t n = 0;
  db.ForEachEntry([&](WonIDEntry& e) { n += FuzzNamesInList(e.names); });
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t scene = data[0];
  const std::string dump(reinterpret_cast<const char*>(data + 1), size - 1);

  CSettingsRecord settings;
  settings.m_ingameFolder = "/nonexistent/";  // the poll's files are not touched here
  settings.m_blacklistHost.clear();
  if (scene & 2) {
    settings.m_PV_looigu_kucp = "user";
    settings.m_XC_zvqgci_xx = "password";
  }
  FakeWindowSystem windows;
  MusicDesktop desktop;
  desktop.running = (scene & 1) != 0;
  NoHttp http;
  QuietPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  CWonIDDatabase db({prompt, clock, clipboard});
  // Known players whose stored texts try to break out of the echo.
  db.CreateSightedEntry(1, 1, "friend\";quit");
  db.CreateSightedEntry(2, 3 | WonIDFlag::kBanned, "lamer, with comma")->comment = "a\"b;c\r\nd\x7f";
  db.CreateSightedEntry(3, 12, "cheat\ner\x02")->comment = "plain";
  db.CreateSightedEntry(4, 6, "auto")->comment = ";;;";
  const size_t namesBefore = NamesInDatabase(db);

  CIngameControl control(
      IngameSeams{settings, windows, desktop, http, [&db] { return &db; }, [](int) {}, nullptr});
  const std::string answer = control.AnswerConsoleDump(dump);
  if (control.downloader) std::abort();  // no lookup host: nothing may start

  int quoted = 0;
  for (const std::string_view line : FuzzLines(answer))
    if (!LineHasItsShape(line, quoted)) std::abort();

  // The count line comes after the player lines, whose names may imitate it.
  int checked = -1, found = -1;
  const size_t counted = answer.rfind("lookup - checked ");
  if (counted != std::string::npos)
    std::sscanf(answer.c_str() + counted, "lookup - checked %d players, found %d", &checked, &found);
  if (found >= 0 && (found > checked || found != quoted)) std::abort();
  if (found < 0 && quoted != 0) std::abort();

  int processed = 0;
  const size_t added = answer.rfind("database add - processed ");
  if (added != std::string::npos)
    std::sscanf(answer.c_str() + added, "database add - processed %d players", &processed);
  if (NamesInDatabase(db) > namesBefore + static_cast<size_t>(processed)) std::abort();
  return 0;
}
