#pragma once

#include <string>

#include "core/desktop_queries.h"
#include "desktop/win32_api.h"
#include "ui/model/form_model.h"
#include "ui/model/form_view.h"
#include "ui/win32_picture.h"
#include "ui/win32_tooltip.h"

namespace quillmere::ui {

// The one window over USER32 and GDI32. Form1 and its component windows
// (Panel1, PWin, P3 and the labels, which are static controls that the
// pointer passes through) are windows; the picture, ImRef and the speed
// buttons are drawn on the form. It hands every message to the form model
// and shows what the model tells it, at the window's DPI, in the model's
// palette.
class TForm1 final : private FormView {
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

    // The picture as drawn, in client pixels; everything else lies where
    // the model's layout says.
    LayoutBounds Image1() const { return image1_.Bounds(); }
    int Dpi() const { return model_.Scale().DeviceDpi; }
    ::HWND Tooltip() const { return tooltip_.Window(); }

    void FormCreate();
    void SpeedButton1Click(int tag);
    void Timer1Timer();

    FormModel& Model() { return model_; }
    const FormModel& Model() const { return model_; }

  private:
    static LRESULT CALLBACK WindowProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnDpiChanged(int dpi, const RECT& suggested);
    SIZE OuterSizeAtDpi(int dpi) const;
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnColoursChanged();
    bool OnContextMenu(::HWND clicked, POINT screen);

    void CreateComponents();
    void SizeClientArea();
    void MakeClientAreaExact();
    void CentreOnPrimaryScreen();
    void DeleteFonts();
    ::HWND Label(FormLine line) const;

    void PlaceComponents(const ScaledLayout& components, int deviceDpi) override;
    int LabelTextHeight() const override { return labelTextHeight_; }
    void ShowLine(FormLine line, const std::string& text) override;
    void PlaceLabels(const LabelPlaces& places) override;
    void ShowTitleStrip(const std::string& text) override;
    void PlaceMiniature(const MiniaturePlace& place) override;
    // Windows reads the miniature as the window it is; a description of
    // its own would need a whole accessible object.
    void DescribeMiniature(const std::string&) override {}
    void ShowTitle(const std::string& title) override;
    void ShowPresets(const PresetLooks& looks) override;
    void ShowPalette(const FormPalette& palette) override;
    void PutOnClipboard(const std::string& text) override;

    ::HWND window_ = nullptr;
    HFONT formFont_ = nullptr;
    HFONT labelFont_ = nullptr;
    HFONT titleStripFont_ = nullptr;
    int labelTextHeight_ = 0;
    Win32Picture image1_;
    Win32Tooltip tooltip_;
    bool tooltipAttached_ = false;
    FormModel model_;
};

}  // namespace quillmere::ui
