// Small helpers for the core's tests: a private temporary folder per test, files as bytes, and a guard
// that sets the regional separators for one test and puts the defaults back afterwards.
#pragma once

#include "locales.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace testutil {

// A double's bits, for comparing to the bit (std::bit_cast where every C++ library has it).
inline uint64_t Bits(double Value) {
    uint64_t Out;
    std::memcpy(&Out, &Value, sizeof Out);
    return Out;
}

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
// A symmetric section 12 % thick in 61 points (NACA 0012 by its formula, Selig's order): a rib set's tip.
inline std::string SymmetricTip() {
    std::string Tip = "NACA 0012\n";
    for (int I = 0; I <= 60; ++I) {
        const double Beta = 2 * std::numbers::pi * I / 60, X = (1 + std::cos(Beta)) / 2;
        const double T = 0.6 * (0.2969 * std::sqrt(X) - 0.126 * X - 0.3516 * X * X + 0.2843 * X * X * X -
                                0.1036 * X * X * X * X);
        Tip += std::to_string(X) + " " + std::to_string(I <= 30 ? T : -T) + "\n";
    }
    return Tip;
}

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

// A folder with a rib set's two sections: root.dat (NACA 2412 from the test data) and tip.dat
// (SymmetricTip).
class RibSectionsTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "tests/data/naca2412.dat", Dir / "root.dat");
        WriteBytes(Dir / "tip.dat", SymmetricTip());
    }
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

#ifdef VELMORA_CMAKE_COMMAND
// The UIUC database (shared/corpus/uiuc/coord_seligFmt.zip) extracted once for the test program into a
// folder of its own, removed at exit; an empty path where the database is absent.
inline const fs::path& UiucDatabase() {
    struct TExtracted {
        fs::path Dir;
        TExtracted() {
            const fs::path Zip = CorpusDir() / "uiuc" / "coord_seligFmt.zip";
            if (!fs::exists(Zip)) return;
            Dir = MakeTempDir();
            const std::string Command =
                "cd '" + Dir.string() + "' && '" VELMORA_CMAKE_COMMAND "' -E tar xf '" + Zip.string() + "'";
            if (std::system(Command.c_str()) != 0)
                throw std::runtime_error("could not extract " + Zip.string());
        }
        ~TExtracted() {
            std::error_code Ec;
            if (!Dir.empty()) fs::remove_all(Dir, Ec);
        }
    };
    static const TExtracted Extracted;
    return Extracted.Dir;
}
#endif

// A word for the shell, quoted.
inline std::string Quote(const std::string& S) {
    std::string Q = "'";
    for (char C : S) Q += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Q + "'";
}

// A test fails where the locale that the Environment of a program it starts names cannot be set: the
// program would run under "C" (asked once per environment).
inline void ExpectLocaleInForce(const std::string& Environment) {
    if (Environment.empty()) return;
    static std::map<std::string, std::string> Checked;
    const auto [It, New] = Checked.try_emplace(Environment);
    if (New) It->second = LocaleFault(Environment);
    if (!It->second.empty()) ADD_FAILURE() << It->second;
}

#ifdef VELMORA_CONVERT
// velmora-convert run in Dir through the shell, its output and errors caught in files there (or as
// Redirections say), and what it left.
struct TRun {
    int Status = -1;
    std::string Out, Err;
};
inline TRun RunConverter(const fs::path& Dir, const std::vector<std::string>& Args,
                         const std::string& Redirections = "> .out 2> .err < /dev/null",
                         const std::string& Environment = "") {
    ExpectLocaleInForce(Environment);
    std::string Command = "cd " + Quote(Dir.string()) + " && " + Environment + " " + Quote(VELMORA_CONVERT);
    for (const auto& A : Args) Command += " " + Quote(A);
    Command += " " + Redirections;
    const int Raw = std::system(Command.c_str());
    TRun R;
    R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
    std::error_code Ec;
    R.Out = fs::exists(Dir / ".out") ? ReadBytes(Dir / ".out") : "";
    R.Err = fs::exists(Dir / ".err") ? ReadBytes(Dir / ".err") : "";
    fs::remove(Dir / ".out", Ec);
    fs::remove(Dir / ".err", Ec);
    return R;
}
#endif

} // namespace testutil
