// Renders pictures for the README, on any Qt platform, offscreen included:
//   velmora_screenshot PROFILE OUTPUT.png          the main window with a profile loaded
//   velmora_screenshot --hotwire SET.toml OUTPUT.png  the foam core of a rib set with a [hotwire] table,
//                                                  as "Rippensatz …" draws it (800 x 560 pixels)
#include "Hauptfenster_Unit.h"
#include "Parameter_unit.h"
#include "RibSetDialog.h"
#include "errors.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--hotwire") == 0) {
        try {
            const ribs::TRibSet Set = ribs::ReadRibSet(argv[2]);
            std::vector<std::string> Notes;
            const hotwire::TCut Cut = hotwire::PlanCut(Set, ribs::MakeRibs(Set, Notes));
            THotwireView View;
            View.resize(800, 560);
            View.SetCut(&Cut);
            return View.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
        } catch (const EProfileError& Error) {
            std::fprintf(stderr, "%s\n", Error.Message().c_str());
            return 1;
        }
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROFILE OUTPUT.png | --hotwire SET.toml OUTPUT.png\n", argv[0]);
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
