#pragma once
#include <QIcon>
#include <QImage>
#include <array>

// The main toolbar's images (16 x 16) by image index: 0-25 the buttons in
// toolbar order, 26 "Remove from favorites", 27 AutoPing on (14 is off).
// Each comes from the desktop's icon theme by its freedesktop name, from the
// installed Adwaita theme when the desktop names no theme (offscreen, bare
// window managers), or is drawn here where no standard name fits or no theme
// has the icon.
constexpr int kToolbarImageCount = 28;
constexpr int kToolbarImageSize = 16;
QIcon ToolbarImage(int image);
// The images that are only ever drawn here (no theme name fits them), by
// image index (null for the others), drawn once by whichever thread asks
// first (the start draws them beside the window's build).
const std::array<QImage, kToolbarImageCount>& DrawnOnlyToolbarPictures();

// Adds the XDG icon folders to Qt's search path and makes Adwaita the
// fallback theme; runs once, ToolbarImage calls it.
void UseInstalledIconThemes();
