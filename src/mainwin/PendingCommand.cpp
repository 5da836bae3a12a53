#include "mainwin/PendingCommand.h"

#include "base/AsciiCase.h"
#include "core/LinkPassword.h"

std::string g_pendingCommand;

std::optional<std::string> ParseUrlCommandLine(const std::vector<std::string>& args) {
  std::string line;
  // Openers that fill a desktop entry's "%u" hand over the bare link as the
  // only argument; it reads as if "-URL:" stood before it.
  if (args.size() == 1 && StartsWithIgnoringAsciiCase(args[0], "orv://")) line = "-URL:";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += ' ';
    line += args[i];
  }
  if (line.compare(0, 5, "-URL:") != 0) return std::nullopt;
  std::string command = line.substr(5);
  if (StartsWithIgnoringAsciiCase(command, "orv://")) command.erase(0, 6);
  // A browser adds a trailing slash to the link.
  if (!command.empty() && command.back() == '/') command.pop_back();
  return command;
}

PendingLink ReadPendingCommand(const std::string& command) {
  PendingLink link;
  link.address = command;
  if (size_t at = command.rfind('@'); at != std::string::npos) {
    link.password = command.substr(0, at);
    link.address = command.substr(at + 1);
  }
  if (link.address == "activate") {
    link.kind = PendingLink::Activate;
  } else if (!IsSafeLinkPassword(link.password)) {
    link = PendingLink{PendingLink::Refused, {}, {}};
  }
  return link;
}
