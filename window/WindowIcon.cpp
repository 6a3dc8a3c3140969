/*
 * Builds a QIcon on an icon engine that picks one of six square PNG resources by the size asked
 * for. Painting goes through pixmap, which decodes a file on its first use and keeps it in
 * FDecoded, so later calls for that file only copy, scale or restyle it. The QIcon returned takes
 * ownership of the engine.
 */
#include "WindowIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Must stay ascending: pixmap takes the first entry that fits, and back() counts as the largest.
constexpr std::array<int, 6> IconSizes = {16, 32, 48, 64, 128, 256};

class TPngSizesEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State) override {
        // The smallest file at least as large as asked for, else the largest, scaled down where it is
        // larger; other modes than the normal one as the style draws them.
        size_t Index = IconSizes.size() - 1;
        for (size_t I = 0; I < IconSizes.size(); ++I)
            if (IconSizes[I] >= Size.width() && IconSizes[I] >= Size.height()) {
                Index = I;
                break;
            }
        std::optional<QPixmap>& Decoded = FDecoded[Index];
        // A failed load is stored too, as a null pixmap, and is not tried again. A request for 40
        // x 40 passes 16 and 32 and takes the 48 file.
        if (!Decoded) Decoded = QPixmap(QStringLiteral(":/icons/velmora-%1.png").arg(IconSizes[Index]));
        QPixmap Pm = *Decoded;
        if (Pm.isNull()) return Pm;
        // Scaling only goes down: asked for 300 x 300, the 256 file comes back at its own size.
        if (Pm.width() > Size.width() || Pm.height() > Size.height())
            Pm = Pm.scaled(Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The style and the palette belong to QApplication, so under any other application object
        // the normal picture is returned.
        if (Mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption Option;
            Option.palette = QApplication::palette();
            Pm = QApplication::style()->generatedIconPixmap(Mode, Pm, &Option);
        }
        return Pm;
    }
    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override {
        const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
        // Works in device pixels: a 16 x 16 rectangle at ratio 2 asks for 32 x 32, and the ratio
        // set next makes that cover 16 x 16 again.
        QPixmap Pm = pixmap(Rect.size() * Ratio, Mode, State);
        Pm.setDevicePixelRatio(Ratio);
        Painter->drawPixmap(Rect.topLeft(), Pm);
    }
    QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override {
        // Square files: the size asked for, or the largest file where that is larger.
        const int Side = std::min({Size.width(), Size.height(), IconSizes.back()});
        return {Side, Side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> Sizes;
        for (const int Side : IconSizes) Sizes.append(QSize(Side, Side));
        return Sizes;
    }
    QIconEngine* clone() const override { return new TPngSizesEngine(*this); }
    QString key() const override { return QStringLiteral("TPngSizesEngine"); }

private:
    std::array<std::optional<QPixmap>, IconSizes.size()> FDecoded;
};

} // namespace

QIcon WindowIcon() {
    return QIcon(new TPngSizesEngine);
}
