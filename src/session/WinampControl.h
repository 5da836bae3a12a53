#pragma once
// The music player's action around a game (close, stop, pause, quieter) and
// its undo at the game end, by the messages its main window understands.
class DesktopMessaging;

// Action values: 0 nothing, 1 close, 2 fade out and stop, 3 stop, 4 pause,
// 5-13 volume down by (action - 4) x 10 %; the negated value undoes.
void ControlWinamp(DesktopMessaging& messaging, int action);
