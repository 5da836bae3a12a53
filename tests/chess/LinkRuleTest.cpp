// chess keeps a copy of orv's rule for following links (the programs share no
// code); one table of made-up file systems holds both to the same answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chess/LinkTrust.h"
#include "platform/PathTrust.h"
#include "support/MadeUpFileSystems.h"

namespace {

using made_up::World;

template <typename Entry>
Entry EntryOf(const made_up::Name& n) {
  Entry e;
  e.kind = static_cast<typename Entry::Kind>(static_cast<int>(n.kind));
  e.uid = n.uid;
  e.gid = n.gid;
  e.mode = n.mode;
  e.linkTarget = n.to;
  return e;
}

// orv asks the account databases for the members of the user's primary group
// (those it lists and the accounts whose primary group it is); IsPrivateGroup
// judges what they say.
PathSystem OrvSystem(const World& world) {
  PathSystem s;
  s.uid = made_up::kMe;
  s.workingFolder = [] { return std::string(made_up::kWorkingFolder); };
  s.look = [world](const std::string& path) { return EntryOf<PathEntry>(world.At(path)); };
  const made_up::Account* user = world.User();
  const made_up::Group* primary = world.GroupOf(user->gid);
  std::vector<std::string> members = primary->listed;
  for (const made_up::Account& a : world.accounts)
    if (a.gid == primary->gid) members.push_back(a.login);
  const bool isPrivate = IsPrivateGroup(user->login, primary->name, members);
  s.privateGroup = [isPrivate, gid = primary->gid](unsigned asked) { return isPrivate && asked == gid; };
  return s;
}

// orv's save writes where ResolveTrustedPath leads, to a regular file or none.
std::optional<std::string> OrvSave(const std::string& path, const World& world) {
  const ResolvedPath r = ResolveTrustedPath(path, OrvSystem(world));
  if (!r.refusal.empty()) return std::nullopt;
  if (r.entry.kind != PathEntry::kMissing && r.entry.kind != PathEntry::kFile) return std::nullopt;
  return r.path;
}

link_trust::NameSystem ChessSystem(const World& world) {
  link_trust::NameSystem s;
  s.uid = made_up::kMe;
  s.workingFolder = made_up::kWorkingFolder;
  s.look = [world](const std::string& path) { return EntryOf<link_trust::NameEntry>(world.At(path)); };
  const made_up::Account* user = world.User();
  const made_up::Group* primary = world.GroupOf(user->gid);
  std::vector<link_trust::Account> accounts;
  for (const made_up::Account& a : world.accounts) accounts.push_back({a.login, a.uid, a.gid});
  s.privateGroup = link_trust::PrivateGroupOf({user->login, user->uid, user->gid},
                                              {primary->name, primary->gid, primary->listed}, accounts);
  return s;
}

std::optional<std::string> ChessSave(const std::string& path, const World& world) {
  const link_trust::SaveTarget t = link_trust::FindSaveTarget(path, ChessSystem(world));
  if (!t.refusal.empty()) return std::nullopt;
  return t.path;
}

TEST(LinkRule, OrvAndChessSaveWhereTheTableSays) {
  for (const made_up::Case& c : made_up::Cases()) {
    SCOPED_TRACE(c.name);
    const World world = made_up::Build(c);
    const std::optional<std::string> want = c.leadsTo ? std::optional<std::string>(c.leadsTo) : std::nullopt;
    EXPECT_EQ(OrvSave(c.path, world), want) << "orv";
    EXPECT_EQ(ChessSave(c.path, world), want) << "chess";
  }
}

}  // namespace
