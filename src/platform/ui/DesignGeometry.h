#pragma once
// The windows' sizes and places were laid out in pixels for a dialog font of about 6 by 13 pixels per
// average character. The program runs with another font (a larger one on every current desktop), so a
// design size is turned into a size for the running font before it is used: widths by the ratio of the
// average character widths, heights by the ratio of the character heights. Every window, grid column
// and fixed control goes through these, so no caption, code or note is cut.
#include <QFont>
#include <QRect>
#include <QSize>

class QHeaderView;
class QWidget;

namespace dv {

struct DesignScale {
    double x = 1.0;  // running average character width / 6
    double y = 1.0;  // running character height / 13

    // The scale of a font; of the application's font when none is given.
    static DesignScale of(const QFont& font);
    static DesignScale current();
};

// A design width or x position for the running font (rounded half away from zero).
int DesignWidth(int designPixels);
// A design height or y position for the running font.
int DesignHeight(int designPixels);
QSize DesignSize(int width, int height);
QRect DesignRect(int x, int y, int width, int height);

// A grid column's width for the running font: the design width scaled, never narrower than what the
// column's title needs. A design width of 0 or less stays 0 (a column kept but not shown).
int DesignColumnWidth(const QHeaderView* header, int column, int designPixels);

// Resizes a window to its design size for the running font, never larger than the screen's work area
// (a small screen still shows the whole window, its scroll bars taking up the rest).
void ResizeToDesign(QWidget* window, int designWidth, int designHeight);
// What a title bar takes above a window's inside on the desktops the program runs on, where the window
// system has not yet told its own frame.
inline constexpr int kTitleBarAllowance = 28;
// The part of the screen a window's inside may use (the primary screen's while the window has none yet):
// the screen's work area less the window's frame, a title bar's height at least.
QRect ScreenWorkArea(const QWidget* window);

}  // namespace dv
