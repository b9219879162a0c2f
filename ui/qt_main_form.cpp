#include "ui/qt_main_form.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAccessible>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>

#include "resources/qt_artwork.h"
#include "ui/form_keys.h"
#include "ui/form_layout.h"
#include "ui/form_title.h"
#include "ui/line_stack.h"
#include "ui/miniature_clamp.h"
#include "ui/placement_text.h"
#include "ui/qt_accelerator_text.h"
#include "ui/qt_accessibility.h"
#include "ui/qt_classic_palette.h"
#include "ui/qt_clipboard.h"
#include "ui/qt_copy_menu.h"
#include "ui/qt_device_pixels.h"
#include "ui/qt_form_caption.h"
#include "ui/qt_native_window_name.h"
#include "ui/qt_placement_description.h"

namespace quillmere::ui {

namespace {

// Faces of the design that a Linux desktop lacks, each with a face of the
// same metrics from the packages the program depends on. Left to itself,
// fontconfig gives "MS Sans Serif" DejaVu Sans, which is so much wider that
// "1280x1024" fills its button from edge to edge.
constexpr std::pair<const char*, const char*> kFaceSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},
};

QFont PixelFont(const LayoutFont& designed) {
    QStringList families{QString::fromLatin1(designed.Family)};
    for (const auto& [face, substitute] : kFaceSubstitutes) {
        if (families.front() == QLatin1String(face)) {
            families.append(QString::fromLatin1(substitute));
        }
    }
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(designed.PixelHeight);
    return font;
}

}  // namespace

TForm1::TForm1(DesktopQueries& desktop)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      readings_(desktop),
      tracker_(readings_, *this),
      targetResolution_(tracker_, desktop, *this) {
    // Only Panel1, PWin and P3 are windows of their own. Unless told not to,
    // Qt makes every sibling of a native widget native too, and the pointer
    // would find a window of the form's own over each button and the picture.
    if (!QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings)) {
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    }
    InstallAccessibleComponents();
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setPalette(ClassicPalette());
    setFont(PixelFont(layout::kFormFont));
    setWindowIcon(QIcon(resources::ProgramIcon()));
    CreateComponents();
    CentreOnPrimaryScreen();
    FormCreate();
}

