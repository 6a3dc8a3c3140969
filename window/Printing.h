// "Drucken …": the PDF template's pages on a printer, the same pages at 1:1 with the alignment crosses and
// the 100 mm calibration line.
#pragma once

#include "profile_unit.h"

class QWidget;
class TExportDialog;

// Asks for the chord, nose and paper through the PDF template's options dialog (Options), then for the
// printer, and prints Section's template; nothing where either is cancelled.
void PrintSection(QWidget* Parent, const TProf& Section, TExportDialog& Options);
