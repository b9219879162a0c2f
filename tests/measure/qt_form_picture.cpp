// Not a test: draws the form describing a window of a fixed desktop and
// writes what it shows, at the scale Qt runs at (QT_SCALE_FACTOR), as a
// binary PPM, so that the pictures of two builds can be compared pixel by
// pixel. Offscreen unless QT_QPA_PLATFORM says otherwise.
// Usage: quillmere_form_picture OUTPUT.ppm
#include <cstdio>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "support/form_picture_desktop.h"
#include "ui/qt_main_form.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ppm\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    quillmere::testing::FormPictureDesktop desktop;
    quillmere::ui::TForm1 form(desktop);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the form was not shown\n");
        return 1;
    }
    form.Timer1Timer();
    const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB888);
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PPM")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
