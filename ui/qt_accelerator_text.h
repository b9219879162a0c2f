#pragma once

#include <string_view>

#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;

namespace quillmere::ui {

// The form model's text rules over Qt's strings: the line breaks and the
// accelerator marks as the model has them.

// One line of a caption after the accelerator rule: what is drawn, and which
// of its characters are underlined.
struct QtAcceleratorLine {
    QString Text;
    QList<int> Underlined;

    friend bool operator==(const QtAcceleratorLine&, const QtAcceleratorLine&) = default;
};

std::u16string_view Utf16View(const QString& text);

QStringList SplitLines(const QString& caption);
QtAcceleratorLine ApplyAcceleratorRule(const QString& line);
// The caption as a reader gets it.
QString ShownText(const QString& caption);

// Draws the caption from the top-left of the box, one line every lineHeight
// pixels, tabs expanded to every eight average character widths, nothing
// wrapped; the painter's clip decides what is cut off.
void DrawAcceleratorText(QPainter& painter, const QRect& box, const QString& caption,
                         int lineHeight);

}  // namespace quillmere::ui
