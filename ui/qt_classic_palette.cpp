#include "ui/qt_classic_palette.h"

#include <QColor>

#include "ui/form_palette.h"

namespace quillmere::ui {

QPalette ClassicPalette() {
    const auto colour = [](const LayoutColour& c) { return QColor(c.Red, c.Green, c.Blue); };
    const FormPalette& classic = kClassicPalette;
    const QColor face = colour(classic.Face);
    const QColor text = colour(classic.WindowText);
    const QColor shadow = colour(classic.Shadow);

    struct Role {
        QPalette::ColorRole Role;
        QColor Colour;
    };
    const Role roles[] = {
        {QPalette::Window, face},
        {QPalette::WindowText, text},
        {QPalette::Base, colour(classic.Window)},
        {QPalette::AlternateBase, face},
        {QPalette::ToolTipBase, QColor(255, 255, 225)},
        {QPalette::ToolTipText, text},
        {QPalette::PlaceholderText, shadow},
        {QPalette::Text, text},
        {QPalette::Button, face},
        {QPalette::ButtonText, text},
        {QPalette::BrightText, colour(classic.Highlight)},
        {QPalette::Light, colour(classic.Highlight)},
        {QPalette::Midlight, colour(classic.Light)},
        {QPalette::Dark, shadow},
        {QPalette::Mid, QColor(160, 160, 160)},
        {QPalette::Shadow, colour(classic.DarkShadow)},
        // The miniature's title strip shows the active caption.
        {QPalette::Highlight, colour(classic.ActiveCaption)},
        {QPalette::HighlightedText, colour(classic.CaptionText)},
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
