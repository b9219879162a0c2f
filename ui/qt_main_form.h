#pragma once

#include <cstdint>
#include <string>

#include <QTimer>
#include <QWidget>

#include "core/desktop_queries.h"
#include "core/main_view.h"
#include "core/miniature_geometry.h"
#include "core/target_resolution.h"
#include "core/tracker.h"
#include "ui/description_copy.h"
#include "ui/form_layout.h"
#include "ui/qt_accelerator_label.h"
#include "ui/qt_bevel_panel.h"
#include "ui/qt_picture.h"
#include "ui/qt_speed_button.h"
#include "ui/recording_desktop.h"

namespace quillmere::ui {

// The one window. Its components are public fields, named as in the layout;
// the form owns them through Qt's parent links, and it holds the tracker.
// It needs Qt::AA_DontCreateNativeWidgetSiblings, and sets it when the
// application has not: only Panel1, PWin and P3 are native windows.
class TForm1 : public QWidget, public MainView {
  public:
    explicit TForm1(DesktopQueries& desktop);

    Picture* Image1 = nullptr;
    QWidget* ImRef = nullptr;
    SpeedButton* SpeedButton1 = nullptr;
    SpeedButton* SpeedButton2 = nullptr;
    SpeedButton* SpeedButton3 = nullptr;
    SpeedButton* SpeedButton4 = nullptr;
    SpeedButton* SpeedButton5 = nullptr;
    BevelPanel* Panel1 = nullptr;
    AcceleratorLabel* LWin = nullptr;
    AcceleratorLabel* LSize = nullptr;
    AcceleratorLabel* LName = nullptr;
    BevelPanel* PWin = nullptr;
    BevelPanel* P3 = nullptr;
    QTimer* Timer1 = nullptr;

    void FormCreate();
    // Before the first tick: a target no preset stands for, every button up.
    void StartWithTarget(TargetSize size);
    void SpeedButton1Click(SpeedButton* sender);
    void Timer1Timer();

    // The pictured screen in the form's device pixels: ImRef's bounds as
    // they are now, at the screen's scale.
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

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateComponents();
    void StackLabels();
    void StackTitleStrip();
    void ApplyDeviceScale();
    void CentreOnPrimaryScreen();
    void DescribeMiniature();
    void ShowTitle();

    // Declared before the tracker, which reads the desktop through it.
    RecordingDesktop readings_;
    Tracker tracker_;
    TargetResolution targetResolution_;
    SpeedButtonGroup speedButtons_;
    ShownDescription shown_;
    HoldKey holding_ = HoldKey::Up;
    // The miniature in the form's device pixels, at the DPI it was placed for.
    LayoutBounds miniature_;
    int miniatureDpi_ = layout::kDesignedDpi;
};

}  // namespace quillmere::ui
