// The leanest yardstick for start-up: a Qt Widgets window of the main
// window's size with one label and one button placed at fixed positions, so
// that nothing is measured or laid out before the window shows.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(275, 228);
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    auto* button = new QPushButton(QStringLiteral("800x600"), &window);
    button->setGeometry(8, 8, 65, 22);
    auto* label = new QLabel(QStringLiteral("Caption: Bare Qt window"), &window);
    label->setGeometry(8, 40, 259, 16);
    window.show();
    return QApplication::exec();
}
