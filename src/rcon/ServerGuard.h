#pragma once
// The server guard: rules that watch the players' chat for chosen words and
// answer with a sound and an rcon command. Toolkit-free; the dialogs and the
// real sound player live in rcon/ui.
#include <string>
#include <string_view>

#include "core/GuardRuleList.h"

class CRconSocket;
class CSettingsRecord;

// The five sound names, indexes 0..4 of the rule dialog; index 5 is "No message".
inline constexpr std::string_view kGuardSoundNames[5] = {"Default", "Asterix", "Exclamation", "Hand", "Question"};
inline constexpr int kGuardNoMessageIndex = 5;
// Message index of a rule's message (unknown or empty: 5).
int GuardMessageIndex(std::string_view message);
// Message of an index (beyond 4: the empty message).
std::string GuardMessageForIndex(int index);

// Why a word or command cannot be stored, or empty when it can: a separator
// or a line break inside, or a trailing quote-backslash that would join the
// following separator, breaks the stored list. An empty word is refused too.
std::string GuardRuleFieldError(std::string_view word, std::string_view command);
// Why a list cannot be stored, or empty when it can (the stored text would be
// cut, losing the last rule).
std::string GuardListError(const GuardRule* head);

// Plays the named sound (one of kGuardSoundNames).
class GuardSoundPlayer {
 public:
  virtual ~GuardSoundPlayer() = default;
  virtual void PlaySound(std::string_view name) = 0;
};
// Plays the sound of a rule's message; names are compared exactly, any other
// text plays nothing.
void PlayGuardSound(GuardSoundPlayer& player, std::string_view message);

// Sends one guard command to the administered server.
class GuardCommandSender {
 public:
  virtual ~GuardCommandSender() = default;
  virtual void SendGuardCommand(const std::string& command) = 0;
};

// Sends through the log page's rcon socket: "rcon <challenge> \"<password>\"
// <command>\n\n", echo on.
class RconSocketGuardSender : public GuardCommandSender {
 public:
  explicit RconSocketGuardSender(CRconSocket& socket) : m_socket(socket) {}
  void SendGuardCommand(const std::string& command) override;

 private:
  CRconSocket& m_socket;
};

// Checks one chat text (say and say_team alike) against the live rules of
// `settings`: does nothing without settings or rules, with bit 0 of
// "rcon_flags" clear, or during a log-file replay. Every matching enabled rule
// acts, in list order. The log-line parser calls this for every chat line;
// `sender` may be null (sounds only).
void CheckServerGuard(std::string_view chatText, const CSettingsRecord* settings, GuardSoundPlayer& sounds,
                      GuardCommandSender* sender);
