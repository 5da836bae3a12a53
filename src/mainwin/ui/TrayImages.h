#pragma once
#include <QColor>
#include <QIcon>
#include <QImage>

// The tray's digit images, drawn here: 0-9, then the two halves of the
// no-answer mark (10 left, 11 right). Small ones are 8 x 16, large 16 x 32.
QImage TrayDigitImage(int index, bool large);
// The tray icon with two digit images side by side on the background colour,
// in the small (16) and the large (32) icon size.
QIcon TrayDigitsIcon(int left, int right, const QColor& background);
// The program's own icon (window and tray without a server), in the small
// sizes; the image of one size is also what the installed icon files hold.
QIcon ProgramIcon();
QImage ProgramIconImage(int size);
