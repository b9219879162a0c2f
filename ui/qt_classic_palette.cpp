/*
 * Converts the form's colours to Qt's types. QtFormPalette fills one table of roles, partly from
 * the form and partly with fixed colours, applies it to all three colour groups, and then
 * overrides some text roles of the disabled group.
 */
#include "ui/qt_classic_palette.h"

namespace quillmere::ui {

QColor QtColour(const LayoutColour& colour) {
    return {colour.Red, colour.Green, colour.Blue};
}

QPalette QtFormPalette(const FormPalette& form) {
    const auto colour = QtColour;
    const QColor face = colour(form.Face);
    const QColor text = colour(form.WindowText);
    const QColor shadow = colour(form.Shadow);

    struct Role {
        QPalette::ColorRole Role;
        QColor Colour;
    };
    // Qt's panel drawing functions take bevel and edge colours from Light, Midlight, Dark and
    // Shadow, so a change to these entries also alters how BevelPanel looks. Its fill is looked up
    // here too, by the role passed to its constructor.
    const Role roles[] = {
        {QPalette::Window, face},
        {QPalette::WindowText, text},
        {QPalette::Base, colour(form.Window)},
        {QPalette::AlternateBase, face},
        {QPalette::ToolTipBase, QColor(255, 255, 225)},
        {QPalette::ToolTipText, text},
        {QPalette::PlaceholderText, shadow},
        {QPalette::Text, text},
        {QPalette::Button, face},
        {QPalette::ButtonText, text},
        {QPalette::BrightText, colour(form.Highlight)},
        {QPalette::Light, colour(form.Highlight)},
        {QPalette::Midlight, colour(form.Light)},
        {QPalette::Dark, shadow},
        {QPalette::Mid, QColor(160, 160, 160)},
        {QPalette::Shadow, colour(form.DarkShadow)},
        // The miniature's title strip shows the active caption.
        {QPalette::Highlight, colour(form.ActiveCaption)},
        {QPalette::HighlightedText, colour(form.CaptionText)},
        {QPalette::Link, QColor(0, 0, 255)},
        {QPalette::LinkVisited, QColor(128, 0, 128)},
    };

    QPalette palette;
    // Each group is set by itself, since a role left out of one group would keep the default
    // palette's colour there.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const Role& role : roles) {
            palette.setColor(group, role.Role, role.Colour);
        }
    }
    // Disabled text is grey on the same face.
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        // This has to follow the loop above, which would otherwise overwrite the grey. Here text
        // is a role and hides the colour of the same name; PlaceholderText is absent because it
        // already has the shadow colour in every group.
        palette.setColor(QPalette::Disabled, text, shadow);
    }
    return palette;
}

}  // namespace quillmere::ui
