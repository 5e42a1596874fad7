#pragma once
// A window's title is shown in the title bar the desktop draws above it, which cuts a title longer than the
// window is wide.

class QWidget;

namespace dv {

// The width a window's title bar needs to show its title whole: the title in the bar's bold font, with
// the window's icon, the frame's buttons (minimize, maximize, close) and the bar's margins beside it.
int TitleBarWidth(const QWidget* window);
// Widens a window to at least that width; on a screen narrower than the windows' design, or than that
// width, the window is left as it is.
void FitTitle(QWidget* window);

}  // namespace dv
