// DXF R2000 (AC1015): a header that names the drawing's unit and extent, the tables, blocks and objects
// every R2000 reader expects, with their handles, and the outline as one closed LWPOLYLINE (a vertex per
// point, in the profile's order) or as a cubic SPLINE through every point, a LINE closing a trailing edge
// of finite thickness.
#include "chunkwriter.h"
#include "drawing.h"
#include "numbers.h"
#include "safefile.h"
#include "spline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace drawing {

namespace {

// The one precision for coordinates in fixed notation. The smallest drawing WorkshopExtent
// accepts, the test for equal vertices and the outward rounding of the header's box all go by it,
// so they have to change together. The spline's knots and control points are written at full
// precision instead.
constexpr int Decimals = 6;

// Group code and value pairs, each on its two lines.
class TGroups {
public:
    // Integers have to come through here as text (IntToStr or a literal such as "70"): a bare int
    // would pick the double overload and be written with six decimals, which is not valid for an
    // integer group.
    TGroups& operator()(int Code, std::string_view Value) {
        FText += IntToStr(Code);
        FText += "\r\n";
        FText += Value;
        FText += "\r\n";
        return *this;
    }
    TGroups& operator()(int Code, double Value) {
        FText += IntToStr(Code);
        FText += "\r\n";
        AppendFixed(FText, Value, Decimals, '.');
        FText += "\r\n";
        return *this;
    }
    // DXF keeps a point's y and z at the x code plus 10 and plus 20: code 10 gives 10, 20, 30 and
    // code 11 gives 11, 21, 31.
    TGroups& Point(int Code, const TPoint& P) {
        (*this)(Code, P.X)(Code + 10, P.Y)(Code + 20, P.Z);
        return *this;
    }
    const std::string& Text() const { return FText; }

private:
    std::string FText;
};

// Handles of the fixed objects; the entities take theirs from FirstEntity on.
constexpr const char* BlockRecordTable = "1";
// Handles are hexadecimal text and must be unique in the file. A new fixed object needs a value
// not yet taken here and below FirstEntity.
constexpr const char* LayerTable = "2";
constexpr const char* StyleTable = "3";
constexpr const char* LinetypeTable = "5";
constexpr const char* ViewTable = "6";
constexpr const char* UcsTable = "7";
constexpr const char* ViewportTable = "8";
constexpr const char* AppIdTable = "9";
constexpr const char* DimStyleTable = "A";
constexpr const char* RootDictionary = "C";
constexpr const char* GroupDictionary = "D";
constexpr const char* LayoutDictionary = "E";
constexpr const char* Layer0 = "10";
constexpr const char* StandardStyle = "11";
constexpr const char* AcadAppId = "12";
constexpr const char* ActiveViewport = "13";
constexpr const char* ByBlock = "14";
constexpr const char* ByLayer = "15";
constexpr const char* Continuous = "16";
constexpr const char* StandardDimStyle = "17";
// Model space and paper space each consist of four objects that refer to one another: a block
// record, its BLOCK, its ENDBLK and a layout. Entity names the model space record as the owner of
// whatever is drawn.
constexpr const char* ModelSpaceRecord = "18";
constexpr const char* PaperSpaceRecord = "19";
constexpr const char* ModelSpaceBlock = "1A";
constexpr const char* ModelSpaceEnd = "1B";
constexpr const char* PaperSpaceBlock = "1C";
constexpr const char* PaperSpaceEnd = "1D";
constexpr const char* ModelLayout = "1E";
constexpr const char* PaperLayout = "1F";
// Lies above the highest fixed handle, 1F, so layers and entities can count upward from here
// without meeting one.
constexpr unsigned FirstEntity = 0x100;

// Digits come out lowest first and are put in front: 266 gives "A", then "0A", then "10A". The
// loop runs at least once, so 0 becomes "0" and not an empty text.
std::string Hex(unsigned Value) {
    static const char Digits[] = "0123456789ABCDEF";
    std::string Text;
    do {
        Text.insert(Text.begin(), Digits[Value % 16]);
        Value /= 16;
    } while (Value != 0);
    return Text;
}

// Opens a table owned by nothing (330 is "0"). Entries should match the records the caller adds
// after it, and the caller also has to write the closing ENDTAB.
void Table(TGroups& G, std::string_view Name, std::string_view Handle, int Entries) {
    G(0, "TABLE")(2, Name)(5, Handle)(330, "0")(100, "AcDbSymbolTable")(70, IntToStr(Entries));
}

// Writes the part the table records have in common; the caller goes on with the record's own
// groups, starting with its name. Table is the handle of the owning table and must be the one the
// record is written into.
void Record(TGroups& G, std::string_view Type, std::string_view Handle, const char* Table,
            std::string_view Class) {
    G(0, Type)(5, Handle)(330, Table)(100, "AcDbSymbolTableRecord")(100, Class);
}

// With no pattern elements (73) and a pattern length of 0 the line has no dashes, which suits the
// three linetypes Head writes.
void Linetype(TGroups& G, const char* Handle, std::string_view Name, std::string_view Description) {
    Record(G, "LTYPE", Handle, LinetypeTable, "AcDbLinetypeTableRecord");
    G(2, Name)(70, "0")(3, Description)(72, "65")(73, "0")(40, 0.0);
}

// The layout names LayoutDictionary both as reactor and as owner, and Tail lists it there under
// the same Name. BlockRecord ties it to its space, and that record in turn points back to the
// layout by handle. Order is the position of its tab, 0 for the model.
void Layout(TGroups& G, const char* Handle, std::string_view Name, int Order, const char* BlockRecord,
            bool Model) {
    G(0, "LAYOUT")(5, Handle)(102, "{ACAD_REACTORS")(330, LayoutDictionary)(102, "}")(330, LayoutDictionary);
    G(100, "AcDbPlotSettings")(1, "")(2, "none_device")(4, "")(6, "")(40, 0.0)(41, 0.0)(42, 0.0)(43, 0.0);
    G(44, 0.0)(45, 0.0)(46, 0.0)(47, 0.0)(48, 0.0)(49, 0.0)(140, 0.0)(141, 0.0)(142, 1.0)(143, 1.0);
    G(70, Model ? "1712" : "688")(72, "0")(73, "0")(74, "5")(7, "")(75, "16")(147, 1.0)(148, 0.0)(149, 0.0);
    G(100, "AcDbLayout")(1, Name)(70, "1")(71, IntToStr(Order))(10, 0.0)(20, 0.0)(11, 420.0)(21, 297.0);
    G(12, 0.0)(22, 0.0)(32, 0.0)(14, 0.0)(24, 0.0)(34, 0.0)(15, 0.0)(25, 0.0)(35, 0.0)(146, 0.0);
    G(13, 0.0)(23, 0.0)(33, 0.0)(16, 1.0)(26, 0.0)(36, 0.0)(17, 0.0)(27, 1.0)(37, 0.0)(76, "0");
    G(330, BlockRecord);
}

// A layer besides "0", with its colour number; the layers take their handles from FirstEntity on, the
// entities theirs after them.
struct TTableLayer {
    // Written to the file as it stands, so characters beyond ASCII must have been through DxfText
    // already. Entities refer to a layer by this text and have to use exactly the same one.
    std::string Name;
    int Colour;
};

// Everything before the entities: header, classes, tables, blocks.
std::string Head(const TBox& Box, TUnit Unit, unsigned HandleSeed,
                 const std::vector<TTableLayer>& Layers = {}) {
    TGroups G;
    G(0, "SECTION")(2, "HEADER");
    G(9, "$ACADVER")(1, "AC1015");
    // The next free handle: it must lie above every handle in the file, or a program that adds
    // objects could give one out twice. The callers therefore have to know their entity count
    // before the head is written.
    G(9, "$HANDSEED")(5, Hex(HandleSeed));
    // 1 stands for inches and 4 for millimetres; $MEASUREMENT below has to agree, with 0 for
    // imperial and 1 for metric.
    G(9, "$INSUNITS")(70, Unit == TUnit::Inch ? "1" : "4");
    G(9, "$MEASUREMENT")(70, Unit == TUnit::Inch ? "0" : "1");
    G(9, "$EXTMIN").Point(10, Box.Min);
    G(9, "$EXTMAX").Point(10, Box.Max);
    G(0, "ENDSEC");
    // Only built-in entity types are written, so the section stays empty.
    G(0, "SECTION")(2, "CLASSES")(0, "ENDSEC");

    G(0, "SECTION")(2, "TABLES");
    Table(G, "VPORT", ViewportTable, 1);
    Record(G, "VPORT", ActiveViewport, ViewportTable, "AcDbViewportTableRecord");
    // Kept above zero so that the view height below cannot become 0 for a box without extent.
    const double Width = std::max(Box.Max.X - Box.Min.X, 1e-9),
                 Height = std::max(Box.Max.Y - Box.Min.Y, 1e-9);
    G(2, "*Active")(70, "0")(10, 0.0)(20, 0.0)(11, 1.0)(21, 1.0);
    G(12, (Box.Min.X + Box.Max.X) / 2)(22, (Box.Min.Y + Box.Max.Y) / 2)(13, 0.0)(23, 0.0)(14, 10.0)(24, 10.0);
    G(15, 10.0)(25, 10.0)(16, 0.0)(26, 0.0)(36, 1.0)(17, 0.0)(27, 0.0)(37, 0.0);
    // The view is centred on the box and shows it with a tenth to spare. Its aspect ratio (41) is
    // 2, so half the width counts as height: a box 200 wide and 30 high gives max(30, 100) * 1.1 =
    // 110 high, and so 220 wide.
    G(40, std::max(Height, Width / 2) * 1.1)(41, 2.0)(42, 50.0)(43, 0.0)(44, 0.0)(50, 0.0)(51, 0.0);
    G(71, "0")(72, "100")(73, "1")(74, "3")(75, "0")(76, "0")(77, "0")(78, "0");
    G(0, "ENDTAB");
    Table(G, "LTYPE", LinetypeTable, 3);
    Linetype(G, ByBlock, "ByBlock", "");
    Linetype(G, ByLayer, "ByLayer", "");
    Linetype(G, Continuous, "Continuous", "Solid line");
    G(0, "ENDTAB");
    // Layer "0" comes on top of the caller's layers, since R2000 requires it and Entity uses it by
    // default.
    Table(G, "LAYER", LayerTable, 1 + static_cast<int>(Layers.size()));
    Record(G, "LAYER", Layer0, LayerTable, "AcDbLayerTableRecord");
    G(2, "0")(70, "0")(62, "7")(6, "Continuous");
    for (size_t I = 0; I < Layers.size(); ++I) {
        Record(G, "LAYER", Hex(FirstEntity + static_cast<unsigned>(I)), LayerTable, "AcDbLayerTableRecord");
        G(2, Layers[I].Name)(70, "0")(62, IntToStr(Layers[I].Colour))(6, "Continuous");
    }
    G(0, "ENDTAB");
    Table(G, "STYLE", StyleTable, 1);
    Record(G, "STYLE", StandardStyle, StyleTable, "AcDbTextStyleTableRecord");
    G(2, "Standard")(70, "0")(40, 0.0)(41, 1.0)(50, 0.0)(71, "0")(42, 2.5)(3, "txt")(4, "");
    G(0, "ENDTAB");
    // The VIEW and UCS tables have no records but are still written, because R2000 readers expect
    // the full set of tables.
    Table(G, "VIEW", ViewTable, 0);
    G(0, "ENDTAB");
    Table(G, "UCS", UcsTable, 0);
    G(0, "ENDTAB");
    Table(G, "APPID", AppIdTable, 1);
    Record(G, "APPID", AcadAppId, AppIdTable, "AcDbRegAppTableRecord");
    G(2, "ACAD")(70, "0");
    G(0, "ENDTAB");
    Table(G, "DIMSTYLE", DimStyleTable, 1);
    // This table has a subclass marker of its own, besides the one Table writes.
    G(100, "AcDbDimStyleTable");
    // Written without Record because a DIMSTYLE entry carries its handle under code 105, where
    // other records use 5.
    G(0, "DIMSTYLE")(105, StandardDimStyle)(330, DimStyleTable)(100, "AcDbSymbolTableRecord");
    G(100, "AcDbDimStyleTableRecord")(2, "Standard")(70, "0");
    G(0, "ENDTAB");
    Table(G, "BLOCK_RECORD", BlockRecordTable, 2);
    Record(G, "BLOCK_RECORD", ModelSpaceRecord, BlockRecordTable, "AcDbBlockTableRecord");
    // 340 points to the layout that Tail writes later; reference and layout share the handle
    // constant, so the order in the file does not matter.
    G(2, "*Model_Space")(340, ModelLayout);
    Record(G, "BLOCK_RECORD", PaperSpaceRecord, BlockRecordTable, "AcDbBlockTableRecord");
    G(2, "*Paper_Space")(340, PaperLayout);
    G(0, "ENDTAB");
    G(0, "ENDSEC");

    G(0, "SECTION")(2, "BLOCKS");
    // The block is empty although the drawing belongs to it: what model space holds goes into the
    // ENTITIES section, tied to it by the owner handle.
    G(0, "BLOCK")
    (5, ModelSpaceBlock)(330, ModelSpaceRecord)(100, "AcDbEntity")(8, "0")(100, "AcDbBlockBegin");
    G(2, "*Model_Space")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0)(3, "*Model_Space")(1, "");
    G(0, "ENDBLK")(5, ModelSpaceEnd)(330, ModelSpaceRecord)(100, "AcDbEntity")(8, "0")(100, "AcDbBlockEnd");
    // 67 marks the paper space block and its end; the model space pair above goes without it.
    G(0, "BLOCK")(5, PaperSpaceBlock)(330, PaperSpaceRecord)(100, "AcDbEntity")(67, "1")(8, "0");
    G(100, "AcDbBlockBegin")(2, "*Paper_Space")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0)(3, "*Paper_Space")(1, "");
    G(0, "ENDBLK")(5, PaperSpaceEnd)(330, PaperSpaceRecord)(100, "AcDbEntity")(67, "1")(8, "0");
    G(100, "AcDbBlockEnd");
    G(0, "ENDSEC");
    // The ENTITIES section is left open here. The caller writes its entities straight after this
    // text, and Tail begins with the ENDSEC that closes the section.
    G(0, "SECTION")(2, "ENTITIES");
    return G.Text();
}

