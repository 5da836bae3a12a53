#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Static facts about the games orv knows: master servers and launch facts.
// Only the first record (Half Life) feeds the master fetch and the queries;
// the others are held, loaded and saved.

struct MasterEntry {
  std::string host;  // empty ends the list
  uint32_t port = 0;
};

struct ProtocolChoice {
  int32_t number = 0;  // 0 ends the list
  std::string label;
};

// GameFlags bits.
inline constexpr uint32_t kGameFlagMasterIndexMask = 0x7F;
inline constexpr uint32_t kGameFlagManualMaster = 0x80;
inline constexpr uint32_t kGameFlagProtocolChoosable = 0x100;

struct GameDefinition {
  // Stored texts longer than these are cut when loaded, as the fields of the
  // original record were fixed buffers (the size includes the terminator).
  static constexpr size_t kNameSize = 30, kPathSize = 255, kManualIpSize = 32, kAddressSize = 30;
  static constexpr size_t kMaxMasters = 5, kMaxProtocols = 10;

  int32_t typeId = 0;
  int32_t queryKind = 1;  // 1 Half-Life; 2..5 other dialects, never queried live
  std::string name;       // also the section name in orv.ini
  std::string exe;
  std::string programFile;
  std::string programDir;
  std::string configFile;
  std::vector<std::string> params;  // launch switches
  uint32_t paramFlags = 0;          // bit i: switch i is on
  int32_t secondFlag = 0;
  std::vector<MasterEntry> masters;  // at most kMaxMasters
  int32_t defaultPort = 0;
  std::string wonManualIp;
  int32_t wonManualPort = 0;
  int32_t protokoll = 0;
  std::vector<ProtocolChoice> protocols;  // at most kMaxProtocols
  uint32_t gameFlags = 0;
};

// The table of built-in games. The dotted master addresses live apart from
// the records: the start-up resolver writes them on its own thread while the
// UI thread reads them, so they are reached only through the locked accessors.
class GameDefinitionTable {
 public:
  static constexpr int kHalfLife = 0;
  static constexpr int kGameCount = 11;

  GameDefinitionTable();  // the built-in records

  int Count() const { return kGameCount; }
  const GameDefinition& operator[](int game) const { return m_games.at(static_cast<size_t>(game)); }
  GameDefinition& operator[](int game) { return m_games.at(static_cast<size_t>(game)); }
  // Index of the game whose section/display name is `name`, or -1.
  int FindByName(const std::string& name) const;

  std::string MasterAddress(int game, int entry) const;
  void SetMasterAddress(int game, int entry, const std::string& address);

 private:
  std::array<GameDefinition, kGameCount> m_games;
  mutable std::mutex m_addressLock;
  std::array<std::array<std::string, GameDefinition::kMaxMasters>, kGameCount> m_addresses;
};

// The program-wide table (created on first use, lives until exit).
GameDefinitionTable& GameDefinitions();

// Cuts `text` to what a fixed field of `size` bytes (terminator included) holds.
std::string FitField(std::string text, size_t size);
