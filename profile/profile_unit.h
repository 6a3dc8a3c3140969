// The airfoil profile held in memory, with one reader and one writer per file format.
//
// Coordinates are fractions of the chord. Readers expect a cleared profile and leave it as far as they
// got when they fail; writers only read the profile and hand back the name they actually wrote.
#pragma once

#include "errors.h"

#include <cstdint>
#include <string>
#include <vector>

struct Tkoordi {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct TProf {
    std::string Name;
    std::string FileName;
    std::vector<Tkoordi> Points;

    int32_t Count() const;
    void Clear();

    void LoadSelig(const std::string& FullPath);
    void LoadKonopka(const std::string& FullPath);
    void LoadWiechers(const std::string& FullPath);

    void SaveSelig(std::string ChosenName, std::string& SavedName) const;
    void SaveKonopka(std::string ChosenName, std::string& SavedName) const;
    void SaveWiechers(std::string ChosenName, std::string& SavedName) const;
    void SaveDXF(std::string ChosenName, bool Polyline, double OffsetX, double OffsetY, double OffsetZ,
                 double Scale, std::string& SavedName) const;
};
