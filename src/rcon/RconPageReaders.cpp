#include "rcon/RconPageReaders.h"

#include <strings.h>

#include "rcon/RconSession.h"
#include "rcon/RconStatus.h"

namespace {
std::string Trimmed(std::string s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

bool RconPageReaders::ReadVarReply(const std::string& text, bool logMessagesOnly) {
  // The answer to a variable query: "name" is "value".
  if (!logMessagesOnly || !session) return false;
  size_t q[4];
  size_t from = 0;
  for (size_t& at : q) {
    at = text.find('"', from);
    if (at == std::string::npos) return false;
    from = at + 1;
  }
  const std::string name = Trimmed(text.substr(q[0] + 1, q[1] - q[0] - 1));
  if (strcasecmp(name.c_str(), "mp_logmessages") != 0) return false;
  session->connectLogMessages = text.substr(q[2] + 1, q[3] - q[2] - 1);
  return true;
}

bool RconPageReaders::ReadStatusReply(const std::string& statusText) { return HasStatusHeader(statusText); }
