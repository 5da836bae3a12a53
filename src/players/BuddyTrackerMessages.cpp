#include "players/BuddyTrackerMessages.h"

#include "core/ByteReader.h"

namespace tracker {

namespace {

void U32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}
// Texts end at their NUL: a NUL inside a text would shift every later field.
void Text(std::string& out, const std::string& text) {
  out.append(text.c_str());
  out += '\0';
}
void Code(std::string& out, const std::string& code) {
  out += code.size() > 0 ? code[0] : ' ';
  out += code.size() > 1 ? code[1] : ' ';
}

void UserBody(std::string& out, const UserFields& u) {
  U32(out, u.options);
  for (const std::string* t : {&u.email, &u.password, &u.nickname, &u.firstName, &u.lastName, &u.clanName,
                               &u.clanTag, &u.birthDate})
    Text(out, *t);
  Code(out, u.country);
}

// A two-letter country code.
bool ReadCode(ByteReader& in, std::string& out) {
  std::string_view code;
  if (!in.Span(2, code)) return false;
  out.assign(code);
  return true;
}

}  // namespace

std::string RegistrationPayload(const UserFields& user) {
  std::string p = "m";
  UserBody(p, user);
  return p;
}

std::string ChangeDetailsPayload(uint32_t userId, const std::string& currentPassword, const UserFields& user) {
  std::string p = "o";
  U32(p, userId);
  Text(p, currentPassword);
  UserBody(p, user);
  return p;
}

std::string DetailsRequestPayload(uint32_t userId) {
  std::string p = "l";
  U32(p, userId);
  return p;
}

std::string LoginPayload(uint32_t userId, uint32_t sequence, const std::string& password) {
  std::string p = "b";
  U32(p, userId);
  U32(p, sequence);
  Text(p, password);
  return p;
}

std::string SearchPayload(const SearchFields& s) {
  std::string p = "q";
  U32(p, s.buddyId);
  if (s.buddyId != 0) {
    for (int i = 0; i < 6; ++i) p += '\0';
    p += '\0';
    p += "  ";
    p += '\0';
    return p;
  }
  for (const std::string* t : {&s.email, &s.nickname, &s.firstName, &s.lastName, &s.clanName, &s.clanTag})
    Text(p, *t);
  p += static_cast<char>(s.ageClass);
  Code(p, s.country);
  p += static_cast<char>(s.partial ? 1 : 0);
  return p;
}

std::string AddBuddyPayload(bool needsAuthorization, uint32_t ownId, uint32_t otherId, const std::string& password,
                            const std::string& reason) {
  std::string p = needsAuthorization ? "u" : "h";
  U32(p, ownId);
  U32(p, otherId);
  Text(p, password);
  Text(p, reason);
  return p;
}

std::string RemoveBuddyPayload(uint32_t ownId, uint32_t otherId, const std::string& password) {
  std::string p = "j";
  U32(p, ownId);
  U32(p, otherId);
  Text(p, password);
  return p;
}

std::string AuthAnswersPayload(uint32_t ownId, const std::string& answers) {
  std::string p = "D";
  U32(p, ownId);
  p += answers;
  return p;
}

void AppendAuthAnswer(std::string& answers, uint32_t requesterId, bool authorized) {
  U32(answers, requesterId);
  answers += static_cast<char>(authorized ? 1 : 0);
}

std::string StatusPayload(char letter, uint32_t ownId, const std::string& password, const StatusServer* server) {
  std::string p(1, letter);
  U32(p, ownId);
  Text(p, password);
  if (!server) return p;
  U32(p, server->ip);
  p += static_cast<char>(server->port & 0xFF);
  p += static_cast<char>(server->port >> 8);
  p += '\1';
  Text(p, server->name);
  Text(p, server->map);
  Text(p, server->joinPassword);  // empty: the single 0 byte
  return p;
}

uint8_t RequestFlag(char letter) {
  switch (letter) {
    case 'b':
    case 'B':
    case 'z':
    case 's':
    case 'w': return 1;
    default: return 0;
  }
}

std::optional<AuthRequests> ReadAuthRequests(std::string_view payload) {
  ByteReader in(payload);
  AuthRequests out;
  if (!in.U32(out.ownId)) return std::nullopt;
  while (!in.AtEnd()) {
    AuthRequest r;
    if (!in.U32(r.requesterId) || !in.U32(r.flags) || !in.CString(r.reason) || !in.CString(r.nickname)) break;
    out.records.push_back(std::move(r));
  }
  return out;
}

std::optional<BuddyListHeader> ReadBuddyListHeader(std::string_view payload) {
  ByteReader in(payload);
  BuddyListHeader h;
  uint8_t count = 0, unused = 0;
  if (!in.U32(h.sequence) || !in.U32(h.total) || !in.U8(count) || !in.U8(unused) || !in.U32(h.intervalMs))
    return std::nullopt;
  h.partCount = static_cast<int8_t>(count);
  return h;
}

std::optional<UserDetails> ReadUserDetails(std::string_view payload) {
  ByteReader in(payload);
  UserDetails d;
  if (!in.U32(d.userId) || !in.U32(d.options) || !in.CString(d.email) || !in.CString(d.nickname) ||
      !in.CString(d.firstName) || !in.CString(d.lastName) || !ReadCode(in, d.country) || !in.CString(d.clanTag) ||
      !in.CString(d.clanName) || !in.CString(d.birthDate) || !in.U32(d.age))
    return std::nullopt;
  return d;
}

std::optional<uint32_t> ReadUserId(std::string_view payload) {
  ByteReader in(payload);
  uint32_t id = 0;
  if (!in.U32(id)) return std::nullopt;
  return id;
}

std::optional<SearchResults> ReadSearchResults(std::string_view payload) {
  ByteReader in(payload);
  SearchResults out;
  if (!in.U32(out.total)) return std::nullopt;
  while (!in.AtEnd()) {
    SearchResult r;
    if (!in.U32(r.userId) || !in.U8(r.flags) || !in.CString(r.nickname) || !in.CString(r.email) ||
        !ReadCode(in, r.country) || !in.CString(r.firstName) || !in.CString(r.lastName) || !in.CString(r.clanName) ||
        !in.CString(r.clanTag) || !in.U32(r.age))
      break;
    out.records.push_back(std::move(r));
  }
  return out;
}

}  // namespace tracker
