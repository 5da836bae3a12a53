#pragma once
// Pictures the program draws itself, in plain memory: any thread may draw
// them (the start draws some beside the window's build); the window shows
// copies made on the GUI thread.
#include <QImage>
#include <QPixmap>
#include <vector>

// A clear picture to draw on.
QImage ClearPicture(int width, int height);

// The GUI thread's copies of pictures, in order: pixmaps or icons.
template <class Shown>
std::vector<Shown> ShownCopies(const std::vector<QImage>& pictures) {
  std::vector<Shown> shown;
  shown.reserve(pictures.size());
  for (const QImage& picture : pictures) shown.emplace_back(QPixmap::fromImage(picture));
  return shown;
}
