#include "rcon/RconPageReaders.h"

#include <strings.h>

#include "rcon/RconSession.h"
#include "rcon/RconStatus.h"

bool ReadVarAssignment(const std::string& text, std::string& name, std::string& value) {
  size_t q[4];
  size_t from = 0;
  for (size_t& at : q) {
    at = text.find('"', from);
    if (at == std::string::npos) return false;
    from = at + 1;
  }
  name = text.substr(q[0] + 1, q[1] - q[0] - 1);
  const size_t b = name.find_first_not_of(" \t\r\n");
  name = b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(" \t\r\n") - b + 1);
  value = text.substr(q[2] + 1, q[3] - q[2] - 1);
  return true;
}

bool RconPageReaders::ReadVarReply(const std::string& text, bool logMessagesOnly) {
  // Outside the connect sequence only the variables page reads these.
  if (!logMessagesOnly) return false;
  std::string name, value;
  if (!ReadVarAssignment(text, name, value) || strcasecmp(name.c_str(), "mp_logmessages") != 0) return false;
  if (session) session->connectLogMessages = value;
  return true;
}

bool RconPageReaders::ReadStatusReply(const std::string& statusText) { return HasStatusHeader(statusText); }
