#pragma once
// What the server player table asks of the player database. The database
// lives in a folder above this one: src/players implements this interface and
// the main window connects the two. Here an entry is only a link, read
// through these calls.
#include <cstdint>
#include <functional>
#include <string>

struct WonIDEntry;

class PlayerDirectory {
 public:
  virtual ~PlayerDirectory() = default;

  // The entry for a WonID (`isIp` 0) or a packed player address (1); null
  // when there is none.
  virtual WonIDEntry* FindPlayerEntry(uint32_t key, int isIp) = 0;
  // The same look-up for a player seen on a server. While the database adds
  // players automatically (addresses only when it adds those too), a found
  // entry gets `name` merged into its names and a missing one is created.
  virtual WonIDEntry* LinkServerPlayer(uint32_t key, int isIp, const std::string& name) = 0;

  // The entry's names as the lists show them, its comment, and its image in
  // the player-list image list.
  virtual std::string PlayerNamesText(const WonIDEntry& entry) const = 0;
  virtual std::string PlayerComment(const WonIDEntry& entry) const = 0;
  virtual int PlayerImage(const WonIDEntry& entry) const = 0;

  // The change notice: `deleted` is the entry that has just left the
  // database, or null when entries were cleared or loaded (every link must be
  // looked up again). Returns an id for RemoveLinkListener.
  virtual int AddLinkListener(std::function<void(const WonIDEntry* deleted)> listener) = 0;
  virtual void RemoveLinkListener(int id) = 0;
};