// Everything after the entities: the objects (the root dictionary, groups, layouts) and the end.
std::string Tail() {
    TGroups G;
    // Closes the ENTITIES section opened at the end of Head.
    G(0, "ENDSEC");
    G(0, "SECTION")(2, "OBJECTS");
    // The root dictionary comes first and leads to the group and layout dictionaries by handle.
    // The group dictionary has no entries, but the root refers to it, so it has to be there.
    G(0, "DICTIONARY")(5, RootDictionary)(330, "0")(100, "AcDbDictionary")(281, "1");
    G(3, "ACAD_GROUP")(350, GroupDictionary)(3, "ACAD_LAYOUT")(350, LayoutDictionary);
    G(0, "DICTIONARY")(5, GroupDictionary)(330, RootDictionary)(100, "AcDbDictionary")(281, "1");
    G(0, "DICTIONARY")(5, LayoutDictionary)(330, RootDictionary)(100, "AcDbDictionary")(281, "1");
    // These names and handles must match the two Layout calls that follow.
    G(3, "Layout1")(350, PaperLayout)(3, "Model")(350, ModelLayout);
    Layout(G, ModelLayout, "Model", 0, ModelSpaceRecord, true);
    Layout(G, PaperLayout, "Layout1", 1, PaperSpaceRecord, false);
    G(0, "ENDSEC");
    G(0, "EOF");
    return G.Text();
}

