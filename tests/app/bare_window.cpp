// The yardstick for start-up time and memory: a Qt Widgets window of the main
// window's size with one label and one button, so that it matches fonts and
// draws text as any form with text must, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(275, 228);
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    auto* label = new QLabel(QStringLiteral("Caption: Bare Qt window"), &window);
    label->setGeometry(8, 190, 259, 14);
    auto* button = new QPushButton(QStringLiteral("800x600"), &window);
    button->setGeometry(5, 35, 65, 23);
    window.show();
    return QApplication::exec();
}
