// Native Wayland windows that never rest, for the soaks under a compositor:
// Qt on its wayland platform opens and closes windows, with title bars and
// without, renames them in every script, resizes them, hides and shows
// them, and opens popups beside them, one change every PACE milliseconds.
//
//     quillmere_soak_wayland_windows SEED PACE
//
// It prints "running" once it takes signals. SIGUSR1 closes every window
// and stops the changes, then prints "paused"; SIGUSR2 lets them go on and
// prints "resumed". SIGTERM ends it. The class (app id) of its windows is
// quillmere-soak-window.
#include <signal.h>

#include <QApplication>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "mixed_script_titles.h"

namespace {

std::atomic<bool> pauseAsked{false};
std::atomic<bool> resumeAsked{false};

void OnPause(int) {
    pauseAsked = true;
}
void OnResume(int) {
    resumeAsked = true;
}

constexpr std::size_t kMostWindows = 8;
constexpr std::size_t kFewestWindows = 2;

class Churn {
  public:
    explicit Churn(std::uint32_t seed) : random_(seed) {}

    void Tick() {
        if (pauseAsked.exchange(false)) {
            windows_.clear();
            paused_ = true;
            Say("paused");
        }
        if (resumeAsked.exchange(false)) {
            paused_ = false;
            Say("resumed");
        }
        if (!paused_) {
            Step();
        }
    }

  private:
    static void Say(const char* what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
    }

    std::size_t Pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    QString SomeTitle() {
        const auto& titles = quillmere::soak::MixedScriptTitles();
        return QString::fromStdString(titles[Pick(titles.size())]);
    }

    QSize SomeSize() {
        return {std::uniform_int_distribution<int>(60, 480)(random_),
                std::uniform_int_distribution<int>(40, 380)(random_)};
    }

    void Step() {
        enum Change { Open, Close, Rename, Resize, ShowHide, Popup };
        std::discrete_distribution<int> weights{3, 3, 4, 3, 2, 1};
        auto change = static_cast<Change>(weights(random_));
        if (windows_.size() < kFewestWindows) {
            change = Open;
        } else if (windows_.size() >= kMostWindows && change == Open) {
            change = Close;
        }
        if (change == Open) {
            auto window = std::make_unique<QWidget>();
            window->setWindowTitle(SomeTitle());
            window->setFixedSize(SomeSize());
            window->setWindowFlag(Qt::FramelessWindowHint, Pick(4) == 0);
            window->setAutoFillBackground(true);
            window->setPalette(QPalette(QColor::fromHsv(static_cast<int>(Pick(360)), 120, 200)));
            window->show();
            windows_.push_back(std::move(window));
            return;
        }
        QWidget& window = *windows_[Pick(windows_.size())];
        switch (change) {
            case Close:
                windows_.erase(
                    std::find_if(windows_.begin(), windows_.end(),
                                 [&](const auto& held) { return held.get() == &window; }));
                break;
            case Rename:
                window.setWindowTitle(SomeTitle());
                break;
            case Resize:
                window.setFixedSize(SomeSize());
                break;
            case ShowHide:
                // Qt on Wayland gives a popup's surface a second role when
                // its window is hidden and shown again under it: popups go
                // first.
                if (window.isVisible()) {
                    for (QWidget* child :
                         window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                        if (child->windowType() == Qt::ToolTip) {
                            delete child;
                        }
                    }
                }
                window.setVisible(!window.isVisible());
                break;
            case Popup:
                // A tooltip-like popup of the window, which Qt makes an
                // xdg_popup; it goes with its window.
                if (window.isVisible()) {
                    auto* popup = new QWidget(&window, Qt::ToolTip);
                    popup->setFixedSize(SomeSize() / 2);
                    popup->setAutoFillBackground(true);
                    popup->move(window.mapToGlobal(QPoint(10, 10)));
                    popup->show();
                    QTimer::singleShot(std::uniform_int_distribution<int>(100, 3000)(random_),
                                       popup, &QWidget::deleteLater);
                }
                break;
            case Open:
                break;
        }
    }

    std::mt19937 random_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    bool paused_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SEED PACE\n", argv[0]);
        return 2;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmere-soak-window"));
    // Closing the last window is no reason to end.
    QApplication::setQuitOnLastWindowClosed(false);
    signal(SIGUSR1, OnPause);
    signal(SIGUSR2, OnResume);
    std::printf("running\n");
    std::fflush(stdout);
    Churn churn(static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)));
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { churn.Tick(); });
    timer.start(std::atoi(argv[2]));
    return app.exec();
}
