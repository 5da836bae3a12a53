#include "mainwin/PendingCommand.h"

#include <algorithm>
#include <cctype>

#include "core/LinkPassword.h"

std::string g_pendingCommand;

std::optional<std::string> ParseUrlCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += ' ';
    line += args[i];
  }
  if (line.compare(0, 5, "-URL:") != 0) return std::nullopt;
  std::string command = line.substr(5);
  std::string lower = command;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.compare(0, 6, "orv://") == 0) command.erase(0, 6);
  // A browser adds a trailing slash to the link.
  if (!lower.empty() && lower.find_last_of('/') == lower.size() - 1 && !command.empty()) command.pop_back();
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
