// What a rib set writes when it is asked for: the whole set in one drawing, a file per rib, the plan, or
// the cores as G-code. One function writes each, for the converter, the window and the page alike; they
// choose the names and show what was written.
#pragma once

#include "cut.h"
#include "format.h"
#include "plan.h"
#include "ribset.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hotwire {

enum class TSetOutput {
    Whole,   // the whole set in one drawing (sheet.h)
    EachRib, // a file per rib, named RibName, into a folder
    Plan,    // the plan (plan.h)
    Cores,   // the cores, one file per cut (gcode.h)
};

struct TSetRequest {
    TSetOutput What = TSetOutput::Whole;
    TFormat Format = TFormat::Svg; // of the drawings and the ribs' files; the cores are G-code
    // The entity, paper and page limit of the drawings; the unit is the set's, the place each rib's own.
    TDrawingOptions Options;
    // The whole set's and the plan's file (its extension forced already); the folder of the ribs' files.
    std::string Path;
    // The cores' files, one per cut (CutCount), put in place together.
    std::vector<std::string> CorePaths;
    std::string Title;   // of the whole set's drawing and of the plan
    std::string SetName; // the set file's name, for the cores' header (empty: a set not saved yet)
    std::optional<ribs::TPlanMarks> Marks; // the wing's numbers drawn on the plan, where given
};

// A rib that could not be written (its error as thrown: EProfileError, or EPageLimit).
struct TRibFailure {
    size_t Number = 0;
    std::exception_ptr Error;
};

// A file in the ribs' folder that looks like a rib of this format but was not written by this run, with
// its time and size when it was looked at, while the files written still held the folder.
struct TOlderRib {
    std::string Name;
    std::filesystem::file_time_type Time;
    std::uintmax_t Size = 0;
};

struct TSetWritten {
    std::vector<std::string> Paths; // the files written, in order
    // Of a file per rib: the ribs that could not be written, each tried; where there is any, nothing is
    // written. The files of another run in the folder (OlderRibs).
    std::vector<TRibFailure> Failed;
    std::vector<TOlderRib> Older;
};

// Writes what Request asks of Set and its Ribs (the cores from Cuts, as PlanCuts makes them; planned here
// where Cuts is empty). The files of a request go in place together, or none does. Progress is told how far
// the writing got (false stops it before anything is put in place: ribs::ECancelled). Errors are the
// writers' (EProfileError, EPageLimit of the whole set's and the plan's PDF).
TSetWritten WriteSet(const ribs::TRibSet& Set, const std::vector<ribs::TRib>& Ribs,
                     const std::vector<TCut>& Cuts, const TSetRequest& Request,
                     const ribs::TProgress& Progress = {});

} // namespace hotwire
