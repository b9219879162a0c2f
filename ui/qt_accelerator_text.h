#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;

namespace quillmere::ui {

// One line of a caption after the accelerator rule: what is drawn, and which
// of its characters are underlined.
struct AcceleratorLine {
    QString Text;
    QList<int> Underlined;

    friend bool operator==(const AcceleratorLine&, const AcceleratorLine&) = default;
};

// CR LF, a lone CR and a lone LF each end a line, as they do for the
// platform's own text drawing; an empty caption still has one line.
QStringList SplitLines(const QString& caption);

// A single & is not drawn and underlines the character after it; && draws
// one &. A & at the very end of the line draws nothing.
AcceleratorLine ApplyAcceleratorRule(const QString& line);

// The caption as a reader gets it: every line after the accelerator rule,
// joined by LF, with nothing to mark the underlined characters.
QString ShownText(const QString& caption);

// Draws the caption from the top-left of the box, one line every lineHeight
// pixels, tabs expanded to every eight average character widths, nothing
// wrapped; the painter's clip decides what is cut off.
void DrawAcceleratorText(QPainter& painter, const QRect& box, const QString& caption,
                         int lineHeight);

}  // namespace quillmere::ui