// Writes the groups that entities share, up to the subclass marker. The caller adds the geometry,
// and must give each entity a handle of its own below the seed passed to Head.
void Entity(TGroups& G, std::string_view Type, unsigned Handle, std::string_view Class,
            std::string_view Layer = "0") {
    G(0, Type)(5, Hex(Handle))(330, ModelSpaceRecord)(100, "AcDbEntity")(8, Layer)(100, Class);
}

// Whether two placed points are written as the same vertex.
bool SameAsWritten(const TPoint& A, const TPoint& B) {
    // Compares the text that would go to the file, not the numbers: 1.0000001 and 1.0000004 both
    // read 1.000000 and count as one vertex, though they differ as doubles.
    const auto Text = [](const TPoint& P) {
        std::string Out;
        for (const double V : {P.X, P.Y, P.Z}) {
            AppendFixed(Out, V, Decimals, '.');
            Out += ' ';
        }
        return Out;
    };
    return Text(A) == Text(B);
}

void WriteLwPolyline(TSafeFile& File, const TProf& Profile, const TDrawingOptions& Options) {
    // An LWPOLYLINE is flat: its vertices carry only x and y, and the first point's z stands for
    // the whole outline. Points[0] exists because WorkshopExtent has refused an empty section
    // before this is called.
    const double Elevation = Place(Profile.Points[0], Options).Z;
    // The closed flag closes the loop: a last point that repeats the first is not written again.
    size_t Count = Profile.Points.size();
    // Points.size() > 1 keeps a single point from being compared with itself and dropped. At most
    // one point goes, and Count is settled before group 90 announces it, so the vertices written
    // below match that number.
    if (Count > 1 &&
        SameAsWritten(Place(Profile.Points.front(), Options), Place(Profile.Points.back(), Options)))
        --Count;
    TGroups G;
    Entity(G, "LWPOLYLINE", FirstEntity, "AcDbPolyline");
    G(90, IntToStr(static_cast<int64_t>(Count)))(70, "1")(43, 0.0);
    // 0 is the format's default elevation, so the group is left out for a section lying in the
    // plane z = 0.
    if (Elevation != 0.0) G(38, Elevation);
    File.Write(G.Text());
    // Runs on several threads and captures nothing, so the chunks share no state. Each vertex is
    // its 10 and 20 groups, with no z.
    WritePlacedPoints(File, Profile, Options, Count, [](size_t, const TPoint& P, char* Pos) {
        std::memcpy(Pos, "10\r\n", 4);
        Pos = WriteFixed(Pos + 4, P.X, Decimals, '.');
        std::memcpy(Pos, "\r\n20\r\n", 6);
        Pos = WriteFixed(Pos + 6, P.Y, Decimals, '.');
        std::memcpy(Pos, "\r\n", 2);
        return Pos + 2;
    });
}

