#pragma once

// The server browser engine's state; shown on the status bar.
enum ServerManagerState : int {
  Ready = 0,
  GettingList = 1,
  StoppingList = 2,
  PingingAll = 3,
  WaitingPingEnd = 4,
  RunningGame = 5,
  RunningPunkBuster = 6,
  WaitingFreeSlot = 7,
  PingingShown = 8,
  WaitingTool = 9,
};
