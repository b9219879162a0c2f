#include "ui/qt_placement_description.h"

#include "ui/placement_text.h"

namespace quillmere::ui {

QString DescribePlacement(const QString& shownText, const TRect& rect, std::int32_t targetWidth,
                          std::int32_t targetHeight) {
    const QString name = shownText.isEmpty() ? QStringLiteral("A window without text") : shownText;
    // Joined, not formatted, so that a % in the window's text is never taken
    // for a place of its own.
    return name + QStringLiteral(" at ") +
           QString::fromStdString(PlacementText(rect, targetWidth, targetHeight));
}

}  // namespace quillmere::ui
