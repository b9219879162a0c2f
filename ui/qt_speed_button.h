#pragma once

#include <vector>

#include <QObject>
#include <QString>
#include <QToolButton>

namespace quillmere::ui {

// A button that stays down once pressed and never takes keyboard focus.
class SpeedButton : public QToolButton {
  public:
    SpeedButton(QWidget* parent, const QString& caption, int tag);

    const int Tag;
};

// The group rule Qt's own exclusive groups lack: at most one button down,
// yet all may be up, because a press on the button that is down raises it.
class SpeedButtonGroup : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    void Add(SpeedButton* button);

  signals:
    // After the group has settled, once per counted press.
    void Pressed(SpeedButton* button);

  private:
    void OnClicked(SpeedButton* button);

    std::vector<SpeedButton*> buttons_;
};

}  // namespace quillmere::ui
