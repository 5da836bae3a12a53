#pragma once
#include <string>
#include <vector>

#include "platform/ProcessSpawner.h"
#include "platform/WindowSystem.h"

class Prompt;

// Finds, starts, waits for, closes and minimises other programs by their
// executable names. Callers create one for a task and delete it afterwards;
// every look-up takes a fresh process list, so results are never stale.
class CProcessHelper {
 public:
  // Codes of NextToken.
  enum TokenCode { kTokenCd = 0, kTokenWord = 1, kTokenSeparator = 2, kTokenEnd = 3 };

  // `prompt` shows error boxes; null keeps them quiet (probe tools, tests).
  CProcessHelper(ProcessSpawner& processes, WindowSystem& windows, Prompt* prompt = nullptr);
  virtual ~CProcessHelper() = default;

  // Id of the n-th running process whose executable matches `name` (n 0 and 1
  // both give the first), or 0. Every user's processes: a look at the table
  // only (the probe's); whatever acts on a process or decides by it uses
  // FindOwnProcess.
  int FindProcess(const std::string& name, int n = 1);
  // The same among our own user's processes only: another user's program of
  // the same name, anywhere on the machine, tells nothing about ours. Every
  // by-name operation below goes by it.
  int FindOwnProcess(const std::string& name, int n = 1);
  // Kills the first of our own user's matches; false when none.
  bool TerminateProcessByName(const std::string& name);

  // The process's first top-level window without owner whose title is set
  // and is not the media layer's hidden helper window; 0 when none.
  WindowId FindMainWindow(int pid);
  // Asks the main window to close: 1, or 0 when there is none.
  int CloseProcessWindow(int pid);
  int CloseProcessByName(const std::string& name);
  // Mode 1: minimise (hide set) or restore. Mode 2: hide or show, but only a
  // window titled with digits alone. Other modes: hide or show. Returns 0.
  int ShowProcessWindow(int pid, bool hide, int mode);
  int ShowProcessWindowByName(const std::string& name, bool hide, int mode);
  // Main window of our own user's running "icq.exe": its title is the
  // user's number.
  WindowId FindIcqWindow();

  // 1 when `path` is a shortcut (symbolic link) that resolves; `target` is
  // then the file it leads to.
  int ResolveShortcut(const std::string& path, std::string& target);

  // "cd FOLDER ; PROGRAM ARG ..." -> folder, program, arguments (a quoted
  // argument stays one argument). 1 on success, 0 otherwise.
  int ParseCommandLine(const std::string& line, std::string& folder, std::string& program,
                       std::vector<std::string>& arguments);
  // Next token of the text given to ParseCommandLine; returns a TokenCode.
  int NextToken(std::string& token);
  // Every token of `text` as a word, by the same rules (";" and "cd" included).
  static std::vector<std::string> SplitWords(const std::string& text);

  // Starts `target` (a shortcut is followed) with `arguments` in `folder`.
  // With `wait`, blocks until it ends and returns 0; otherwise its id. 0 and an
  // error box on failure. `minimised` has no portable meaning here and is ignored.
  int RunProgram(const std::string& target, const std::vector<std::string>& arguments, const std::string& folder,
                 bool wait, bool minimised);
  // Blocks until `pid` ends: its exit code, or -1 when there is no such process.
  int WaitForExit(int pid);

  virtual void ReportError(int code, const std::string& name);
  // The system's text for an errno value; false ("Unknown error.") when none.
  static bool FormatSystemMessage(int code, std::string& text);

  // The matching rule on its own: does process `p` run the executable `wanted`
  // (already followed when a shortcut)?
  static bool MatchesExecutable(const ProcessInfo& p, const std::string& wanted);

 private:
  std::string WantedExecutable(const std::string& name);
  int Find(const std::string& name, int n, bool ownOnly);
  std::vector<WindowInfo> CandidateWindows(int pid);

  ProcessSpawner& m_processes;
  WindowSystem& m_windows;
  Prompt* m_prompt;
  const std::string m_separators = " \t";
  const std::string* m_source = nullptr;
  size_t m_position = 0;
  size_t m_length = 0;
};
