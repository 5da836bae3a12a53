#pragma once
#include <QIcon>

// The main toolbar's images (16 x 16) by image index: 0-25 the buttons in
// toolbar order, 26 "Remove from favorites", 27 AutoPing on (14 is off).
// Each comes from the desktop's icon theme by its freedesktop name, from the
// installed Adwaita theme when the desktop names no theme (offscreen, bare
// window managers), or is drawn here where no standard name fits or no theme
// has the icon.
constexpr int kToolbarImageCount = 28;
constexpr int kToolbarImageSize = 16;
QIcon ToolbarImage(int image);

// Adds the XDG icon folders to Qt's search path and makes Adwaita the
// fallback theme; runs once, ToolbarImage calls it.
void UseInstalledIconThemes();
