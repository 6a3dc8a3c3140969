// Renders the main window with a profile loaded into a PNG, for the README:
//   velmora_screenshot PROFILE OUTPUT.png
// Runs on any Qt platform, offscreen included.
#include "Hauptfenster_Unit.h"
#include "Parameter_unit.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROFILE OUTPUT.png\n", argv[0]);
        return 2;
    }
    TForm2 Dialog;
    Form2 = &Dialog;
    TForm1 Window;
    Form1 = &Window;
    Window.show();
    Window.LoadFile(QString::fromLocal8Bit(argv[1]));
    App.processEvents();
    const bool Ok = Window.grab().save(QString::fromLocal8Bit(argv[2]));
    return Ok ? 0 : 1;
}
