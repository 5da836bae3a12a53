#pragma once
#include <QIcon>
#include <vector>

// The player-list image list: 30 images of 12 x 12; 0-1 general marks, the
// 25 group icons at 2-26, 27-29 further marks. Shared by every list that
// shows player groups (a group's icon i is image i + 2).
const std::vector<QIcon>& PlayerListIcons();
