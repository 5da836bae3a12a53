#include "platform/ProcessHelper.h"

#include <unistd.h>

#include <cstring>

#include "base/AsciiCase.h"
#include "base/StringTests.h"
#include "platform/Prompt.h"

namespace {

// Windows paths reach us too (a Wine game's command line), so both
// separators end a folder.
std::string FilePart(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Title of the hidden helper window the Windows media layer gives a program.
constexpr std::string_view kMediaHelperTitle = "mci command handling window";

bool IsMediaHelperWindow(const std::string& title) {
  return StartsWithIgnoringAsciiCase(title, kMediaHelperTitle);
}

}  // namespace

CProcessHelper::CProcessHelper(ProcessSpawner& processes, WindowSystem& windows, Prompt* prompt)
    : m_processes(processes), m_windows(windows), m_prompt(prompt) {}

bool CProcessHelper::MatchesExecutable(const ProcessInfo& p, const std::string& wanted) {
  if (wanted.empty()) return false;
  const std::string path = AsciiUpper(wanted);
  const std::string file = FilePart(path);
  // The executable's path, the name it was started by, the kernel's name:
  // a program run by an emulator shows up only in the last two.
  for (const std::string* seen : {&p.path, &p.argv0, &p.name}) {
    if (seen->empty()) continue;
    const std::string text = AsciiUpper(*seen);
    const std::string textFile = FilePart(text);
    if (text == path || text == path + ".EXE") return true;
    if (!file.empty() && (textFile == file || textFile == file + ".EXE")) return true;
  }
  return false;
}

std::string CProcessHelper::WantedExecutable(const std::string& name) {
  std::string target;
  return ResolveShortcut(name, target) ? target : name;
}

int CProcessHelper::FindProcess(const std::string& name, int n) { return Find(name, n, false); }

int CProcessHelper::FindOwnProcess(const std::string& name, int n) { return Find(name, n, true); }

int CProcessHelper::Find(const std::string& name, int n, bool ownOnly) {
  const std::string wanted = WantedExecutable(name);
  if (wanted.empty()) return 0;
  const unsigned uid = ::getuid();
  for (const ProcessInfo& p : m_processes.Processes()) {
    if ((ownOnly && p.uid != uid) || !MatchesExecutable(p, wanted)) continue;
    if (--n <= 0) return p.pid;
  }
  return 0;
}

bool CProcessHelper::TerminateProcessByName(const std::string& name) {
  // Only our own processes can be ended: another user's of the same name,
  // listed first, must not hide ours.
  int pid = FindOwnProcess(name, 1);
  return pid != 0 && m_processes.Terminate(pid);
}

std::vector<WindowInfo> CProcessHelper::CandidateWindows(int pid) {
  std::vector<WindowInfo> result;
  if (pid <= 0) return result;
  for (WindowInfo& w : m_windows.TopLevelWindows())
    if (w.pid == pid && !w.owned && !w.title.empty()) result.push_back(std::move(w));
  return result;
}

WindowId CProcessHelper::FindMainWindow(int pid) {
  for (const WindowInfo& w : CandidateWindows(pid))
    if (!IsMediaHelperWindow(w.title)) return w.id;
  return 0;
}

int CProcessHelper::CloseProcessWindow(int pid) {
  WindowId w = FindMainWindow(pid);
  if (!w) return 0;
  m_windows.Close(w);
  return 1;
}

int CProcessHelper::CloseProcessByName(const std::string& name) {
  int pid = FindOwnProcess(name, 1);
  return pid ? CloseProcessWindow(pid) : 0;
}

int CProcessHelper::ShowProcessWindow(int pid, bool hide, int mode) {
  for (const WindowInfo& w : CandidateWindows(pid)) {
    if (IsMediaHelperWindow(w.title)) continue;
    if (mode == 1) {
      hide ? m_windows.Minimise(w.id) : m_windows.Restore(w.id);
    } else if (mode != 2 || IsAllDigits(w.title)) {
      hide ? m_windows.Hide(w.id) : m_windows.Restore(w.id);
    }
    break;
  }
  return 0;
}

int CProcessHelper::ShowProcessWindowByName(const std::string& name, bool hide, int mode) {
  int pid = FindOwnProcess(name, 1);
  if (pid) ShowProcessWindow(pid, hide, mode);
  return 0;
}

WindowId CProcessHelper::FindIcqWindow() {
  const std::vector<WindowInfo> windows = m_windows.TopLevelWindows();
  for (int n = 1; const int pid = FindOwnProcess("icq.exe", n); ++n) {
    for (const WindowInfo& w : windows)
      if (w.pid == pid && !w.owned && !w.title.empty() && IsAllDigits(w.title)) return w.id;
  }
  return 0;
}

int CProcessHelper::ResolveShortcut(const std::string& path, std::string& target) {
  std::optional<std::string> resolved = m_processes.ResolveLink(path);
  if (!resolved) return 0;
  target = *resolved;
  return 1;
}

namespace {
// One token of `s` from `position`: a quoted group, ";" or a word.
int ScanToken(const std::string& s, size_t& position, size_t length, const std::string& separators,
              std::string& token) {
  token.clear();
  auto isSeparator = [&](char c) { return separators.find(c) != std::string::npos; };
  while (position < length && isSeparator(s[position])) ++position;
  if (position >= length) return CProcessHelper::kTokenEnd;
  if (s[position] == '"') {
    size_t close = s.find('"', position + 1);
    if (close == std::string::npos || close >= length) close = length;
    token = s.substr(position + 1, close - position - 1);
    position = close < length ? close + 1 : length;
  } else if (s[position] == ';') {
    token = ";";
    ++position;
  } else {
    size_t start = position;
    while (position < length && !isSeparator(s[position]) && s[position] != ';') ++position;
    token = s.substr(start, position - start);
  }
  if (token.size() == 2 && (token[0] == 'c' || token[0] == 'C') && (token[1] == 'd' || token[1] == 'D'))
    return CProcessHelper::kTokenCd;
  return token == ";" ? CProcessHelper::kTokenSeparator : CProcessHelper::kTokenWord;
}
}  // namespace

int CProcessHelper::NextToken(std::string& token) {
  token.clear();
  if (!m_source) return kTokenEnd;
  return ScanToken(*m_source, m_position, m_length, m_separators, token);
}

std::vector<std::string> CProcessHelper::SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t position = 0;
  std::string token;
  while (ScanToken(text, position, text.size(), " \t", token) != kTokenEnd) words.push_back(token);
  return words;
}

