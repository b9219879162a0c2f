#include "ui/qt_classic_palette.h"

#include <QColor>

#include "ui/form_layout.h"

namespace quillmere::ui {

QPalette ClassicPalette() {
    const QColor face(layout::kButtonFace.Red, layout::kButtonFace.Green, layout::kButtonFace.Blue);
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor shadow(128, 128, 128);
    // The classic active caption, which the miniature's title strip shows.
    const QColor caption(0, 0, 128);

    struct Role {
        QPalette::ColorRole Role;
        QColor Colour;
    };
    const Role roles[] = {
        {QPalette::Window, face},
        {QPalette::WindowText, black},
        {QPalette::Base, white},
        {QPalette::AlternateBase, face},
        {QPalette::ToolTipBase, QColor(255, 255, 225)},
        {QPalette::ToolTipText, black},
        {QPalette::PlaceholderText, shadow},
        {QPalette::Text, black},
        {QPalette::Button, face},
        {QPalette::ButtonText, black},
        {QPalette::BrightText, white},
        {QPalette::Light, white},
        {QPalette::Midlight, QColor(223, 223, 223)},
        {QPalette::Dark, shadow},
        {QPalette::Mid, QColor(160, 160, 160)},
        {QPalette::Shadow, black},
        {QPalette::Highlight, caption},
        {QPalette::HighlightedText, white},
        {QPalette::Link, QColor(0, 0, 255)},
        {QPalette::LinkVisited, QColor(128, 0, 128)},
    };

    QPalette palette;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const Role& role : roles) {
            palette.setColor(group, role.Role, role.Colour);
        }
    }
    // Disabled text is grey on the same face.
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, text, shadow);
    }
    return palette;
}

}  // namespace quillmere::ui
