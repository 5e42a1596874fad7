#pragma once
// The icons of the main window's six large buttons: the style's own standard icons, shown at 48 points.
//
// The style keeps each of them as pictures of 16, 32 and 128 pixels and decodes all of them when the
// icon is made, although the button shows only the largest one scaled down: six of those cost the start
// more than opening the company. The build therefore draws each icon once at the buttons' size (with
// the style it runs under, see ButtonIconMaker.cpp) and the program starts from those pixels; every other
// size, a high-resolution screen, another style or an icon theme gets the style's icon as before.

#include <QIcon>
#include <QStyle>

namespace dv {

inline constexpr int kMainButtonIconSide = 48;
inline constexpr QStyle::StandardPixmap kMainButtonGlyphs[6] = {
    QStyle::SP_DirHomeIcon,           QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView,
    QStyle::SP_FileDialogListView,    QStyle::SP_DialogSaveButton,       QStyle::SP_DialogCloseButton,
};

// The icon of the large button with that index (0 to 5), as the given style shows it.
QIcon MainButtonIcon(int index, const QStyle& style);

// Whether the pixels drawn at build time stand for the style's icons here (same style, no icon theme).
bool MainButtonIconsPreDrawn(const QStyle& style);

}  // namespace dv
