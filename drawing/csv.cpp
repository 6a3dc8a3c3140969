// The CSV point list: one line x,y,z per placed point, for CAD programs that import points.
#include "drawing.h"

#include "chunkwriter.h"
#include "numbers.h"
#include "safefile.h"

#include <cstring>

namespace drawing {

std::string SaveCsv(const TProf& Profile, const std::string& Final, const TDrawingOptions& Options) {
    const int Decimals = PlainDecimals(Options.Unit);
    WorkshopExtent(Profile, Options, Decimals);
    TSafeFile File(Final);
    // Plain decimals, the same number of them in every row: 0.0001 mm, or a millionth of an inch.
    WritePlacedPoints(File, Profile, Options, Profile.Points.size(),
                      [Decimals](size_t, const TPoint& P, char* Pos) {
                          Pos = WriteFixed(Pos, P.X, Decimals, '.');
                          *Pos++ = ',';
                          Pos = WriteFixed(Pos, P.Y, Decimals, '.');
                          *Pos++ = ',';
                          Pos = WriteFixed(Pos, P.Z, Decimals, '.');
                          std::memcpy(Pos, "\r\n", 2);
                          return Pos + 2;
                      });
    File.Commit();
    return Final;
}

} // namespace drawing
