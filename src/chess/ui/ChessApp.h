#pragma once

class QApplication;

// What main() does to the application object before it builds the windows.
// Only the name: a display name would be appended to every window caption.
void PrepareChessApplication(QApplication& app);
