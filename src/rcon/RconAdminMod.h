#pragma once
#include <functional>
#include <string>

#include "rcon/RconControls.h"
#include "rcon/RconPageReaders.h"

// The Admin Mod page without its widgets: chat texts, coloured messages,
// votes and admin commands for the Admin Mod plug-in, or the Clan Mod form
// where only Clan Mod is on the server.
class CRconAdminMod final : public RconPageReaders {
 public:
  static constexpr int kColorCount = 6;
  static const char* const kColorWords[kColorCount];  // the colour combos' items, sorted
  static constexpr char kColorLetters[kColorCount + 1] = "osgr y";

  void SetPluginFlags(bool adminModPresent, bool clanModPresent) override;
  void ResetConnection() override;
  void FillControlInputs(RconControlInputs& in) const override { in.funMode = funMode != 0; }

  void LoadSettings();
  void StorePageSettings();
  void OnFieldChanged() { StorePageSettings(); }

  // The text handlers: `takeText` takes the combo's text (and puts it in
  // the history); it runs only once the plug-in and state checks passed.
  using TextSource = std::function<std::string()>;
  void OnAdminSay(const TextSource& takeText);
  void OnAdminChat(const TextSource& takeText);
  void OnCenterSay(const TextSource& takeText);
  void OnTypeSay(const TextSource& takeText);
  void OnVoteSay(const TextSource& takeText);
  void OnAdminCmd(const TextSource& takeText);
  void OnVoteRestartRound();
  void OnFunMode();
  void OnAdminDisco();

  // The widgets: read copies Admin ID, Identify, Fun Mode and the colour
  // selections in; show the reverse.
  std::function<void()> readControls;
  std::function<void()> showFields;

  int adminMod = 0;
  int clanMod = 0;
  std::string adminId;
  int identify = 0;
  int funMode = 0;
  int centerColor = -1;  // selection of the colour combos; -1 none
  int typeColor = -1;

 private:
  enum class Needs { Either, AdminMod };
  bool CanSend(Needs needs) const;
  // True (after saying so) when `text` cannot go out as chat.
  bool ChatTextRefused(const std::string& text);
  void ReadControls() {
    if (readControls) readControls();
  }
  void ShowFields() {
    if (showFields) showFields();
  }
  static int ColorIndex(int selection) { return selection >= 0 && selection < kColorCount ? selection : 0; }
  void SendColored(const TextSource& takeText, int selection, const char* adminCommand, const char* clanPrefix);
};