void WriteSpline(TSafeFile& File, const spline::TPoint3& First, const spline::TPoint3& Last,
                 const spline::TCurve& Curve) {
    TGroups G;
    Entity(G, "SPLINE", FirstEntity, "AcDbSpline");
    G(210, 0.0)(220, 0.0)(230, 1.0)(70, "8")(71, IntToStr(Curve.Degree));
    // The counts must equal the number of 40 groups and of 10/20/30 triples below, as readers take
    // the lists by them.
    G(72, IntToStr(static_cast<int64_t>(Curve.Knots.size())))
    (73, IntToStr(static_cast<int64_t>(Curve.Control.size())));
    G(74, "0")(42, 0.0000001)(43, 0.0000001);
    File.Write(G.Text());
    // Knots and control points at full precision: the curve must pass through the points it was fitted to.
    // In chunks, formatted on threads of their own where there are many (WriteChunks).
    constexpr size_t ChunkValues = 16384;
    // Rounded up, so a last chunk that is only partly filled is counted too: 20000 knots make 2
    // chunks, the second from 16384 to 19999.
    const size_t KnotChunks = (Curve.Knots.size() + ChunkValues - 1) / ChunkValues;
    const size_t ControlChunks = (Curve.Control.size() + ChunkValues - 1) / ChunkValues;
    // Code is a literal of a two-digit group code with its line break: four characters are copied,
    // and the fifth of the array is the terminating zero.
    const auto Exact = [](char* Pos, const char(&Code)[5], double Value) {
        std::memcpy(Pos, Code, 4);
        Pos = WriteShortest(Pos + 4, Value);
        std::memcpy(Pos, "\r\n", 2);
        return Pos + 2;
    };
    // Knots and control points share one run of chunk numbers, knots first, which is the order in
    // which they have to stand in the file.
    WriteChunks(File, KnotChunks + ControlChunks, [&](size_t Chunk, TTextBlock& Out) {
        if (Chunk < KnotChunks) {
            const size_t End = std::min(Curve.Knots.size(), (Chunk + 1) * ChunkValues);
            for (size_t I = Chunk * ChunkValues; I < End; ++I)
                Out.End(Exact(Out.Begin(), "40\r\n", Curve.Knots[I]));
            return;
        }
        // Turns the shared number into one among the control points: after 2 chunks of knots,
        // chunk 2 becomes control chunk 0.
        Chunk -= KnotChunks;
        const size_t End = std::min(Curve.Control.size(), (Chunk + 1) * ChunkValues);
        for (size_t I = Chunk * ChunkValues; I < End; ++I) {
            const spline::TPoint3& C = Curve.Control[I];
            char* Pos = Exact(Out.Begin(), "10\r\n", C.X);
            Pos = Exact(Pos, "20\r\n", C.Y);
            Out.End(Exact(Pos, "30\r\n", C.Z));
        }
    });
    // A trailing edge of finite thickness: the line that closes the outline, where its ends are written
    // apart.
    if (!SameAsWritten({First.X, First.Y, First.Z}, {Last.X, Last.Y, Last.Z})) {
        TGroups Line;
        Entity(Line, "LINE", FirstEntity + 1, "AcDbLine");
        Line.Point(10, {Last.X, Last.Y, Last.Z}).Point(11, {First.X, First.Y, First.Z});
        File.Write(Line.Text());
    }
}

} // namespace

