#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QToolButton>

#include "ui/preset_group.h"

namespace quillmere::ui {

class SpeedButtonGroup;

// A button that stays down once pressed and never takes keyboard focus. It
// hands its left mouse button to its group, which decides how it looks and
// which presses count; Qt's own press logic is not used. It is drawn as a
// classic button in the form's palette, whatever the style.
class SpeedButton : public QToolButton {
  public:
    SpeedButton(QWidget* parent, const QString& caption, int tag);

    const int Tag;

    // A press that counts, as a screen reader makes it.
    void Press();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    friend class SpeedButtonGroup;

    // This button's tag while the pointer is over it, none elsewhere: Qt
    // sends the events of a press to the button it began on.
    std::optional<int> TagAt(const QPointF& position) const;
    void Feed(PointerEvent event, std::optional<int> over);

    SpeedButtonGroup* group_ = nullptr;
};

// The five buttons over the form model's group rule: at most one down, yet
// all may be up.
class SpeedButtonGroup : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
    // The form destroys the group before its child buttons, which may
    // still be hidden on their way out.
    ~SpeedButtonGroup() override;

    void Add(SpeedButton* button);
    void Handle(PointerEvent event, std::optional<int> over);
    // Every button up, as for a target no preset stands for.
    void RaiseAll();

  signals:
    // After the group has settled, once per counted press.
    void Pressed(SpeedButton* button);

  private:
    void ShowState();

    PresetGroup model_;
    std::vector<SpeedButton*> buttons_;
};

}  // namespace quillmere::ui
