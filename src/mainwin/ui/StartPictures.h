#pragma once

// Draws the main window's own pictures (the toolbar's drawn-only images, the
// program icon, the player-list images and the status strip) in the order
// the window's build and first paint ask for them. Safe on any thread once
// the application object exists: each picture is drawn once, by whichever
// thread asks first, so the start runs this beside the window's build.
void DrawStartPictures();