std::string SaveDxf2000(const TProf& Profile, const std::string& Final, const TDrawingOptions& Options) {
    // Refuses an empty section, a chord not above 0 and non-finite points first, so the steps
    // below can rely on at least two distinct points. The box is not const because a spline widens
    // it.
    TBox Box = WorkshopExtent(Profile, Options, Decimals);
    const bool Spline = Options.Entity == TDxfEntity::Spline;
    spline::TPoint3 First{}, Last{};
    spline::TCurve Curve;
    if (Spline) {
        std::vector<spline::TPoint3> Points;
        Points.reserve(Profile.Points.size());
        for (const Tkoordi& K : Profile.Points) {
            const TPoint P = Place(K, Options);
            Points.push_back({P.X, P.Y, P.Z});
        }
        // The ends have to be taken before Points is moved into Interpolate; WriteSpline needs
        // them for the closing line.
        if (!Points.empty()) {
            First = Points.front();
            Last = Points.back();
        }
        Curve = spline::Interpolate(std::move(Points));
        // The extent of the curve, which bulges beyond its points, rounded outward to the header's
        // decimals.
        const spline::TBounds Curved = spline::Bounds(Curve);
        const double Unit = std::pow(10.0, Decimals);
        // Each side takes the further of point and curve, then rounds away from the middle:
        // 12.3456781 becomes 12.345678 as a minimum and 12.345679 as a maximum, so the header's
        // box does not cut into the curve.
        const auto Down = [Unit](double A, double B) { return std::floor(std::min(A, B) * Unit) / Unit; };
        const auto Up = [Unit](double A, double B) { return std::ceil(std::max(A, B) * Unit) / Unit; };
        Box.Min = {Down(Box.Min.X, Curved.Min.X), Down(Box.Min.Y, Curved.Min.Y),
                   Down(Box.Min.Z, Curved.Min.Z)};
        Box.Max = {Up(Box.Max.X, Curved.Max.X), Up(Box.Max.Y, Curved.Max.Y), Up(Box.Max.Z, Curved.Max.Z)};
    }
    // Opened only once the box and the curve are worked out, so an error in either comes before
    // the file is begun.
    TSafeFile File(Final);
    // The seed leaves room for two entities, the outline at FirstEntity and the spline's closing
    // line after it. If that line is not needed, a handle stays unused, which does no harm.
    File.Write(Head(Box, Options.Unit, FirstEntity + 2));
    if (Spline)
        WriteSpline(File, First, Last, Curve);
    else
        WriteLwPolyline(File, Profile, Options);
    File.Write(Tail());
    File.Commit();
    return Final;
}

