// The program's windows as its start makes them, once the application object is there: the program's
// icon, the language the user chose (or the system's), the main window and the hidden DXF parameter
// dialog, which Form1 and Form2 point to while the object lives. Nothing is shown yet.
#pragma once

#include <memory>

class TForm1;
class TForm2;

class TProgramWindows {
public:
    TProgramWindows();
    ~TProgramWindows();
    TProgramWindows(const TProgramWindows&) = delete;
    TProgramWindows& operator=(const TProgramWindows&) = delete;
    TForm1& Main() { return *FMain; }

private:
    std::unique_ptr<TForm1> FMain;
    std::unique_ptr<TForm2> FDialog;
};
