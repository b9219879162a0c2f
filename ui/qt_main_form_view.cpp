// The Qt form's components showing what the model tells them.
#include "ui/qt_main_form.h"

#include "ui/qt_classic_palette.h"
#include "ui/qt_clipboard.h"
#include "ui/qt_device_pixels.h"
#include "ui/qt_form_caption.h"
#include "ui/qt_native_window_name.h"

namespace quillmere::ui {

AcceleratorLabel* TForm1::Label(FormLine line) const {
    switch (line) {
        case FormLine::LName:
            return LName;
        case FormLine::LSize:
            return LSize;
        case FormLine::LWin:
            break;
    }
    // LWin leaves the switch by its break and shares this return, so every path yields a label.
    return LWin;
}

void TForm1::PlaceComponents(const ScaledLayout& components, int) {
    setFixedSize(components.ClientWidth, components.ClientHeight);
    // The picture places itself in device pixels.
    Image1->Place({components.Image1.Left, components.Image1.Top});
    ImRef->setGeometry(ToQRect(components.ImRef));
    // Each button's Tag is its index into the layout's array, so the order of SpeedButtons() does
    // not matter here.
    for (SpeedButton* button : SpeedButtons()) {
        button->setGeometry(
            ToQRect(components.SpeedButtons[static_cast<std::size_t>(button->Tag)]));
    }
    // Widths go before bounds, or the area that holds the labels would be inset by the previous
    // edge width.
    Panel1->SetWidths(components.Panel1EdgeWidth, components.BevelWidth);
    Panel1->SetBounds(ToQRect(components.Panel1));
}

int TForm1::LabelTextHeight() const {
    // CreateComponents gives all three labels the same font, so LWin's height serves for each.
    return LWin->fontMetrics().height();
}

void TForm1::ShowLine(FormLine line, const std::string& text) {
    Label(line)->SetCaption(QString::fromStdString(text));
}

void TForm1::PlaceLabels(const LabelPlaces& places) {
    for (const FormLine line : kFormLines) {
        AcceleratorLabel* label = Label(line);
        // The labels are children of Panel1's client area, so these bounds count from its corner,
        // not the form's. The line's enum value is the index into them.
        label->setGeometry(ToQRect(places.Bounds[static_cast<std::size_t>(line)]));
        label->SetLineHeight(places.LineHeight);
    }
}

void TForm1::ShowTitleStrip(const std::string& text) {
    P3->SetCaption(QString::fromStdString(text));
    // If P3 has no native window yet, this call does nothing, and showEvent later names the window
    // from the caption stored above.
    SetNativeWindowName(P3, P3->Caption());
}

void TForm1::PlaceMiniature(const MiniaturePlace& place) {
    const qreal ratio = devicePixelRatioF();
    // PWin moves first, because P3 is its child and its position is found by subtracting PWin's:
    // logical lefts of 20 and 25 in the form put P3 at 5. The device faces stay in the form's
    // coordinates, and P3 is clipped to PWin's face.
    PWin->SetBounds(EnclosingLogicalRect(place.PWin, ratio));
    PWin->SetDeviceFace(place.PWin, place.BevelWidth, place.PWin);
    P3->SetBounds(EnclosingLogicalRect(place.P3, ratio).translated(-PWin->pos()));
    P3->SetDeviceFace(place.P3, place.BevelWidth, place.PWin);
}

void TForm1::DescribeMiniature(const std::string& description) {
    const QString text = QString::fromStdString(description);
    PWin->setAccessibleDescription(text);
    Image1->setAccessibleDescription(text);
}

void TForm1::ShowTitle(const std::string& title) {
    ShowFormCaption(this, Image1, QString::fromStdString(title));
}

void TForm1::ShowPresets(const PresetLooks& looks) {
    for (SpeedButton* button : SpeedButtons()) {
        const PresetLook& look = looks.Buttons[static_cast<std::size_t>(button->Tag)];
        button->setChecked(look.Down);
        button->setDown(look.Pushed);
    }
}

void TForm1::ShowPalette(const FormPalette& palette) {
    // Child widgets inherit this palette from the form. P3's caption colour needs its own call,
    // since BevelPanel draws the caption in a stored colour and not in a palette role.
    setPalette(QtFormPalette(palette));
    P3->SetCaptionColor(QtColour(palette.CaptionText));
}

void TForm1::PutOnClipboard(const std::string& text) {
    CopyToClipboard(text);
}

}  // namespace quillmere::ui
