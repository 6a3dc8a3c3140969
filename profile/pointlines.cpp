#include "pointlines.h"

#include <exception>
#include <thread>

namespace pointlines {

namespace {

// Below this many bytes the lines are read on one thread.
constexpr size_t TwoHalvesFrom = size_t{4} << 20;

// Reads the point lines in Bytes into Profile; false, with Profile as far as it got, at the first line
// that fails.
bool ReadLinesQuietly(TProf& Profile, std::string_view Bytes, const TLineRule& Rule) noexcept {
    try {
        TLineCursor Lines(Bytes);
        std::string_view Line;
        std::string Scratch;
        const bool PlainAllowed = PlainLinesAllowed(Rule);
        while (Lines.Next(Line)) ReadPointLine(Profile, Line, Rule, PlainAllowed, 0, Scratch);
        return true;
    } catch (...) {
        return false;
    }
}

// Where the second half of Bytes begins: at the start of the first line that begins at or after the
// middle, by the line rules of TLineCursor.
size_t SecondHalf(std::string_view Bytes) {
    size_t Pos = Bytes.size() / 2;
    while (Pos < Bytes.size() && Bytes[Pos] != '\n' && Bytes[Pos] != '\r') ++Pos;
    if (Pos == Bytes.size()) return Pos;
    if (Bytes[Pos] == '\r' && Pos + 1 < Bytes.size() && Bytes[Pos + 1] == '\n') ++Pos;
    return Pos + 1;
}

// A large file's lines read as two halves on two threads at once. Returns false, with Profile as it
// was, when that is not worth it or any line fails: the caller then reads them one after the other,
// which tells which line failed and leaves the profile as far as it got.
bool ReadInTwoHalves(TProf& Profile, std::string_view Bytes, const TLineRule& Rule) {
    if (Bytes.size() < TwoHalvesFrom || CoreCount() < 2 || !Profile.Points.empty()) return false;
    const size_t Split = SecondHalf(Bytes);
    const std::string_view First = Bytes.substr(0, Split), Second = Bytes.substr(Split);
    TProf Later;
    bool LaterOk = false;
    try {
        std::thread Helper([&] {
            try {
                ReservePoints(Later, MaxLines(Second));
            } catch (...) {
                return;
            }
            LaterOk = ReadLinesQuietly(Later, Second, Rule);
        });
        const bool FirstOk = ReadLinesQuietly(Profile, First, Rule);
        Helper.join();
        if (FirstOk && LaterOk) {
            Profile.Points.insert(Profile.Points.end(), Later.Points.begin(), Later.Points.end());
            return true;
        }
    } catch (const std::exception&) {
        // no thread to spare, or no memory for the second half: read one after the other
    }
    Profile.Points.clear();
    return false;
}

} // namespace

void ReadAllPointLines(TProf& Profile, TLineCursor& Lines, const TLineRule& Rule) {
    const std::string_view Rest = Lines.Rest();
    std::string_view Line;
    if (!Lines.Next(Line)) throw EListError(0);
    if (ReadInTwoHalves(Profile, Rest, Rule)) return;
    std::string Scratch;
    const bool PlainAllowed = PlainLinesAllowed(Rule);
    do {
        ReadPointLine(Profile, Line, Rule, PlainAllowed, Lines.Index() - 1, Scratch);
    } while (Lines.Next(Line));
}

} // namespace pointlines
