// Starts Quillmere with every compositor it knows.
#include "app/qt_compositors.h"
#include "app/qt_program.h"

int main(int argc, char** argv) {
    return quillmere::app::RunProgram(argc, argv, quillmere::app::Compositors());
}
