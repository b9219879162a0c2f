#pragma once

#include <array>
#include <string>

#include <QTimer>
#include <QWidget>

#include "core/desktop_queries.h"
#include "ui/model/form_model.h"
#include "ui/model/form_view.h"
#include "ui/qt_accelerator_label.h"
#include "ui/qt_bevel_panel.h"
#include "ui/qt_picture.h"
#include "ui/qt_speed_button.h"

namespace quillmere::ui {

// The one window over Qt Widgets. Its components are public fields, named
// as in the layout, and owned through Qt's parent links; it hands every
// event to the form model and shows what the model tells it. It needs
// Qt::AA_DontCreateNativeWidgetSiblings, and sets it when the application
// has not: only Panel1, PWin and P3 are native windows.
class TForm1 : public QWidget, private FormView {
  public:
    explicit TForm1(DesktopQueries& desktop);
    ~TForm1() override;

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

    // By tag.
    std::array<SpeedButton*, kResolutionPresets.size()> SpeedButtons() const;

    void FormCreate();
    void SpeedButton1Click(SpeedButton* sender);
    void Timer1Timer();

    FormModel& Model() { return model_; }
    const FormModel& Model() const { return model_; }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateComponents();
    void CentreOnPrimaryScreen();
    void FirstOnScreen();
    FormScale Scale() const;
    AcceleratorLabel* Label(FormLine line) const;

    void PlaceComponents(const ScaledLayout& components, int deviceDpi) override;
    int LabelTextHeight() const override;
    void ShowLine(FormLine line, const std::string& text) override;
    void PlaceLabels(const LabelPlaces& places) override;
    void ShowTitleStrip(const std::string& text) override;
    void PlaceMiniature(const MiniaturePlace& place) override;
    void DescribeMiniature(const std::string& description) override;
    void ShowTitle(const std::string& title) override;
    void ShowPresets(const PresetLooks& looks) override;
    void ShowPalette(const FormPalette& palette) override;
    void PutOnClipboard(const std::string& text) override;

    FormModel model_;
    bool shownOnScreen_ = false;
};

}  // namespace quillmere::ui
