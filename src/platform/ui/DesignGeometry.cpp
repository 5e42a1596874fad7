#include "platform/ui/DesignGeometry.h"
#include "platform/ui/TitleBar.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/base/Rounding.h"

namespace dv {

namespace {
// The font the windows were laid out for: its average character as its platform measured it.
constexpr double kDesignCharWidth = 6.0;
constexpr double kDesignCharHeight = 13.0;

int Scaled(int pixels, double ratio) {
    return static_cast<int>(RoundHalfAway(static_cast<long double>(pixels) * ratio));
}
}  // namespace

DesignScale DesignScale::of(const QFont& font) {
    const QFontMetricsF fm(font);
    // The average of the 52 Latin letters, as the design's platform measured its dialog units; a font's
    // own "average width" field counts digits and wide signs differently from one font to the next.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double average = fm.horizontalAdvance(letters) / letters.size();
    DesignScale s;
    if (average > 0) s.x = average / kDesignCharWidth;
    if (fm.height() > 0) s.y = fm.height() / kDesignCharHeight;
    return s;
}

DesignScale DesignScale::current() {
    // Every window asks many times while it is built; measuring the font is the dear part, so the last
    // answer is kept for as long as the application font and the screen's resolution stay the same.
    struct Measured {
        QFont font;
        qreal dotsPerInch = -1;
        DesignScale scale;
    };
    static Measured last;
    const QFont font = QApplication::font();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dotsPerInch = screen ? screen->logicalDotsPerInch() : 0;
    if (last.dotsPerInch != dotsPerInch || last.font != font || last.font.resolveMask() != font.resolveMask()) {
        last.scale = of(font);
        last.font = font;
        last.dotsPerInch = dotsPerInch;
    }
    return last.scale;
}

int DesignWidth(int designPixels) {
    return Scaled(designPixels, DesignScale::current().x);
}

int DesignHeight(int designPixels) {
    return Scaled(designPixels, DesignScale::current().y);
}

QSize DesignSize(int width, int height) {
    const DesignScale s = DesignScale::current();
    return {Scaled(width, s.x), Scaled(height, s.y)};
}

QRect DesignRect(int x, int y, int width, int height) {
    const DesignScale s = DesignScale::current();
    return {Scaled(x, s.x), Scaled(y, s.y), Scaled(width, s.x), Scaled(height, s.y)};
}

int DesignColumnWidth(const QHeaderView* header, int column, int designPixels) {
    if (designPixels <= 0) return 0;
    return std::max(DesignWidth(designPixels), header->sectionSizeHint(column));
}

QRect ScreenWorkArea(const QWidget* window) {
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // A window's size is that of its inside: its frame comes on top. Room is kept for the frame as the
    // window system reports it once the window is up, and for a title bar at least before that, so a
    // window as high as the screen allows still shows its lowest row (the save and exit buttons).
    QMargins frame(0, kTitleBarAllowance, 0, 0);
    if (window && window->isWindow() && window->windowHandle()) {
        const QMargins known = window->windowHandle()->frameMargins();
        frame = QMargins(known.left(), std::max(known.top() + known.bottom(), kTitleBarAllowance), known.right(), 0);
    }
    return available.marginsRemoved(frame);
}

int TitleBarWidth(const QWidget* window) {
    // Title bars set their text in the window font made bold (the desktops' caption font is no smaller).
    // Before it the window's icon or menu button, a line high and 16 pixels at least, with 8 pixels either
    // side; after it 8 pixels and the frame's own buttons: a window manager may draw minimize, maximize
    // and close beside any window, each three lines wide and 46 pixels at least, and cuts the title
    // where they begin.
    QFont font = window ? window->font() : QApplication::font();
    font.setBold(true);
    const QFontMetricsF fm(font);
    const QString title = window ? window->windowTitle() : QString();
    const double icon = std::max(16.0, fm.height()) + 2 * 8;
    const double buttons = 8 + 3 * std::max(46.0, 3 * fm.height());
    return static_cast<int>(std::ceil(fm.horizontalAdvance(title) + icon + buttons));
}

void FitTitle(QWidget* window) {
    // On a screen narrower than the windows' design (a 640-pixel one) the window keeps the width its
    // fields give it: it is laid out for the small screen, scrolled where it must be, and widening it
    // there squeezes the texts of its rows.
    const int wanted = TitleBarWidth(window);
    const int screen = ScreenWorkArea(window).width();
    if (screen < DesignWidth(800) || wanted > screen) return;
    if (window->minimumWidth() < wanted) window->setMinimumWidth(wanted);
}

void ResizeToDesign(QWidget* window, int designWidth, int designHeight) {
    const QSize wanted = DesignSize(designWidth, designHeight);
    const QRect area = ScreenWorkArea(window);
    window->resize(std::min(wanted.width(), area.width()), std::min(wanted.height(), area.height()));
}

}  // namespace dv
