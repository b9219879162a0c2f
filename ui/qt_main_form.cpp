#include "ui/qt_main_form.h"

#include <utility>

#include <QAccessible>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "resources/qt_artwork.h"
#include "ui/qt_accessibility.h"
#include "ui/qt_copy_menu.h"
#include "ui/qt_device_pixels.h"
#include "ui/qt_native_window_name.h"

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
      model_(desktop, *this) {
    // Only Panel1, PWin and P3 are windows of their own. Unless told not to,
    // Qt makes every sibling of a native widget native too, and the pointer
    // would find a window of the form's own over each button and the picture.
    if (!QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings)) {
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    }
    InstallAccessibleComponents();
    setFont(PixelFont(layout::kFormFont));
    setWindowIcon(QIcon(resources::ProgramIcon()));
    CreateComponents();
    FormCreate();
    CentreOnPrimaryScreen();
}

TForm1::~TForm1() {
    // The model goes before the components Qt deletes after this.
    for (SpeedButton* button : SpeedButtons()) {
        button->Release();
    }
    if (!shownOnScreen_ && windowHandle() != nullptr) {
        windowHandle()->removeEventFilter(this);
    }
}

void TForm1::CreateComponents() {
    Image1 = new Picture(this);
    Image1->SetPixmap(resources::MonitorPicture());
    Image1->setAccessibleName(QStringLiteral("Target screen"));

    ImRef = new QWidget(this);
    ImRef->setVisible(false);
    // Hidden, yet listed to screen readers: named for what it marks.
    ImRef->setAccessibleName(QStringLiteral("Pictured screen area"));

    SpeedButton** buttons[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,
                               &SpeedButton5};
    for (const ResolutionPreset& preset : kResolutionPresets) {
        *buttons[preset.Tag] =
            new SpeedButton(this, QString::fromLatin1(preset.Caption), preset.Tag, model_);
    }

    Panel1 =
        new BevelPanel(this, BevelPanel::Edge::Sunken, BevelPanel::Bevel::Raised, QPalette::Window);
    Panel1->setAttribute(Qt::WA_NativeWindow);
    Panel1->SetAccessibleRole(QAccessible::Grouping);
    AddLinesMenu(Panel1, [this](const FormCommand& command) { model_.Run(command); });

    const QFont labelFont = PixelFont(layout::kLabelFont);
    for (AcceleratorLabel** label : {&LWin, &LSize, &LName}) {
        *label = new AcceleratorLabel(Panel1->ClientArea());
        (*label)->setFont(labelFont);
    }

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

    // Started once the form is on the screen (see FirstOnScreen).
    Timer1 = new QTimer(this);
    Timer1->setInterval(layout::kTimerInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

std::array<SpeedButton*, kResolutionPresets.size()> TForm1::SpeedButtons() const {
    return {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5};
}

void TForm1::FormCreate() {
    model_.FormCreate(Scale());
}

void TForm1::SpeedButton1Click(SpeedButton* sender) {
    model_.SpeedButton1Click(sender->Tag);
}

void TForm1::Timer1Timer() {
    model_.Look();
}

FormScale TForm1::Scale() const {
    // Qt scales the widgets' logical pixels itself.
    return {.ComponentDpi = layout::kDesignedDpi, .DeviceDpi = DeviceDpi(*this)};
}

void TForm1::CentreOnPrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The frame is not known before the window manager has taken the
    // window: until then it is the client area alone.
    const QRect frame = frameGeometry();
    const QRect area = screen->geometry();
    const LayoutBounds centred =
        CentredIn({area.x(), area.y(), area.width(), area.height()}, frame.width(), frame.height());
    move(QPoint(centred.Left, centred.Top) + (geometry().topLeft() - frame.topLeft()));
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!model_.Key(event->key(), event->modifiers() & Qt::ControlModifier,
                    event->modifiers() & Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The component windows exist from the first showing on.
    SetNativeWindowName(Panel1, {});
    SetNativeWindowName(PWin, {});
    SetNativeWindowName(P3, P3->Caption());
    if (shownOnScreen_) {
        return;
    }
    // Minimised from the start, it is never exposed, yet polls all the same.
    if (isMinimized()) {
        FirstOnScreen();
    } else {
        windowHandle()->installEventFilter(this);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed() && !shownOnScreen_) {
        windowHandle()->removeEventFilter(this);
        FirstOnScreen();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FirstOnScreen() {
    // The window manager maps the form some time after it is shown. A look
    // before that finds the window behind the form, and the tracker keeps it
    // while the pointer rests; so the first look, and the ticks, wait until
    // the form is on the screen. Taken before the first paint, the look also
    // spares the window a picture with empty lines.
    shownOnScreen_ = true;
    Timer1Timer();
    Timer1->start();
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        model_.ChangeScale(Scale());
    }
    return QWidget::event(event);
}

}  // namespace quillmere::ui