void TForm1::CreateComponents() {
    Image1 = new Picture(this);
    Image1->SetPixmap(resources::MonitorPicture());
    Image1->Place({layout::kImage1.Left, layout::kImage1.Top});
    Image1->setAccessibleName(QStringLiteral("Target screen"));

    ImRef = new QWidget(this);
    ImRef->setGeometry(ToQRect(layout::kImRef));
    ImRef->setVisible(false);
    // Hidden, yet listed to screen readers: named for what it marks.
    ImRef->setAccessibleName(QStringLiteral("Pictured screen area"));

    SpeedButton** buttons[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,
                               &SpeedButton5};
    for (const ResolutionPreset& preset : kResolutionPresets) {
        auto* button = new SpeedButton(this, QString::fromLatin1(preset.Caption), preset.Tag);
        button->setGeometry(ToQRect(layout::kSpeedButtons[preset.Tag]));
        speedButtons_.Add(button);
        *buttons[preset.Tag] = button;
    }
    connect(&speedButtons_, &SpeedButtonGroup::Pressed, this,
            [this](SpeedButton* sender) { SpeedButton1Click(sender); });

    Panel1 =
        new BevelPanel(this, BevelPanel::Edge::Sunken, BevelPanel::Bevel::Raised, QPalette::Window);
    Panel1->SetBounds(ToQRect(layout::kPanel1));
    Panel1->setAttribute(Qt::WA_NativeWindow);
    Panel1->SetAccessibleRole(QAccessible::Grouping);
    AddCopyMenu(Panel1, [this] { CopyDescription(); });

    const QFont labelFont = PixelFont(layout::kLabelFont);
    AcceleratorLabel** labels[] = {&LWin, &LSize, &LName};
    for (AcceleratorLabel** label : labels) {
        *label = new AcceleratorLabel(Panel1->ClientArea());
        (*label)->setFont(labelFont);
        QPalette palette = (*label)->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        (*label)->setPalette(palette);
    }
    StackLabels();

    // Created after Panel1, so that its window lies above the panel's.
    PWin = new BevelPanel(this, BevelPanel::Edge::None, BevelPanel::Bevel::Raised, QPalette::Base);
    PWin->setAttribute(Qt::WA_NativeWindow);
    PWin->SetAccessibleRole(QAccessible::Graphic);
    PWin->setAccessibleName(QStringLiteral("Miniature"));
    P3 = new BevelPanel(PWin, BevelPanel::Edge::None, BevelPanel::Bevel::Lowered,
                        QPalette::Highlight);
    P3->setAttribute(Qt::WA_NativeWindow);
    P3->SetAccessibleRole(QAccessible::StaticText);
    P3->setFont(PixelFont(layout::kTitleStripFont));
    P3->SetCaptionColor(Qt::white);
    P3->SetCaption(QString::fromLatin1(layout::kTitleStripAtStart));
    const LayoutBounds miniature = ScaleToDpi(layout::kPWin, DeviceDpi(*this));
    PlaceMiniature(miniature.Left, miniature.Top, miniature.Width, miniature.Height);

    Timer1 = new QTimer(this);
    Timer1->setInterval(layout::kTimerInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TForm1::FormCreate() {
    targetResolution_.ChooseDefault();
}

void TForm1::StartWithTarget(TargetSize size) {
    speedButtons_.RaiseAll();
    targetResolution_.ChooseSize(size);
}

void TForm1::SpeedButton1Click(SpeedButton* sender) {
    targetResolution_.ChooseByTag(sender->Tag);
}

void TForm1::Timer1Timer() {
    tracker_.Tick(ReferenceBounds(), readings_.HoldKeyState());
}

ReferenceRect TForm1::ReferenceBounds() const {
    // In device pixels, so that the miniature is computed at the exact
    // scale rather than scaled after it.
    const QRect logical = ImRef->geometry();
    const LayoutBounds bounds =
        ScaleToDpi(LayoutBounds{logical.x(), logical.y(), logical.width(), logical.height()},
                   DeviceDpi(*this));
    return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

void TForm1::ShowCaptionLine(const std::string& text) {
    shown_.CaptionLine = text;
    LWin->SetCaption(QString::fromStdString(text));
    StackLabels();
}

void TForm1::ShowTitleStrip(const std::string& text) {
    P3->SetCaption(QString::fromStdString(text));
    SetNativeWindowName(P3, P3->Caption());
}

void TForm1::ShowClassLine(const std::string& text) {
    shown_.ClassLine = text;
    LName->SetCaption(QString::fromStdString(text));
    StackLabels();
}

void TForm1::ShowSizeLine(const std::string& text) {
    shown_.SizeLine = text;
    LSize->SetCaption(QString::fromStdString(text));
    StackLabels();
}

void TForm1::PlaceMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    miniature_ = ClampMiniature(left, top, width, height);
    miniatureDpi_ = DeviceDpi(*this);
    PWin->SetBounds(EnclosingLogicalRect(miniature_, devicePixelRatioF()));
    PWin->SetDeviceFace(miniature_, ScaleToDpi(layout::kBevelWidth, miniatureDpi_), miniature_);
    StackTitleStrip();
    DescribeMiniature();
}

void TForm1::ShowWindowCaption(const std::string& text) {
    shown_.WindowCaption = text;
    ShowTitle();
}

void TForm1::ShowHolding(HoldKey key) {
    holding_ = key;
    ShowTitle();
}

void TForm1::ShowTitle() {
    ShowFormCaption(this, Image1,
                    QString::fromStdString(FormTitle(shown_.WindowCaption, holding_)));
}

void TForm1::CopyDescription() {
    CopyToClipboard(CopyText(shown_));
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const auto command = CommandForKey(event->key(), event->modifiers() & Qt::ControlModifier,
                                       event->modifiers() & Qt::AltModifier);
    if (!command) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (command->What == FormKeyCommand::Action::Copy) {
        CopyDescription();
    } else {
        // Exactly as a click: the group's rule, then SpeedButton1Click.
        SpeedButton* buttons[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                  SpeedButton5};
        buttons[command->Tag]->Press();
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The component windows exist from the first showing on.
    SetNativeWindowName(Panel1, {});
    SetNativeWindowName(PWin, {});
    SetNativeWindowName(P3, P3->Caption());
    // The first look is taken now rather than a timer's interval after the
    // first paint, so that the window never shows empty lines.
    Timer1Timer();
}

void TForm1::StackLabels() {
    // By position, not by creation order.
    AcceleratorLabel* const stacked[] = {LWin, LName, LSize};
    int lines[std::size(stacked)];
    for (std::size_t i = 0; i < std::size(stacked); ++i) {
        lines[i] = LineCount(stacked[i]->Caption().toStdString());
    }
    const std::vector<LayoutBounds> bounds =
        StackLines(Panel1->ClientArea()->width(), layout::kBevelWidth, LWin->LineHeight(), lines);
    for (std::size_t i = 0; i < std::size(stacked); ++i) {
        stacked[i]->setGeometry(ToQRect(bounds[i]));
    }
}

void TForm1::StackTitleStrip() {
    // In device pixels, along the top of PWin inside its bevel; PWin cuts
    // what does not fit.
    const int oneLine[] = {1};
    LayoutBounds strip =
        StackLines(miniature_.Width, ScaleToDpi(layout::kBevelWidth, miniatureDpi_),
                   ScaleToDpi(layout::kTitleStripHeight, miniatureDpi_), oneLine)
            .front();
    strip.Left += miniature_.Left;
    strip.Top += miniature_.Top;
    P3->SetBounds(EnclosingLogicalRect(strip, devicePixelRatioF()).translated(-PWin->pos()));
    P3->SetDeviceFace(strip, ScaleToDpi(layout::kBevelWidth, miniatureDpi_), miniature_);
}

void TForm1::ApplyDeviceScale() {
    // The picture and the miniature keep their places on the pictured
    // screen when the form moves to a screen of another scale.
    const int dpi = DeviceDpi(*this);
    if (dpi == miniatureDpi_) {
        return;
    }
    Image1->Place({layout::kImage1.Left, layout::kImage1.Top});
    const auto scale = [&](int edge) {
        return static_cast<int>(std::int64_t{edge} * dpi / miniatureDpi_);
    };
    const LayoutBounds old = miniature_;
    PlaceMiniature(scale(old.Left), scale(old.Top), scale(old.Left + old.Width) - scale(old.Left),
                   scale(old.Top + old.Height) - scale(old.Top));
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        ApplyDeviceScale();
    }
    return QWidget::event(event);
}

void TForm1::DescribeMiniature() {
    // Placed last in an update, when the window's rectangle has been read.
    const std::optional<TRect>& rect = readings_.LastRect();
    if (!rect) {
        return;
    }
    shown_.Placement = PlacementText(*rect, tracker_.TargetW, tracker_.TargetH);
    const QString description =
        DescribePlacement(ShownText(P3->Caption()), *rect, tracker_.TargetW, tracker_.TargetH);
    PWin->setAccessibleDescription(description);
    Image1->setAccessibleDescription(description);
}

void TForm1::CentreOnPrimaryScreen() {
    // The frame is not known before the window manager has taken the window,
    // so it is the client area that is centred.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect client(QPoint(0, 0), size());
    setGeometry(client.translated(screen->geometry().center() - client.center()));
}

}  // namespace quillmere::ui