int CProcessHelper::ParseCommandLine(const std::string& line, std::string& folder, std::string& program,
                                     std::vector<std::string>& arguments) {
  folder.clear();
  program.clear();
  arguments.clear();
  m_source = &line;
  m_position = 0;
  m_length = line.size();
  int result = 0;
  int previous = kTokenEnd;
  for (;;) {
    std::string token;
    int code = NextToken(token);
    if (code == kTokenWord) {
      if (previous == kTokenCd) {
        if (!program.empty()) break;
        folder = token;
        std::string separator;
        code = NextToken(separator);
        if (code != kTokenSeparator) break;
      } else if (program.empty()) {
        program = token;
      } else {
        arguments.push_back(token);
      }
    } else if (code == kTokenEnd) {
      result = program.empty() ? 0 : 1;
      break;
    }
    previous = code;
  }
  m_source = nullptr;  // the line belongs to the caller
  return result;
}

int CProcessHelper::RunProgram(const std::string& target, const std::vector<std::string>& arguments,
                               const std::string& folder, bool wait, bool /*minimised*/) {
  std::string path;
  if (!ResolveShortcut(target, path)) path = target;
  ProcessSpawner::SpawnResult started = m_processes.Spawn(path, arguments, folder);
  if (!started.pid) {
    ReportError(started.error, target);
    return 0;
  }
  if (wait) {
    WaitForExit(started.pid);
    return 0;
  }
  return started.pid;
}

int CProcessHelper::WaitForExit(int pid) {
  int code = m_processes.WaitForExit(pid, -1);
  return code == ProcessSpawner::kStillRunning ? ProcessSpawner::kNoProcess : code;
}

bool CProcessHelper::FormatSystemMessage(int code, std::string& text) {
  const char* description = code > 0 ? ::strerrordesc_np(code) : nullptr;
  if (!description) {
    text = "Unknown error.";
    return false;
  }
  text = description;
  return true;
}

void CProcessHelper::ReportError(int code, const std::string& name) {
  std::string text;
  FormatSystemMessage(code, text);
  if (m_prompt) m_prompt->Message(name + "\n" + text, "orv", PromptIcon::Error);
}
