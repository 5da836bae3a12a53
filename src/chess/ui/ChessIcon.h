#pragma once
#include <QIcon>
#include <QImage>

// The chess program's icon: the white knight of the built-in piece set on
// four squares in the board's default colours.
QImage ChessIconImage(int size);
QIcon ChessIcon();
