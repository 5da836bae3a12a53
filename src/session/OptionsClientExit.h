#pragma once
// The messenger and IRC pages' "Minimize ..." and "Quit ... on connecting"
// switches: at most one of them is on.
struct ClientExitChoice {
  bool minimize = false, quit = false;
  // The box just clicked wins.
  void MinimizeClicked() {
    if (minimize) quit = false;
  }
  void QuitClicked() {
    if (quit) minimize = false;
  }
};
