/*
 * Takes a section from the options dialog through layout and the print dialog to the painted
 * pages, stopping at the first dialog that is not accepted. The layout is in paper millimetres
 * measured from the bottom left corner, and PrintTemplate turns these into device pixels. That
 * works only because the printer is first set to the template's paper size, without margins and in
 * full-page mode.
 */
#include "Printing.h"

#include "ExportDialog.h"
#include "Platform.h"
#include "drawing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Paints the template's pages on Printer, as the PDF template has them: the outline at 1:1 in the printable
// area of each page, the alignment crosses, and the header with the 100 mm calibration line.
void PrintTemplate(QPrinter& Printer, const drawing::TTemplate& T) {
    QPainter Painter(&Printer);
    // Read after the print dialog has closed, so the scale fits the printer chosen there. At 600
    // dpi a millimetre is about 23.6 pixels.
    const double Dot = Printer.resolution() / 25.4; // device pixels per millimetre
    // Paper millimetres, y up from the bottom edge, to the device's pixels.
    const auto Map = [&](double X, double Y) { return QPointF(X * Dot, (T.PaperHeight - Y) * Dot); };
    const auto Pen = [&](double Width) {
        QPen P(Qt::black, Width * Dot);
        P.setCapStyle(Qt::FlatCap); // a line as long as drawn, its ends not lengthened
        P.setJoinStyle(Qt::RoundJoin);
        return P;
    };
    const auto Text = [&](double X, double Y, double Points, const std::string& S) {
        QFont Font(QStringLiteral("Helvetica"));
        // Points, not pixels: Qt scales the font by the device's resolution itself, so Dot must
        // not be applied here.
        Font.setPointSizeF(Points);
        Painter.setFont(Font);
        Painter.drawText(Map(X, Y), QString::fromStdString(S));
    };
    for (size_t P = 0; P < T.Pages.size(); ++P) {
        // The painter's start already opens the first page; a call for page 0 would put out a
        // blank sheet.
        if (P > 0) Printer.newPage();
        const drawing::TTemplatePage& Page = T.Pages[P];
        // The drawing's millimetres on this page to paper millimetres.
        const auto Paper = [&](double X, double Y) {
            // Moves the page's own corner to the margin: with a margin of 10 and Page.Left at 180,
            // X = 200 lands 30 mm from the paper's left edge.
            return Map(T.Margin + X - Page.Left, T.Margin + Y - Page.Bottom);
        };
        // The whole outline is drawn on each page and this clip leaves only the page's share. The
        // upper corner comes first because Map flips y, which keeps the rectangle's height
        // positive.
        Painter.setClipRect(
            QRectF(Map(T.Margin, T.Margin + T.AreaHeight), Map(T.Margin + T.AreaWidth, T.Margin)));
        Painter.setPen(Pen(0.2));
        Painter.setBrush(Qt::NoBrush);
        QPolygonF Outline;
        Outline.reserve(static_cast<qsizetype>(T.Outline.size()));
        for (const drawing::TPoint& Point : T.Outline) Outline << Paper(Point.X * T.Mm, Point.Y * T.Mm);
        Painter.drawPolygon(Outline);
        Painter.setPen(Pen(0.15));
        // Unlike the outline's points, the marks are not multiplied by T.Mm: they are in
        // millimetres already.
        for (const auto& [X, Y] : T.Marks) {
            Painter.drawLine(Paper(X - 4, Y), Paper(X + 4, Y));
            Painter.drawLine(Paper(X, Y - 4), Paper(X, Y + 4));
        }
        // The ruler and header below are placed on the paper, not in the drawing, and must not be
        // cut to the area.
        Painter.setClipping(false);
        Painter.setPen(Pen(0.3));
        Painter.drawLine(Map(T.Margin, T.Ruler), Map(T.Margin + 100, T.Ruler));
        Painter.setPen(Pen(0.2));
        Painter.drawLine(Map(T.Margin, T.Ruler - 3), Map(T.Margin, T.Ruler - 0.6));
        Painter.drawLine(Map(T.Margin + 100, T.Ruler - 3), Map(T.Margin + 100, T.Ruler - 0.6));
        if (T.Tiled) {
            Painter.setPen(Pen(0.1));
            Painter.drawRect(
                QRectF(Map(T.Margin, T.Margin + T.AreaHeight), Map(T.Margin + T.AreaWidth, T.Margin)));
        }
        Text(T.Margin, T.Line1, 11, T.Name);
        Text(T.Margin, T.Line2, 9, T.PageText(P));
        Text(T.Margin, T.Line3, 9, std::string(i18n::Tr(drawing::PrintAtFullSize)));
        Text(T.Margin + 103, T.Ruler - 1.2, 8, "100 mm");
    }
}

} // namespace

void PrintSection(QWidget* Parent, const TProf& Section, TExportDialog& Options) {
    Options.SetProfile(&Section);
    Platform().ExecModal(Options);
    // ExecModal returns nothing, so the answer is read from the dialog; a replacement for it has
    // to set the result as well.
    if (Options.result() != QDialog::Accepted) return;
    const drawing::TTemplate T = drawing::LayOutTemplate(Section, Options.Options());
    QPrinter Printer(QPrinter::HighResolution);
    const bool Across = T.PaperWidth > T.PaperHeight;
    // The size is given upright and the orientation turns it: paper of 297 x 210 becomes 210 x 297
    // with Landscape.
    Printer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(std::min(T.PaperWidth, T.PaperHeight), std::max(T.PaperWidth, T.PaperHeight)),
                  QPageSize::Millimeter),
        Across ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // Puts the origin at the paper's corner instead of the printable area's, as Map assumes.
    Printer.setFullPage(true);
    Printer.setDocName(QString::fromStdString(T.Name));
    QPrintDialog Dialog(&Printer, Parent);
    if (!Platform().ExecPrintDialog(Dialog)) return;
    TBusyCursor Busy;
    PrintTemplate(Printer, T);
}
