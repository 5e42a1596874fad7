#include "app/MainButtonIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <optional>

namespace dv {

namespace main_button_icons {
extern const char kStyleName[];
extern const bool kThemed;
extern const unsigned int kPixels[6][kMainButtonIconSide * kMainButtonIconSide];
}  // namespace main_button_icons

namespace {

// The pre-drawn picture at the buttons' size; anything else is asked of the style's own icon, made
// only then.
class PreDrawnIconEngine : public QIconEngine {
public:
    explicit PreDrawnIconEngine(int index) : index_(index) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size != QSize(kMainButtonIconSide, kMainButtonIconSide) || state != QIcon::Off)
            return standard().pixmap(size, 1.0, mode, state);
        if (!normal_) {
            const QImage image(reinterpret_cast<const uchar*>(main_button_icons::kPixels[index_]),
                               kMainButtonIconSide, kMainButtonIconSide, QImage::Format_ARGB32_Premultiplied);
            normal_ = QPixmap::fromImage(image);  // the pixels lie in the program for as long as it runs
        }
        if (mode == QIcon::Normal) return *normal_;
        // What the style's icon does for a mode it has no picture of; made anew each time, since it
        // follows the palette of the moment.
        QStyleOption opt(0);
        opt.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, *normal_, &opt);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (scale == 1.0) return pixmap(size, mode, state);
        return standard().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size == QSize(kMainButtonIconSide, kMainButtonIconSide)) return size;
        return standard().actualSize(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm = scaledPixmap(rect.size() * dpr, mode, state, dpr);
        painter->drawPixmap(rect, pm);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return standard().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DvPreDrawnIcon"); }
    QIconEngine* clone() const override { return new PreDrawnIconEngine(index_); }

private:
    const QIcon& standard() {
        if (!standard_) standard_ = QApplication::style()->standardIcon(kMainButtonGlyphs[index_]);
        return *standard_;
    }

    int index_;
    std::optional<QPixmap> normal_;
    std::optional<QIcon> standard_;
};

}  // namespace

bool MainButtonIconsPreDrawn(const QStyle& style) {
    // An icon theme or another style gives other icons than the ones drawn at build time.
    return !main_button_icons::kThemed && QIcon::themeName().isEmpty() &&
           style.name() == QLatin1String(main_button_icons::kStyleName);
}

QIcon MainButtonIcon(int index, const QStyle& style) {
    if (&style != QApplication::style() || !MainButtonIconsPreDrawn(style))
        return style.standardIcon(kMainButtonGlyphs[index]);
    return QIcon(new PreDrawnIconEngine(index));
}

}  // namespace dv
