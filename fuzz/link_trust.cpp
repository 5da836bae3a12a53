// chess's copy of the rule for following links (link_trust::FindSaveTarget),
// over a made-up file system and account database read from the input. One
// line a name, an account or the path asked for:
//
//   <kind><owner><group><mode> <path>[ -> <link target>]
//     kind d folder, f file, l link, o anything else; owner m the user, r root,
//     o another user; group p the user's primary group, s a shared one; mode
//     four octal digits (sticky bit included)
//   w <folder>              the working folder (default "/")
//   a <login> <group>       another account, whose primary group is p or s
//   g <login>...            the members the user's primary group lists
//   n <name>                the user's primary group's name (default "me", the login)
//   ? <path>                the save asked for
//
// Checks: the user's primary group counts as private exactly when it is
// named as the login and neither lists nor is the primary group of another
// account; the copy saves where orv's rule (PathTrust, and its save's refusal
// of anything but a regular file) saves, and refuses what it refuses; and,
// worked out here from the made-up entries alone, a save it lets through goes
// to an absolute path of plain names through folders, to a regular file or
// nothing, and every link it looked at is the user's or root's and lies where
// no other user could replace it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzLines.h"
#include "MadeUpPaths.h"
#include "chess/LinkTrust.h"
#include "platform/PathTrust.h"

namespace {

using link_trust::NameEntry;

using namespace made_up;

struct Made {
  std::map<std::string, NameEntry> names;
  std::vector<link_trust::Account> accounts{{"me", kMe, kPrivate}};
  link_trust::GroupEntry primary{"me", kPrivate, {}};
  std::string workingFolder = "/";
  std::string path;
  bool asked = false;
};

std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

void ReadLine(std::string_view line, Made& made) {
  if (line.size() >= 2 && line[1] == ' ') {
    const std::string_view rest = line.substr(2);
    switch (line[0]) {
      case '?':
        made.path = std::string(rest);
        made.asked = true;
        return;
      case 'w':
        made.workingFolder = std::string(rest);
        return;
      case 'a': {
        const std::vector<std::string> w = Words(rest);
        if (w.size() == 2 && made.accounts.size() < kMaxNames)
          made.accounts.push_back({w[0], kOther + unsigned(made.accounts.size()), w[1] == "p" ? kPrivate : kShared});
        return;
      }
      case 'g':
        for (const std::string& member : Words(rest))
          if (made.primary.listed.size() < kMaxNames) made.primary.listed.push_back(member);
        return;
      case 'n':
        made.primary.name = std::string(rest);
        return;
      default:
        break;
    }
  }
  ReadNameLine(line, made.names);
}

// What follows from here is worked out from the entries alone, as the rule is
// stated, without the code under test.
NameEntry At(const Made& made, const std::string& path) { return made_up::At(made.names, path); }

bool GroupIsPrivate(const Made& made) {
  if (made.primary.name != "me") return false;
  for (const std::string& member : made.primary.listed)
    if (member != "me") return false;
  for (const link_trust::Account& a : made.accounts)
    if (a.gid == kPrivate && a.login != "me") return false;
  return true;
}

// Another user could have replaced a name on the physical chain of `path`.
bool ChainExposed(const Made& made, const std::string& path, bool privateGroup) {
  return made_up::ChainExposure(made.names, path, privateGroup).exposed;
}

// Where orv saves the same path on the same made-up system.
std::optional<std::string> OrvSave(const Made& made, bool privateGroup) {
  PathSystem system;
  system.uid = kMe;
  system.look = [&](const std::string& path) {
    const NameEntry n = At(made, path);
    PathEntry e;
    e.kind = static_cast<PathEntry::Kind>(static_cast<int>(n.kind));
    e.uid = n.uid;
    e.gid = n.gid;
    e.mode = n.mode;
    e.linkTarget = n.linkTarget;
    return e;
  };
  system.workingFolder = [&] { return made.workingFolder; };
  system.privateGroup = [privateGroup](unsigned gid) { return privateGroup && gid == kPrivate; };
  const ResolvedPath r = ResolveTrustedPath(made.path, system);
  if (!r.refusal.empty()) return std::nullopt;
  if (r.entry.kind != PathEntry::kMissing && r.entry.kind != PathEntry::kFile) return std::nullopt;
  return r.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Made made;
  for (std::string_view line : FuzzLines(std::string_view(reinterpret_cast<const char*>(data), size)))
    ReadLine(line, made);
  if (!made.asked) return 0;

  const bool privateGroup = GroupIsPrivate(made);
  std::map<std::string, NameEntry> looked;  // every link the rule looked at, by name
  link_trust::NameSystem system;
  system.uid = kMe;
  system.workingFolder = made.workingFolder;
  system.look = [&](const std::string& path) {
    const NameEntry e = At(made, path);
    if (e.kind == NameEntry::kLink) looked[path] = e;
    return e;
  };
  system.privateGroup = link_trust::PrivateGroupOf(made.accounts[0], made.primary, made.accounts);
  Check((system.privateGroup == kPrivate) == privateGroup);
  Check(system.privateGroup == kPrivate || system.privateGroup == link_trust::NameSystem::kNoGroup);

  const link_trust::SaveTarget t = link_trust::FindSaveTarget(made.path, system);
  const std::optional<std::string> chess = t.refusal.empty() ? std::optional<std::string>(t.path) : std::nullopt;
  Check(chess == OrvSave(made, privateGroup));
  if (!chess) return 0;

  const NameEntry last = CheckPlainPath(made.names, t.path);
  const bool missing = last.kind == NameEntry::kMissing;
  Check(missing || last.kind == NameEntry::kFile);
  Check(t.entry.kind == (missing ? NameEntry::kMissing : NameEntry::kFile));
  for (const auto& [name, link] : looked) {
    Check(UsersOrRoots(link));
    Check(!ChainExposed(made, name, privateGroup));
  }
  return 0;
}
