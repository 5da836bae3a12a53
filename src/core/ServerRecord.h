#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// A text field most records leave empty: an empty one costs a pointer, where
// a std::string costs 32 bytes in every record. Reads as a const std::string.
class SparseText {
 public:
  SparseText() = default;
  SparseText(const SparseText& other) { Assign(other.str()); }
  SparseText(SparseText&&) noexcept = default;
  SparseText(std::string_view text) { Assign(text); }
  SparseText(const std::string& text) { Assign(text); }
  SparseText(const char* text) { Assign(text); }
  SparseText& operator=(const SparseText& other) {
    if (this != &other) Assign(other.str());
    return *this;
  }
  SparseText& operator=(SparseText&&) noexcept = default;
  SparseText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  SparseText& operator=(const std::string& text) {
    Assign(text);
    return *this;
  }
  SparseText& operator=(const char* text) {
    Assign(text);
    return *this;
  }

  const std::string& str() const { return m_text ? *m_text : Empty(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  bool empty() const { return !m_text || m_text->empty(); }
  size_t size() const { return str().size(); }
  size_t length() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }
  // Keeps the text's memory for the next value (rules answers refill these).
  void clear() {
    if (m_text) m_text->clear();
  }

  friend bool operator==(const SparseText& a, const SparseText& b) { return a.str() == b.str(); }
  friend bool operator==(const SparseText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SparseText& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const SparseText& a, const char* b) { return a.str() == b; }
  friend std::string operator+(const std::string& a, const SparseText& b) { return a + b.str(); }
  friend std::string operator+(std::string&& a, const SparseText& b) { return std::move(a) + b.str(); }
  friend std::string operator+(const char* a, const SparseText& b) { return a + b.str(); }
  friend std::string operator+(const SparseText& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const SparseText& a, const char* b) { return a.str() + b; }

 private:
  static const std::string& Empty();
  void Assign(std::string_view text) {
    if (m_text)
      m_text->assign(text);
    else if (!text.empty())
      m_text = std::make_unique<std::string>(text);
  }
  std::unique_ptr<std::string> m_text;
};
std::ostream& operator<<(std::ostream& out, const SparseText& text);

// The five strings of a server-info answer; kept and destroyed as one unit.
struct ServerInfoStrings {
  std::string reportedAddress;  // address as the server states it
  std::string hostName;
  std::string map;
  std::string gameDir;
  std::string description;
};

// Bits of ServerRecord::flags.
namespace ServerFlag {
constexpr uint32_t kBuddyOnServer = 0x20;
constexpr uint32_t kSticky = 0x40;
constexpr uint32_t kListMark = 0x80;  // list file mark; LAN table: stored split half is the first
constexpr uint32_t kSecure = 0x100;
constexpr uint32_t kSecureKnown = 0x200;
constexpr uint32_t kPelluxFirst = 0x400;
constexpr uint32_t kLan = 0x800;
constexpr uint32_t kLanRefresh = 0x1000;
constexpr uint32_t kFull = 0x2000;
constexpr uint32_t kPelluxSecond = 0x8000;
constexpr uint32_t kTracker = 0x10000;
}  // namespace ServerFlag

// Bits of ServerRecord::anticheatFlags. The low three bits are a number.
namespace AnticheatFlag {
constexpr uint32_t kKindMask = 0x07;
constexpr uint32_t kPunkBusterOptional = 1;
constexpr uint32_t kPunkBusterRequired = 2;
constexpr uint32_t kPaladinOptional = 3;
constexpr uint32_t kPaladinRequired = 4;
constexpr uint32_t kCheatingDeathRequired = 0x20;
constexpr uint32_t kCheatingDeathOptional = 0x40;
constexpr uint32_t kGuard = 0x80;
constexpr uint32_t kHlGuard = 0x100;
constexpr uint32_t kUnknown = 0xFFFFFFFF;
}  // namespace AnticheatFlag

// ServerRecord::status values.
namespace ServerStatus {
constexpr int32_t kAnswered = 0;
constexpr int32_t kTimedOut = 1;
constexpr int32_t kNew = 2;
constexpr int32_t kQuerying = 3;
}  // namespace ServerStatus

constexpr uint32_t kNoPing = 0xFFFFFFFF;
constexpr uint16_t kCountryNotLooked = 0xFFFF;
constexpr uint16_t kCountryNone = 0xFFFE;

// One game server. The record is also the node of its CServerTable. The
// texts most servers never have are SparseText: a list of many servers holds
// little more than their addresses and names.
struct ServerRecord {
  ServerRecord* left = nullptr;
  ServerRecord* right = nullptr;
  uint32_t ip = 0;  // network byte order
  int32_t port = 0;
  int8_t balance = 0;
  int32_t publicSlotsFree = -1;
  uint32_t anticheatFlags = AnticheatFlag::kUnknown;
  std::string joinPassword;
  std::string rconPassword;
  uint32_t favorite = 0;  // LAN table: the LAN socket's pending bits
  int32_t status = ServerStatus::kNew;
  uint32_t ping = kNoPing;
  uint16_t countryIndex = kCountryNotLooked;
  uint8_t queryKind = 0;
  std::string addressText;
  ServerInfoStrings info;
  int32_t players = 0;
  int32_t maxPlayers = 0;
  int32_t protocolVersion = 0;
  char serverType = 0;
  char os = ' ';
  char passwordMark = 0;
  uint32_t infoAnswered = 0;
  int32_t friendlyFire = -1;
  uint8_t publicPassword = 0;
  int8_t slotOverride = 0;
  SparseText spareText1;
  int32_t pelluxPort = 0;
  uint32_t flags = 0;
  SparseText adminModKey;
  SparseText adminModPassword;
  SparseText clanModPassword;
  SparseText clanModKey;
  std::string alias;
  SparseText timeLeft;
  SparseText adminModVersion;
  SparseText clanModVersion;
  SparseText dynamicHost;
  SparseText spareText2;
  int32_t lastAnswerTime = 0;
  SparseText addonSummary;
};

// A new record with the defaults, not linked into any table; null when memory ran out.
ServerRecord* CreateServerRecord(const std::string& addressText, int32_t port, uint32_t ip);
// Destroys a record made by CreateServerRecord (strings and memory).
void DestroyServerRecord(ServerRecord* record);

// Derives the full bit (0x2000) from the slot override, the free public slots or the counts.
void UpdateFullFlag(ServerRecord& record);