namespace {

// UTF-8 text as a DXF string: ASCII as it is, every other character as \U+XXXX, which R2000 readers show
// as that character whatever the drawing's code page.
std::string DxfText(std::string_view Utf8) {
    std::string Out;
    for (size_t I = 0; I < Utf8.size();) {
        const auto B = static_cast<unsigned char>(Utf8[I]);
        // The lead byte tells the length, and its low bits start the code: "ü" is C3 BC, so 3
        // shifted left by 6 and joined with 3C gives FC, written as \U+00FC.
        const size_t N = B < 0x80 ? 1 : B < 0xE0 ? 2 : B < 0xF0 ? 3 : 4;
        unsigned Code = N == 1 ? B : N == 2 ? B & 0x1Fu : N == 3 ? B & 0x0Fu : B & 0x07u;
        // The second condition stops a sequence cut short at the end of the text from reading past
        // it.
        for (size_t K = 1; K < N && I + K < Utf8.size(); ++K)
            Code = (Code << 6) | (static_cast<unsigned char>(Utf8[I + K]) & 0x3Fu);
        I += N;
        if (Code < 0x80) {
            Out += static_cast<char>(Code);
        } else {
            std::string Digits = Hex(Code);
            Out += "\\U+" + std::string(Digits.size() < 4 ? 4 - Digits.size() : 0, '0') + Digits;
        }
    }
    return Out;
}

// A part's closed line as one LWPOLYLINE: a vertex written as the one before it is left out, and so is a
// last one written as the first (the closed flag closes the loop), as a single section's polyline has it.
void PartPolyline(TGroups& G, unsigned Handle, std::string_view Layer, const std::vector<Tkoordi>& Points,
                  double ShiftX, bool Closed = true) {
    std::vector<TPoint> Vertices;
    Vertices.reserve(Points.size());
    for (const Tkoordi& P : Points) {
        const TPoint V{P.x + ShiftX, P.y, 0};
        // Compared with the last vertex kept, not the last point read, so a run of points closer
        // together than the decimals shrinks to one vertex.
        if (Vertices.empty() || !SameAsWritten(Vertices.back(), V)) Vertices.push_back(V);
    }
    // A loop, since several points at the end may be written like the first one. An open line
    // keeps its last point even where it meets the first.
    while (Closed && Vertices.size() > 1 && SameAsWritten(Vertices.front(), Vertices.back()))
        Vertices.pop_back();
    Entity(G, "LWPOLYLINE", Handle, "AcDbPolyline", Layer);
    // The count is taken after the thinning, so it fits the vertices written below.
    G(90, IntToStr(static_cast<int64_t>(Vertices.size())))(70, Closed ? "1" : "0")(43, 0.0);
    for (const TPoint& V : Vertices) G(10, V.X)(20, V.Y);
}

// The whole file of a drawing of layers: its head with Box rounded outward to the decimals written, the
// entities, the tail; HandleSeed the handle after the entities'.
std::string WriteDrawing(const std::string& Final, TBox Box, TUnit Unit, unsigned HandleSeed,
                         const std::vector<TTableLayer>& Layers, const TGroups& Entities) {
    const double Scale = std::pow(10.0, Decimals);
    // Minimum down and maximum up, so the six decimals in the header cannot make the box smaller
    // than the drawing. z is set to 0, as layers are flat.
    Box.Min = {std::floor(Box.Min.X * Scale) / Scale, std::floor(Box.Min.Y * Scale) / Scale, 0};
    Box.Max = {std::ceil(Box.Max.X * Scale) / Scale, std::ceil(Box.Max.Y * Scale) / Scale, 0};
    TSafeFile File(Final);
    File.Write(Head(Box, Unit, HandleSeed, Layers));
    File.Write(Entities.Text());
    File.Write(Tail());
    File.Commit();
    return Final;
}

} // namespace

