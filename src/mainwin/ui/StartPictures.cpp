#include "mainwin/ui/StartPictures.h"

#include "mainwin/ui/ServerListDelegate.h"
#include "mainwin/ui/ToolbarImages.h"
#include "mainwin/ui/TrayImages.h"
#include "players/ui/PlayerListIcons.h"

void DrawStartPictures() {
  DrawnOnlyToolbarPictures();
  ProgramIconPictures();
  PlayerListPictures();
  StatusStripPictures();
}
