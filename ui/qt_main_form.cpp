#include "ui/qt_main_form.h"

#include <algorithm>
#include <optional>

#include <QAccessible>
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
#include "ui/placement_text.h"
#include "ui/qt_accelerator_text.h"
#include "ui/qt_accessibility.h"
#include "ui/qt_classic_palette.h"
#include "ui/qt_clipboard.h"
#include "ui/qt_copy_menu.h"
#include "ui/qt_form_caption.h"
#include "ui/qt_native_window_name.h"
#include "ui/qt_placement_description.h"
#include "ui/qt_top_stack.h"

namespace quillmere::ui {

namespace {

QFont PixelFont(const LayoutFont& designed) {
    QFont font(QString::fromLatin1(designed.Family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(designed.PixelHeight);
    return font;
}

QRect ToRect(const LayoutBounds& bounds) {
    return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

// X11 coordinates are 16-bit and QRect overflows near the int limits, while
// the tracker may ask for anything up to them. Clamping each edge to a range
// far wider than the window keeps exactly the part that can be seen.
constexpr std::int64_t kEdgeLimit = 16384;

std::int32_t ClampEdge(std::int64_t edge) {
    return static_cast<std::int32_t>(std::clamp(edge, -kEdgeLimit, kEdgeLimit));
}

}  // namespace

TForm1::TForm1(DesktopQueries& desktop)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      readings_(desktop),
      tracker_(readings_, *this),
      targetResolution_(tracker_, desktop, *this) {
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
    Image1->setGeometry(ToRect(layout::kImage1));
    Image1->SetPixmap(resources::MonitorPicture());
    Image1->setAccessibleName(QStringLiteral("Target screen"));

    ImRef = new QWidget(this);
    ImRef->setGeometry(ToRect(layout::kImRef));
    ImRef->setVisible(false);

    SpeedButton** buttons[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,
                               &SpeedButton5};
    for (const ResolutionPreset& preset : kResolutionPresets) {
        auto* button = new SpeedButton(this, QString::fromLatin1(preset.Caption), preset.Tag);
        button->setGeometry(ToRect(layout::kSpeedButtons[preset.Tag]));
        button->setChecked(preset.Tag == kDefaultPresetTag);
        speedButtons_.Add(button);
        *buttons[preset.Tag] = button;
    }
    connect(&speedButtons_, &SpeedButtonGroup::Pressed, this,
            [this](SpeedButton* sender) { SpeedButton1Click(sender); });

    Panel1 =
        new BevelPanel(this, BevelPanel::Edge::Sunken, BevelPanel::Bevel::Raised, QPalette::Window);
    Panel1->SetBounds(ToRect(layout::kPanel1));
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
    P3->resize(0, layout::kTitleStripHeight);
    P3->SetCaption(QString::fromLatin1(layout::kTitleStripAtStart));
    const LayoutBounds miniature = layout::kPWin;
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
    for (SpeedButton* button :
         {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) {
        button->setChecked(false);
    }
    targetResolution_.ChooseSize(size);
}

void TForm1::SpeedButton1Click(SpeedButton* sender) {
    targetResolution_.ChooseByTag(sender->Tag);
}

void TForm1::Timer1Timer() {
    tracker_.Tick(ReferenceBounds(), readings_.HoldKeyState());
}

ReferenceRect TForm1::ReferenceBounds() const {
    const QRect bounds = ImRef->geometry();
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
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
    const std::int32_t x1 = ClampEdge(left);
    const std::int32_t y1 = ClampEdge(top);
    const std::int32_t x2 = ClampEdge(std::int64_t{left} + width);
    const std::int32_t y2 = ClampEdge(std::int64_t{top} + height);
    PWin->SetBounds({x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)});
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
        buttons[command->Tag]->click();
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The component windows exist from the first showing on.
    SetNativeWindowName(Panel1, {});
    SetNativeWindowName(PWin, {});
    SetNativeWindowName(P3, P3->Caption());
}

void TForm1::StackLabels() {
    // By position, not by creation order.
    StackFromTop({LWin, LName, LSize}, layout::kBevelWidth);
}

void TForm1::StackTitleStrip() {
    StackFromTop({P3}, layout::kBevelWidth);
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
