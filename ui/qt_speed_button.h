#pragma once

#include <optional>

#include <QString>
#include <QToolButton>

#include "ui/model/form_model.h"

namespace quillmere::ui {

// A preset button, drawn as a classic button in the form's palette whatever
// the style, that never takes keyboard focus. It hands its left mouse
// button to the form model, which decides which presses count and how
// every button looks; Qt's own press logic is not used.
class SpeedButton : public QToolButton {
  public:
    SpeedButton(QWidget* parent, const QString& caption, int tag, FormModel& model);

    const int Tag;

    // From now on hands the model nothing: for a form on its way out, whose
    // model goes before the buttons it owns.
    void Release() { model_ = nullptr; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // This button's tag while the pointer is over it, none elsewhere: Qt
    // sends the events of a press to the button it began on.
    std::optional<int> TagAt(const QPointF& position) const;
    void Feed(PointerEvent event, std::optional<int> over);

    FormModel* model_;
};

}  // namespace quillmere::ui