std::string SavePartsDxf2000(const std::vector<TPart>& Parts, TUnit Unit, const std::string& Final) {
    // Wraps the list as a source, so both forms share one writer; each call copies the part it is
    // asked for.
    return SavePartsDxf2000(
        Parts.size(), [&](size_t I) { return Parts[I]; }, Unit, Final);
}

std::string SavePartsDxf2000(size_t Count, const TPartSource& PartAt, TUnit Unit, const std::string& Final) {
    const double PerMm = 1.0 / MillimetresPer(Unit);
    // Sizes are fixed in millimetres on the drawing and converted to its unit: the gap of 10 mm is
    // about 0.394 in an inch drawing, and the label lines are 5.25 mm apart.
    const double Gap = 10 * PerMm, TextHeight = 3.5 * PerMm, LineStep = 1.5 * TextHeight;
    // First the layers, the box and the handles the entities take, every part measured; then the parts'
    // entities written one part at a time.
    std::vector<TTableLayer> Layers;
    // What the first pass finds out about each part and the second needs again. PartAt has to
    // return the same part both times, or places, layers and handles no longer fit.
    std::vector<double> Shifts(Count), Cursors(Count), Bottoms(Count);
    bool Referenced = false;
    unsigned Entities = 0;
    TBox Box{{0, INFINITY, 0}, {0, -INFINITY, 0}};
    double Cursor = 0;
    for (size_t I = 0; I < Count; ++I) {
        const TPart Part = PartAt(I);
        Layers.push_back({Part.Layer, 7});
        Referenced = Referenced || !Part.Reference.empty();
        // Must count exactly what the second pass writes, since the handle seed depends on it: a
        // cut line with 2 holes, a reference and 2 label lines makes 1 + 2 + 1 + 0 + 2 = 6. A new
        // kind of entity has to be added in both places.
        Entities += static_cast<unsigned>(1 + Part.Inner.size() + (Part.Reference.empty() ? 0 : 1) +
                                          Part.Marks.size() + Part.Label.size());
        const TBox Own = Extent(Part);
        const double MinX = Own.Min.X, MaxX = Own.Max.X, MinY = Own.Min.Y, MaxY = Own.Max.Y;
        // Brings the part's left edge to Cursor: with MinX = -5 and Cursor = 110 the shift is 115.
        // There is no shift in y, so the parts keep a common base line.
        Shifts[I] = Cursor - MinX;
        Cursors[I] = Cursor;
        Bottoms[I] = MinY;
        // The labels below the part; their width guessed from the text font's usual 0.6 of the height.
        double LabelWidth = 0;
        for (const std::string& Line : Part.Label) {
            const auto Characters =
                std::count_if(Line.begin(), Line.end(), [](char C) { return (C & 0xC0) != 0x80; });
            LabelWidth = std::max(LabelWidth, 0.6 * TextHeight * static_cast<double>(Characters));
        }
        // Room for the labels: with MinY = -8 mm and two lines the bottom is -8 - 2 * 5.25 =
        // -18.5, the baseline of the second line.
        const double Bottom = MinY - static_cast<double>(Part.Label.size()) * LineStep;
        const double Width = std::max(MaxX - MinX, LabelWidth);
        Box.Min.Y = std::min(Box.Min.Y, Bottom);
        Box.Max.Y = std::max(Box.Max.Y, MaxY);
        // A plain assignment is enough, because Cursor only grows and the last part reaches
        // furthest right. The gap after it is not part of the box.
        Box.Max.X = Cursor + Width;
        Cursor += Width + Gap;
    }
    // These two names are used again as literals in the second pass and have to stay the same
    // there. "Umriss" is listed only if some part has a reference line.
    if (Referenced) Layers.push_back({"Umriss", 8});
    Layers.push_back({"Beschriftung", 5});
    // Without this the infinities the box started with would go into the header.
    if (Box.Min.Y > Box.Max.Y) Box.Min.Y = Box.Max.Y = 0; // no parts
    // The first handles after FirstEntity belong to the layers: 2 parts with a reference make 4
    // layers, 100 to 103, and the entities start at 104.
    unsigned Handle = FirstEntity + static_cast<unsigned>(Layers.size());
    // The head with the box rounded outward to the decimals written.
    const double Scale = std::pow(10.0, Decimals);
    Box.Min = {std::floor(Box.Min.X * Scale) / Scale, std::floor(Box.Min.Y * Scale) / Scale, 0};
    Box.Max = {std::ceil(Box.Max.X * Scale) / Scale, std::ceil(Box.Max.Y * Scale) / Scale, 0};
    TSafeFile File(Final);
    File.Write(Head(Box, Unit, Handle + Entities, Layers));
    for (size_t I = 0; I < Count; ++I) {
        const TPart Part = PartAt(I);
        const double ShiftX = Shifts[I];
        // New for each part, so no more than one part's text is held at a time.
        TGroups G;
        PartPolyline(G, Handle++, Part.Layer, Part.Cut, ShiftX);
        for (const std::vector<Tkoordi>& Hole : Part.Inner)
            PartPolyline(G, Handle++, Part.Layer, Hole, ShiftX);
        if (!Part.Reference.empty()) PartPolyline(G, Handle++, "Umriss", Part.Reference, ShiftX);
        // Marks are open lines, hence false: closed, they would get an extra edge back to their
        // start.
        for (const std::vector<Tkoordi>& Mark : Part.Marks)
            PartPolyline(G, Handle++, "Beschriftung", Mark, ShiftX, false);
        for (size_t K = 0; K < Part.Label.size(); ++K) {
            Entity(G, "TEXT", Handle++, "AcDbText", "Beschriftung");
            // Labels start at the part's left edge. Line K has its baseline K + 1 steps below the
            // lowest point, which matches the room measured in the first pass.
            G(10, Cursors[I])
            (20, Bottoms[I] - static_cast<double>(K + 1) *
                                  LineStep)(30, 0.0)(40, TextHeight)(1, DxfText(NameText(Part.Label[K])));
            // A TEXT entity carries its subclass marker twice, before and after its text groups.
            G(100, "AcDbText");
        }
        File.Write(G.Text());
    }
    File.Write(Tail());
    File.Commit();
    return Final;
}

