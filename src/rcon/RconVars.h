#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "rcon/RconPageReaders.h"

// The Vars page without its widgets: a fixed set of server variables read
// with "Refresh", written back with "Apply", the join password and the round
// restarts. Text variable 9 ("mp_logmessages") is the value the connect
// sequence reads; it lives in the session (connectLogMessages).
class CRconVars final : public RconPageReaders {
 public:
  static constexpr int kCount = 10;
  static const std::array<const char*, kCount> kCheckNames;
  static const std::array<const char*, kCount> kTextNames;

  CRconVars() { ResetValues(); }

  bool ReadVarReply(const std::string& text, bool logMessagesOnly) override;
  void ResetConnection() override {
    ResetValues();
    ShowFields();
  }
  void FillControlInputs(RconControlInputs& in) const override;

  void Refresh();
  void Apply();
  void OnSetPassword();
  void OnClearPassword();
  void OnRestartRound1();
  void OnRestartRound();
  void ResetValues();

  // The widgets: read copies the controls into the values, show the reverse.
  std::function<void()> readControls;
  std::function<void()> showFields;
  // The join password of the General page's server, and storing a new one
  // (the main window's server table; none: empty, not stored).
  std::function<std::string()> joinPassword;
  std::function<void(const std::string&)> storeJoinPassword;

  std::array<int, kCount> checkValues{};
  std::array<std::string, kCount - 1> textValues;  // text variables 0 to 8
  int valuesRead = 0;
  int receivedCount = 0;

 private:
  bool Ready() const;
  void ReadControls() {
    if (readControls) readControls();
  }
  // Shows the values and remembers what the controls now show, so that Apply
  // can tell what the user changed since.
  void ShowFields();
  int Expected() const;
  bool Recognise(const std::string& text);

  // Whether the variable's value came from the server since the last Refresh
  // or connection reset. Apply writes only these and the ones the user changed.
  std::array<bool, kCount> m_checkRead{};
  std::array<bool, kCount - 1> m_textRead{};
  std::array<int, kCount> m_shownChecks{};
  std::array<std::string, kCount - 1> m_shownTexts;
  // Requests of the last Refresh not yet answered: a refresh that ended at
  // the count of another game still takes the answers that follow, for
  // "TimeoutRcon" after its last request. A server that lacks some names
  // never answers them, and a later query of the same name (typed on the
  // Console) must not fill the page over the user's edits.
  int m_unanswered = 0;
  int64_t m_lastAskedMs = 0;
};
