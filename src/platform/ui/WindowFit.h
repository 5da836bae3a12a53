#pragma once
// How large a top-level window may and must be: never larger than the
// screen it is on leaves room for, never narrower than its title bar needs
// to show the whole title.
#include <QSize>

class QWidget;

// The available width of the widget's screen (the primary screen before it
// has one), less the window manager's side borders.
int AvailableWindowWidth(const QWidget* window);
// The available size of the widget's screen (the primary screen before it
// has one), less the window manager's borders and title bar.
QSize AvailableWindowSize(const QWidget* window);
// Gives a window its default size, made smaller where the screen leaves
// less room (a small screen at the first start).
void ResizeWithinScreen(QWidget* window, QSize size);
// The narrowest width whose title bar shows the whole title: the title in a
// bold application font beside the window's icon and three title-bar
// buttons; at most the available width.
int TitleBarWidth(const QWidget* window);
// Keeps the window's minimum width at TitleBarWidth, now and whenever its
// title changes.
void KeepTitleWhole(QWidget* window);