std::string SaveLayersDxf2000(const std::vector<TLayer>& Layers, TUnit Unit, const std::string& Final) {
    // Refuses a drawing with nothing in it or with a non-finite number before any text is built.
    TBox Box = Extent(Layers);
    std::vector<TTableLayer> Names;
    // Escaped once and used for both the layer table and the entities, so the two names are sure
    // to agree.
    for (const TLayer& Layer : Layers) Names.push_back({DxfText(Layer.Name), Layer.Colour});
    unsigned Handle = FirstEntity + static_cast<unsigned>(Layers.size());
    TGroups G;
    for (size_t L = 0; L < Layers.size(); ++L) {
        const TLayer& Layer = Layers[L];
        const std::string& Name = Names[L].Name;
        for (size_t I = 0; I < Layer.Lines.size(); ++I) {
            const std::vector<TPoint>& Line = Layer.Lines[I];
            // A LINE cannot be closed, so a closed line of two points goes on to the LWPOLYLINE
            // below.
            if (Line.size() == 2 && !Layer.Closed[I]) {
                Entity(G, "LINE", Handle++, "AcDbLine", Name);
                G.Point(10, {Line[0].X, Line[0].Y, 0}).Point(11, {Line[1].X, Line[1].Y, 0});
                continue;
            }
            Entity(G, "LWPOLYLINE", Handle++, "AcDbPolyline", Name);
            // Closed is read with the line's index and so needs one entry per line, which
            // TLayer::Add sees to.
            G(90, IntToStr(static_cast<int64_t>(Line.size())))(70, Layer.Closed[I] ? "1" : "0")(43, 0.0);
            for (const TPoint& V : Line) G(10, V.X)(20, V.Y);
        }
        for (const TLayerText& T : Layer.Texts) {
            Entity(G, "TEXT", Handle++, "AcDbText", Name);
            // NameText first turns control characters into blanks, because a line break inside the
            // value would upset the pairing of codes and values. DxfText then escapes what is not
            // ASCII.
            G(10, T.X)(20, T.Y)(30, 0.0)(40, T.Height)(1, DxfText(NameText(T.Text)));
            G(100, "AcDbText");
        }
    }
    // After the last increment Handle is the next free one, just what the seed has to be. All
    // entities are in memory by now, so no separate counting pass is needed.
    return WriteDrawing(Final, Box, Unit, Handle, Names, G);
}

} // namespace drawing
