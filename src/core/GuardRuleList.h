#pragma once
// The Server Guard's rules as the settings store them: a singly linked list and
// its stored text ("rcon_messagesGuard"). The settings record owns the live
// list; the guard itself (rcon/ServerGuard.h) reads it.
#include <cstdint>
#include <string>
#include <string_view>

// One rule; the rules form a singly linked list owned by whoever built it.
struct GuardRule {
  int32_t enabled = 0;  // 1 on, 0 off
  std::string word;     // searched for in the chat text (lower-cased)
  std::string message;  // sound name (rcon/ServerGuard.h); empty: none
  std::string command;  // rcon command; empty: none
  GuardRule* next = nullptr;
};

// Joins every field and every rule of the stored text: quote, backslash, quote.
inline constexpr std::string_view kGuardSeparator = "\"\\\"";
// The stored text's room ("rcon_messagesGuard").
inline constexpr size_t kGuardTextMax = 4095;

// A new list from the stored text (empty text: null). Rules whose fields are
// missing stay empty and disabled.
GuardRule* ParseGuardRules(const std::string& text);
// The stored text of a list (null: empty text).
std::string SerializeGuardRules(const GuardRule* head);
// Frees every rule of the list (null allowed).
void FreeGuardRules(GuardRule* head);
