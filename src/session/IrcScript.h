#pragma once
// The texts the IRC clients get when a game starts and ends: the user's
// templates with the server's values, routed into channel messages, status
// window commands and the variables of the program's mIRC scripts; and the
// status test that the IRC and messenger option pages run.
//
// Server values (host name, map, password, ...) come from outside. While a
// text is built they are carried as marked characters (the outside-text rule
// of rcon/IrcMarkup.h), so they never form a tag, a placeholder or a command;
// FinishIrcScriptLine turns each delivered line into what the client gets.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CSettingsRecord;
class DesktopMessaging;
class Prompt;
struct ServerRecord;

// 0 public, 1 password protected, 2 public password protected: each kind has
// its own texts and option bits.
using IrcServerKind = int;
IrcServerKind IrcServerKindOf(const ServerRecord& record);

// "IRC_flags" bits.
namespace IrcFlag {
inline constexpr int kAway = 0x10;    // shifted by 3 per kind
inline constexpr int kBefore = 0x20;  // shifted by 3 per kind
inline constexpr int kAfter = 0x40;   // shifted by 3 per kind
inline constexpr int kDisabled = 0x2000;
inline constexpr int kMinimiseClient = 0x4000;
inline constexpr int kQuitClient = 0x8000;
inline constexpr int kChangeNick = 0x20000;
inline constexpr int kPageBits = 0xFFF0;  // bits 4-15: the IRC options page's
inline int ForKind(int bit, IrcServerKind kind) { return bit << (3 * kind); }
}  // namespace IrcFlag

// A kind's text in the settings record.
enum class IrcText { Before, Away, After };
std::string& IrcKindText(CSettingsRecord& settings, IrcText which, IrcServerKind kind);
const std::string& IrcKindText(const CSettingsRecord& settings, IrcText which, IrcServerKind kind);

// What the program adds to the server's values: "%ORV_VERSION" and
// "%TRIGGER_NAME". Without them these placeholders stay.
struct IrcProgramValues {
  std::string versionText;
  std::string triggerName;
};

// The placeholders of a template replaced in one pass (an inserted value is
// never looked at again; at each position the longest name wins), then the
// formatting tags turned into mIRC codes (removed when `plain`). Without a
// record the server's placeholders stay. The result still carries marked
// server characters: see FinishIrcScriptLine.
std::string ExpandPlaceholders(std::string_view text, const ServerRecord* record, bool plain,
                               const IrcProgramValues* program = nullptr);

// One line as it is delivered. Server characters: "<" and "$" and "%" as
// they were; "/" starting the line gets a plain code (0x0F) in front, so it
// is never a command; "|" becomes the broken bar, except in lines beginning
// "//" (mIRC evaluates those), where "|", "$" and "%" go in as "§124§", "§d"
// and "§p", which the "$replace" lines of the script variables turn back
// (their values carry "§" itself as "§s").
std::string FinishIrcScriptLine(std::string_view line);

// The texts of a join or a leave, as delivered.
struct IrcScriptTexts {
  std::string mircChannelText;      // message lines for mIRC channels, LF-ended
  std::string commandLines;         // status window commands for mIRC, LF-ended
  std::string scriptBlock;          // the mIRC scripts' variables, LF-ended
  std::string awayCommand;          // "/away ..." LF-ended, or empty
  std::string trillianChannelText;  // CR-ended
  std::string trillianStatusText;   // CR-ended
};

// The server a join was for, kept until the next leave, whose texts show it.
extern std::unique_ptr<ServerRecord> g_ircJoinedServer;

inline constexpr int kIrcJoin = 0;
inline constexpr int kIrcLeave = 1;
inline constexpr int kIrcSupportOff = -3;
inline constexpr int kIrcNoServer = -4;

// The texts of a join (mode 0, record needed) or a leave (mode 1, from the
// joined server). 1, kIrcSupportOff or kIrcNoServer. Keeps and drops
// g_ircJoinedServer as a delivery would.
int PrepareIrcScript(const CSettingsRecord& settings, const std::string& versionText, int mode,
                     const ServerRecord* record, IrcScriptTexts& texts);
// Prepares the texts and delivers them to every IRC client that runs; the
// number of channels reached, or the negative code.
int BuildIrcScript(const CSettingsRecord& settings, DesktopMessaging& desktop, const std::string& versionText,
                   int mode, const ServerRecord* record);

// The mIRC scripts' status: `command` (may be empty) goes to every mIRC
// status window first. Bit 0 no mIRC reached, bit 1 "orv-irc.mrc" and bit 2
// "orv-nick.mrc" loaded.
int MircScriptStatus(DesktopMessaging& desktop, const std::string& command);

// The status test's message box for a result code.
void ShowIrcTestError(Prompt& prompt, int code);

// What the status test reaches outside.
struct IrcTestSeams {
  CSettingsRecord& settings;
  Prompt& prompt;
  // The server-type dialog with the current server's description ("" for
  // none) and the type to start at; the type chosen, nothing on cancel.
  std::function<std::optional<int>(const std::string& description, int type)> chooseServerType;
  // A copy of the main list's selected server; nothing when none.
  std::function<std::optional<ServerRecord>()> selectedServer;
  // BuildIrcScript with the program's desktop and version.
  std::function<int(int mode, const ServerRecord* record)> buildIrcScript;
  std::function<int(const ServerRecord* record, int joining)> applyMessengerStatus;
};

// The description the server-type dialog shows for the selected server.
std::string TestServerDescription(const ServerRecord& record);
// The test's sample server of type 0, 1 or 2 (on this machine, never reached).
ServerRecord MakeTestServer(int type);
// Pretends to join a server and to leave it again: through the IRC clients
// (`ircFlag` 1) or the messengers (0), with a message after each part.
void IrcTest(const IrcTestSeams& seams, IrcServerKind kind, int ircFlag);
