#include "ui/qt_accelerator_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>

namespace quillmere::ui {

QStringList SplitLines(const QString& caption) {
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

AcceleratorLine ApplyAcceleratorRule(const QString& line) {
    AcceleratorLine result;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('&')) {
            result.Text += line[i];
            continue;
        }
        ++i;
        if (i == line.size()) {
            break;
        }
        if (line[i] != QLatin1Char('&')) {
            result.Underlined.append(static_cast<int>(result.Text.size()));
        }
        result.Text += line[i];
    }
    return result;
}

QString ShownText(const QString& caption) {
    QStringList lines = SplitLines(caption);
    for (QString& line : lines) {
        line = ApplyAcceleratorRule(line).Text;
    }
    return lines.join(QLatin1Char('\n'));
}

void DrawAcceleratorText(QPainter& painter, const QRect& box, const QString& caption,
                         int lineHeight) {
    const QFontMetrics metrics(painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8 * metrics.averageCharWidth());

    int top = box.top();
    for (const QString& line : SplitLines(caption)) {
        const AcceleratorLine shown = ApplyAcceleratorRule(line);
        QList<QTextLayout::FormatRange> underlines;
        for (const int position : shown.Underlined) {
            QTextCharFormat format;
            format.setFontUnderline(true);
            underlines.append({position, 1, format});
        }

        QTextLayout layout(shown.Text, painter.font(), painter.device());
        layout.setTextOption(option);
        layout.setFormats(underlines);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        if (textLine.isValid()) {
            textLine.setLineWidth(box.width());
            textLine.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(box.left(), top));
        top += lineHeight;
    }
}

}  // namespace quillmere::ui
