/*
 * Carries Qt strings through the model's UTF-16 text rules and back, then draws the result.
 * DrawAcceleratorText splits the caption first and applies the accelerator rule to each line by
 * itself, so a mark cannot reach across a line break.
 */
#include "ui/qt_accelerator_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>

#include "ui/model/accelerator_text.h"
#include "ui/model/line_breaks.h"

namespace quillmere::ui {

// The view borrows the string's buffer: it must not outlive the string or be used after the string
// is changed.
std::u16string_view Utf16View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QStringList SplitLines(const QString& caption) {
    QStringList lines;
    // The view selects the model's template, not this overload. "a", CR LF, "b" gives two lines;
    // an empty caption gives one empty line.
    for (const std::u16string_view line : SplitLines(Utf16View(caption))) {
        lines.append(QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size())));
    }
    return lines;
}

QtAcceleratorLine ApplyAcceleratorRule(const QString& line) {
    const AcceleratorLine<char16_t> applied = ApplyAcceleratorRule(Utf16View(line));
    return {QString::fromStdU16String(applied.Text),
            QList<int>(applied.Underlined.begin(), applied.Underlined.end())};
}

QString ShownText(const QString& caption) {
    return QString::fromStdU16String(ShownText(Utf16View(caption)));
}

void DrawAcceleratorText(QPainter& painter, const QRect& box, const QString& caption,
                         int lineHeight) {
    const QFontMetrics metrics(painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8 * metrics.averageCharWidth());

    int top = box.top();
    for (const QString& line : SplitLines(caption)) {
        const QtAcceleratorLine shown = ApplyAcceleratorRule(line);
        QList<QTextLayout::FormatRange> underlines;
        // Positions count UTF-16 units in the shown text, not in the raw caption, so each becomes
        // a range of length 1 there.
        for (const int position : shown.Underlined) {
            QTextCharFormat format;
            format.setFontUnderline(true);
            underlines.append({position, 1, format});
        }

        QTextLayout layout(shown.Text, painter.font(), painter.device());
        layout.setTextOption(option);
        layout.setFormats(underlines);
        // Qt wants lines created between beginLayout and endLayout. One is enough, as breaks are
        // already split off and wrapping is off.
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        if (textLine.isValid()) {
            textLine.setLineWidth(box.width());
            textLine.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(box.left(), top));
        // Steps by the caller's height, not the font's, and for empty lines too, which keeps the
        // text in step with bounds stacked from line counts.
        top += lineHeight;
    }
}

}  // namespace quillmere::ui
