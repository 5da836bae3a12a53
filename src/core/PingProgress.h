#pragma once
#include <optional>
#include <string>

// What the ping-progress dialog shows and changes while a pass runs. The
// dialog writes the slider and the three boxes as the user moves them; the
// pump reads them on every tick and closes the dialog through the runner.
struct PingProgress {
  static constexpr int kSliderMin = 5;
  static constexpr int kSliderMax = 61;

  int total = 0;
  int slider = 20;  // simultaneous queries including socket 0
  bool fastMode = false;
  bool dontGetRules = false;
  bool dontGetPlayers = false;
  std::optional<std::string> searchText;
  int done = 0;
  bool endRequested = false;

  // Called by the pump with the servers done; returns the slider position.
  int UpdateProgress(int serversDone) {
    done = serversDone;
    return slider;
  }
  // The count text: the query sockets in use.
  std::string CountText() const { return std::to_string(slider - 1); }
  // The connection hint for a slider position.
  static const char* Hint(int v);
  // During a player search the two "Dont get" boxes are disabled.
  bool DontGetBoxesEnabled() const { return !searchText.has_value(); }
};

// Runs the ping-progress dialog modally: returns when the user pressed Stop
// or the pump ended it. The nested loop keeps the tick and sockets running.
class PingProgressRunner {
 public:
  virtual ~PingProgressRunner() = default;
  virtual void RunModal(PingProgress& progress) = 0;
  // Closes a running dialog (the pass ended).
  virtual void End() = 0;
};

// For tools and tests that run passes without a dialog: the tick drives the
// pass from outside and nothing is shown.
class NoPingProgress final : public PingProgressRunner {
 public:
  void RunModal(PingProgress&) override {}
  void End() override {}
};
