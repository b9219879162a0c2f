// The yardstick for start-up time and memory: a Qt Widgets window of the main
// window's size with one label and one button in a layout, as an ordinary Qt
// window with text is built. The layout sizes them from their text before the
// window is shown, so that, like the form, it has matched its fonts by then;
// nothing else.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(275, 228);
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("800x600"), &window));
    layout->addWidget(new QLabel(QStringLiteral("Caption: Bare Qt window"), &window));
    window.show();
    return QApplication::exec();
}
