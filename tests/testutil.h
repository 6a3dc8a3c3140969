// Small helpers for the core's tests: a private temporary folder per test, files as bytes, and a guard
// that sets the regional separators for one test and puts the defaults back afterwards.
#pragma once

#include "numbers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace testutil {

namespace fs = std::filesystem;

inline fs::path MakeTempDir() {
    std::random_device Random;
    fs::path Dir =
        fs::temp_directory_path() / ("velmora-test-" + std::to_string(Random()) + std::to_string(Random()));
    fs::create_directories(Dir);
    return Dir;
}

inline void WriteBytes(const fs::path& Path, const std::string& Bytes) {
    std::ofstream Out(Path, std::ios::binary);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline std::string ReadBytes(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// A test with its own empty folder, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override { Dir = MakeTempDir(); }
    void TearDown() override {
        std::error_code Ec;
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, Ec);
        fs::remove_all(Dir, Ec);
    }
    std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }
    fs::path Dir;
};

struct TSeparators {
    char Decimal;
    char Thousands;
    const char* Name;
};
inline const TSeparators English{'.', ',', "English"};
inline const TSeparators German{',', '.', "German"};

class LocaleGuard {
public:
    explicit LocaleGuard(const TSeparators& S) { SetLocaleSeparators(S.Decimal, S.Thousands); }
    ~LocaleGuard() { SetLocaleSeparators('.', ','); }
};

// The project's source folder and the shared corpus beside it (may be absent).
inline fs::path SourceDir() {
    return fs::path(VELMORA_SOURCE_DIR);
}
inline fs::path CorpusDir() {
    return SourceDir().parent_path() / "shared" / "corpus";
}

} // namespace testutil
