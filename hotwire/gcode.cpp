/*
 * Turns a planned cut into the text of a G-code program and saves it. The program opens with
 * comments and the modal settings, goes to the first point with the wire cold, heats, makes one G1
 * per move with its own F, and switches the heat off. Coordinates are rounded to text first and
 * read back, so that each feed is reckoned from the rounded positions.
 */
#include "gcode.h"

#include "numbers.h"
#include "portable.h"
#include "safefile.h"

#include <algorithm>
#include <cmath>

namespace hotwire {

namespace {

// A coordinate with Decimals places, trailing zeros dropped ("12.5", "-0.125", "0").
std::string Coordinate(double Value, int Decimals) {
    std::string S;
    AppendFixed(S, Value, Decimals, '.');
    // Without a point the zeros belong to the number: a feed of 250000 has no decimals and must
    // not shrink to 25.
    if (S.find('.') != std::string::npos) {
        while (S.back() == '0') S.pop_back();
        if (S.back() == '.') S.pop_back();
    }
    // A small negative value rounds to nothing but keeps its sign: -0.00003 at four places is
    // "-0.0000", trimmed to "-0".
    if (S == "-0") S = "0";
    return S;
}

// A feed rounded down to six significant digits: the move is never faster than the feed it stands for.
std::string FeedText(double F) {
    // The decimals that leave six significant digits, by powers of ten that are exact in every build.
    int Decimals = 5;
    // 345.678912 passes 10 and 100, which leaves 3 decimals. From 1000000 up, all whole digits
    // stay.
    for (double Ten = 10; F >= Ten && Decimals > 0; Ten *= 10) --Decimals;
    // 0.05 lies below 1 and 0.1, which gives 7 decimals. The bound of 15 ends the loop for a feed
    // of 0.
    for (double Tenth = 1; F < Tenth && Decimals < 15; Tenth /= 10) ++Decimals;
    double Scale = 1;
    for (int K = 0; K < Decimals; ++K) Scale *= 10;
    // 345.678912 becomes 345.678, where rounding to the nearest would give 345.679.
    return Coordinate(std::floor(F * Scale) / Scale, Decimals);
}

std::string Plain(double Value) {
    return Coordinate(Value, 6);
}

} // namespace

// Set.Hotwire must be given and Cut must hold at least one move, with First and Second equally
// long. Panel counts from 1; 0 leaves the panel out of the heading.
std::string GCode(const TCut& Cut, const ribs::TRibSet& Set, const std::string& SetName, size_t Panel) {
    const ribs::THotwire& H = *Set.Hotwire;
    const bool Inch = Set.Unit == TUnit::Inch;
    const bool Xyza = H.Axes == ribs::THotwire::TAxes::XYZA;
    const bool Inverse = H.FeedMode == ribs::THotwire::TFeedMode::InverseTime;
    const std::string Unit = Inch ? "in" : "mm";
    const char* Names[4] = {"X", "Y", Xyza ? "Z" : "U", Xyza ? "A" : "V"};
    const int Decimals = Inch ? 5 : 4;
    std::string Out;
    const auto Line = [&](const std::string& Text) { Out += Text + "\n"; };
    // A comment ends at the first ")" and may hold no "(": the set's name without them.
    std::string Name = SetName;
    // A line break would end the comment early and leave the rest of the name standing as a
    // program line.
    for (char& C : Name)
        if (C == '(' || C == ')' || C == '\n' || C == '\r') C = '_';
    const std::string Which = Panel > 0 ? ", Abschnitt " + std::to_string(Panel) : std::string();
    Line(Name.empty() ? "(Velmora: Schaumkern eines nicht gespeicherten Rippensatzes" + Which + ")"
                      : "(Velmora: Schaumkern des Rippensatzes " + Name + Which + ")");
    Line("(Einheit " + Unit + "; Achsen " +
         (Xyza ? "XYZA: X/Y Wurzelseite, Z/A Endseite" : "XYUV: X/Y Wurzelseite, U/V Endseite") + ")");
    Line("(Vorschub " + Plain(H.Feed) + " " + Unit + "/min an der schnelleren Drahtseite im Schaum; F " +
         (Inverse ? "als inverse Zeit, G93"
          : Xyza  ? "über alle vier Achsen"
                  : "nach LinuxCNC: Weg von X/Y, wo X/Y fahren, sonst von U/V") +
         ")");
    Line("(Block: Wurzelseite an der ersten Rippe " + Plain(Cut.RootFace) + " " + Unit +
         ", Endseite an der letzten Rippe " + Plain(Cut.TipFace) + " " + Unit +
         " vom Turm X/Y; Turmabstand " + Plain(Cut.TowerDistance) + " " + Unit + "; Schnittfuge " +
         Plain(H.Kerf) + " / " + Plain(H.TipKerf) + " " + Unit + ")");
    const auto Used = [&](int Axis) {
        return std::string(Names[Axis]) + " " + Coordinate(Cut.Used[Axis], Inch ? 3 : 1);
    };
    Line("(Verfahrweg der Maschine " + Plain(H.TravelX) + " x " + Plain(H.TravelY) + " " + Unit +
         " je Turm; die Schlitten fahren " + Used(0) + ", " + Used(1) + ", " + Used(2) + ", " + Used(3) +
         " " + Unit + ")");
    Line("(Ursprung: Nase der Wurzelrippe auf ihrer Sehne; erste Achse zur Hinterkante, zweite nach oben)");
    Line(Inch ? "G20" : "G21");
    Line("G90");
    Line(Inverse ? "G93" : "G94");
    // The carriages' coordinates as written, and the wire's points at the faces as those coordinates put
    // them: the feed is reckoned from what the machine will do.
    struct TWritten {
        std::string Text;
        double V[4];
        Tkoordi Root, Tip;
    };
    std::vector<TWritten> Moves;
    Moves.reserve(Cut.First.size());
    for (size_t I = 0; I < Cut.First.size(); ++I) {
        TWritten W;
        const double V[4] = {Cut.First[I].x, Cut.First[I].y, Cut.Second[I].x, Cut.Second[I].y};
        for (int K = 0; K < 4; ++K) {
            const std::string C = Coordinate(V[K], Decimals);
            // Read back as written, with "." as the point whatever the regional settings.
            ReadDouble(C.data(), C.data() + C.size(), W.V[K]);
            W.Text += std::string(K ? " " : "") + Names[K] + C;
        }
        // First lies in the plane at 0 and Second in the one at TowerDistance, so a face is a
        // fraction of the way between them. With towers 1000 apart and a face at 200, X 10 and U
        // 20 give 12.
        const auto Face = [&](double Z) {
            const double T = Z / Cut.TowerDistance;
            return Tkoordi{W.V[0] + (W.V[2] - W.V[0]) * T, W.V[1] + (W.V[3] - W.V[1]) * T, 0};
        };
        W.Root = Face(Cut.RootFace);
        W.Tip = Face(Cut.TipFace);
        Moves.push_back(std::move(W));
    }
    Line("G0 " + Moves[0].Text);
    Line(H.HeatOn);
    if (H.HeatDelay > 0) Line("G4 P" + Plain(H.HeatDelay));
    for (size_t I = 1; I < Moves.size(); ++I) {
        const TWritten &A = Moves[I - 1], &B = Moves[I];
        // The move's minutes: the faster face end at the feed.
        const double Faces = std::max(shape::Length(B.Root.x - A.Root.x, B.Root.y - A.Root.y),
                                      shape::Length(B.Tip.x - A.Tip.x, B.Tip.y - A.Tip.y));
        // Where rounding leaves both face ends in place, Minutes would be 0 and the division below
        // would fail.
        if (!(Faces > 0)) continue;
        // At a feed of 200, ends moving 4 and 2 take 0.02 minutes. Inverse time then gives F 50;
        // in XYUV, an X/Y carriage moving 5 gives F 250.
        const double Minutes = Faces / H.Feed;
        const double Dx = B.V[0] - A.V[0], Dy = B.V[1] - A.V[1], Du = B.V[2] - A.V[2], Dv = B.V[3] - A.V[3];
        double Path = 0;
        if (Inverse)
            Path = 1;
        else if (Xyza)
            Path = std::sqrt(Dx * Dx + Dy * Dy + Du * Du + Dv * Dv);
        else
            Path = shape::Length(Dx, Dy) > 0 ? shape::Length(Dx, Dy) : shape::Length(Du, Dv);
        Line("G1 " + B.Text + " F" + FeedText(Path / Minutes));
    }
    // The wire stays hot through this pause, as the heat goes off only afterwards.
    if (H.EndDelay > 0) Line("G4 P" + Plain(H.EndDelay));
    Line(H.HeatOff);
    if (Inverse) Line("G94");
    Line("M2");
    return Out;
}

// The comparison heeds case: "wing.GCODE" becomes "wing.GCODE.gcode".
std::string GCodeName(const std::string& Chosen) {
    const std::string Extension = ".gcode";
    return Chosen.size() >= Extension.size() &&
                   Chosen.compare(Chosen.size() - Extension.size(), Extension.size(), Extension) == 0
               ? Chosen
               : Chosen + Extension;
}

// The 6 is the length of ".gcode", which GCodeName has made sure of: "wing" with panel 2 gives
// "wing-panel2.gcode".
std::string PanelGCodeName(const std::string& Chosen, size_t Panel) {
    const std::string Named = GCodeName(Chosen);
    return Named.substr(0, Named.size() - 6) + "-panel" + std::to_string(Panel) + ".gcode";
}

// Commit comes last, so an exception while the text is made or written leaves before it.
void SaveGCode(const TCut& Cut, const ribs::TRibSet& Set, const std::string& SetName, const std::string& Path,
               size_t Panel) {
    TSafeFile File(Path);
    File.Write(GCode(Cut, Set, SetName, Panel));
    File.Commit();
}

} // namespace hotwire
