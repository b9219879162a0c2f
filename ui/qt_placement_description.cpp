#include "ui/qt_placement_description.h"

#include <QStringList>

namespace quillmere::ui {
namespace {

QString Where(const TRect& rect, std::int64_t targetWidth, std::int64_t targetHeight) {
    const QString screen = QStringLiteral("the %1x%2 screen").arg(targetWidth).arg(targetHeight);
    QStringList edges;
    if (rect.Left < 0) {
        edges << QStringLiteral("left");
    }
    if (rect.Top < 0) {
        edges << QStringLiteral("top");
    }
    if (rect.Right > targetWidth) {
        edges << QStringLiteral("right");
    }
    if (rect.Bottom > targetHeight) {
        edges << QStringLiteral("bottom");
    }
    if (edges.isEmpty()) {
        return QStringLiteral("within ") + screen;
    }
    if (rect.Right <= 0 || rect.Bottom <= 0 || rect.Left >= targetWidth ||
        rect.Top >= targetHeight) {
        return QStringLiteral("outside ") + screen;
    }
    if (edges.size() == 1) {
        return QStringLiteral("beyond the %1 edge of ").arg(edges.front()) + screen;
    }
    const QString last = edges.takeLast();
    return QStringLiteral("beyond the %1 and %2 edges of ")
               .arg(edges.join(QStringLiteral(", ")), last) +
           screen;
}

}  // namespace

QString DescribePlacement(const QString& shownText, const TRect& rect, std::int32_t targetWidth,
                          std::int32_t targetHeight) {
    const QString name = shownText.isEmpty() ? QStringLiteral("A window without text") : shownText;
    // In 64 bits, as the size line computes them.
    const std::int64_t width = std::int64_t{rect.Right} - rect.Left;
    const std::int64_t height = std::int64_t{rect.Bottom} - rect.Top;
    // One pass over all the parts, so that a % in the window's text is never
    // taken for a place of its own.
    return QStringLiteral("%1 at %2, %3, size %4x%5, %6")
        .arg(name, QString::number(rect.Left), QString::number(rect.Top), QString::number(width),
             QString::number(height), Where(rect, targetWidth, targetHeight));
}

}  // namespace quillmere::ui
