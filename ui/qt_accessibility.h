#pragma once

#include <QString>

class QWidget;

namespace quillmere::ui {

// Makes the form's components known to screen readers: the lines and the
// title strip as static text that reads as it is shown, the presets as
// toggle buttons, the pictured screen and the miniature as images. Costs
// nothing until a reader asks; installing twice changes nothing.
void InstallAccessibleComponents();

// Tells a listening screen reader that a component's caption has changed,
// as a live region would: the old text removed and the new one inserted,
// and the new name, all on the component itself, moving no focus. Does
// nothing when no reader listens or the text reads the same as before.
void NotifyCaptionChange(QWidget* component, const QString& before, const QString& after);

}  // namespace quillmere::ui
