#pragma once

#include <cstdint>
#include <string>

#include "core/desktop_queries.h"
#include "core/main_view.h"
#include "core/miniature_geometry.h"
#include "core/target_resolution.h"
#include "core/tracker.h"
#include "desktop/win32_api.h"
#include "ui/description_copy.h"
#include "ui/form_layout.h"
#include "ui/form_palette.h"
#include "ui/recording_desktop.h"
#include "ui/win32_picture.h"
#include "ui/win32_speed_buttons.h"
#include "ui/win32_tooltip.h"

namespace quillmere::ui {

// The one window, over USER32 and GDI32. Form1 and its four window
// components (Panel1, PWin, P3 and the labels, which are static controls
// that the pointer passes through) are windows; the picture, ImRef and the
// speed buttons are drawn on the form. Everything is placed from the layout
// at the window's DPI, at creation and on every change of DPI, and painted
// in the form's palette.
class TForm1 final : public MainView {
  public:
    // Builds the window, centred and hidden, and runs FormCreate.
    explicit TForm1(DesktopQueries& desktop);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    ::HWND Form1() const { return window_; }
    ::HWND Panel1 = nullptr;
    ::HWND LWin = nullptr;
    ::HWND LSize = nullptr;
    ::HWND LName = nullptr;
    ::HWND PWin = nullptr;
    ::HWND P3 = nullptr;
    static constexpr UINT_PTR Timer1 = 1;

    // Drawn components, in client pixels at the current DPI.
    LayoutBounds Image1() const { return image1_.Bounds(); }
    LayoutBounds ImRef() const { return layout_.ImRef; }
    const Win32SpeedButtons& SpeedButtons() const { return speedButtons_; }
    int Dpi() const { return layout_.Dpi; }
    const FormPalette& Palette() const { return palette_; }
    ::HWND Tooltip() const { return tooltip_.Window(); }

    void FormCreate();
    // Before the first tick: a target no preset stands for, every button up.
    void StartWithTarget(TargetSize size);
    void SpeedButton1Click(int tag);
    void Timer1Timer();

    // The pictured screen in client pixels: ImRef's bounds as they are now.
    ReferenceRect ReferenceBounds() const;

    const Tracker& TrackerState() const { return tracker_; }

    void ShowCaptionLine(const std::string& text) override;
    void ShowTitleStrip(const std::string& text) override;
    void ShowClassLine(const std::string& text) override;
    void ShowSizeLine(const std::string& text) override;
    void PlaceMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) override;
    void ShowWindowCaption(const std::string& text) override;
    void ShowHolding(HoldKey key) override;

    // The description as plain text on the clipboard: Ctrl+C and "Copy".
    void CopyDescription();

  private:
    static LRESULT CALLBACK WindowProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnDpiChanged(int dpi, const RECT& suggested);
    SIZE OuterSizeAtDpi(int dpi) const;
    void OnPointer(PointerEvent event, POINT point);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnColoursChanged();
    void OnKeyDown(WPARAM key);
    bool OnContextMenu(::HWND clicked, POINT screen);

    void CreateComponents();
    void ApplyDpi(int dpi);
    void SizeClientArea();
    void MakeClientAreaExact();
    void SetLabelCaption(::HWND label, const std::string& text);
    void StackLabels();
    void StackTitleStrip();
    void RepaintSpeedButtons();
    void ShowTitle();

    ::HWND window_ = nullptr;
    ScaledLayout layout_ = LayoutAtDpi(layout::kDesignedDpi);
    FormPalette palette_ = kClassicPalette;
    HFONT formFont_ = nullptr;
    HFONT labelFont_ = nullptr;
    HFONT titleStripFont_ = nullptr;
    Win32Picture image1_;
    Win32SpeedButtons speedButtons_;
    // Declared before the tracker, which reads the desktop through it.
    RecordingDesktop readings_;
    Tracker tracker_;
    TargetResolution targetResolution_;
    ShownDescription shown_;
    HoldKey holding_ = HoldKey::Up;
    Win32Tooltip tooltip_;
    bool tooltipAttached_ = false;
};

}  // namespace quillmere::ui
