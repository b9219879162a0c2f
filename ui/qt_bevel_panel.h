#pragma once

#include <optional>

#include <QAccessible>
#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

#include "ui/model/form_layout.h"

class QFont;
class QPainter;

namespace quillmere::ui {

// A filled panel with a bevel, optionally inside a sunken edge, and an
// optional one-line caption.
class BevelPanel : public QWidget {
  public:
    enum class Edge { None, Sunken };
    enum class Bevel { Raised, Lowered };

    BevelPanel(QWidget* parent, Edge edge, Bevel bevel, QPalette::ColorRole fill);

    // Where children go. With a sunken edge it is an area inside the edge,
    // drawn on this panel's surface, so that children can never paint over
    // the edge; otherwise the panel itself.
    QWidget* ClientArea() const { return client_; }

    // The sunken edge's and the bevel's widths, in the panel's own pixels.
    void SetWidths(int edgeWidth, int bevelWidth);

    // Moves and sizes the panel and lays out its client area at once, also
    // while the panel is hidden and Qt holds back its resize events.
    void SetBounds(const QRect& bounds);

    // Paints the panel over exactly these device pixels of the form, with a
    // bevel this many device pixels wide, and nothing outside the clip: for
    // a panel whose logical bounds only enclose its device pixels.
    void SetDeviceFace(const LayoutBounds& face, int bevelWidth, const LayoutBounds& clip);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // The caption's colour; the panel's font is the caption's font.
    void SetCaptionColor(const QColor& color);

    // What the panel is to a screen reader; as static text it reads its
    // caption.
    QAccessible::Role AccessibleRole() const { return accessibleRole_; }
    void SetAccessibleRole(QAccessible::Role role) { accessibleRole_ = role; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintFace(QPainter& painter, QRect area, int bevelWidth, const QFont& captionFont);

    Edge edge_;
    Bevel bevel_;
    QPalette::ColorRole fill_;
    QWidget* client_ = this;
    int edgeWidth_ = 0;
    int bevelWidth_ = 0;
    std::optional<LayoutBounds> deviceFace_;
    LayoutBounds deviceClip_;
    int deviceBevelWidth_ = 0;
    QString caption_;
    QColor captionColor_;
    QAccessible::Role accessibleRole_ = QAccessible::Pane;
};

}  // namespace quillmere::ui
