#include "safefile.h"

#include "errors.h"
#include "language.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

using i18n::Tr;

namespace fs = std::filesystem;

namespace {

[[noreturn]] void WriteFailed(int Errno) {
    throw EStreamError(TStream::Writing, ErrnoCause(Errno));
}

// The temporary names in use, for the signal handler: a fixed table, written with atomics only, so that
// the handler may read it at any moment. Slot holds the folder's descriptor plus one (0: free), so that
// the table is all zeros to begin with and costs no memory until used.
struct TTemporary {
    std::atomic<int> Slot{0};
    std::array<char, 64> Name{};
};
// A whole set of ribs (at most 10,000) kept for its Commit, and the saves of other threads beside it.
std::array<TTemporary, 10240> Temporaries;

TTemporary* Register(int Folder, const std::string& Name) {
    if (Name.size() >= TTemporary{}.Name.size()) return nullptr;
    for (TTemporary& T : Temporaries) {
        int Free = 0;
        if (T.Slot.load() != 0) continue;
        std::memcpy(T.Name.data(), Name.c_str(), Name.size() + 1);
        if (T.Slot.compare_exchange_strong(Free, Folder + 1)) return &T;
    }
    return nullptr; // more files at once than the table holds: that one is not removed on a signal
}

void Unregister(int Folder, const std::string& Name) {
    for (TTemporary& T : Temporaries)
        if (T.Slot.load() == Folder + 1 && Name == T.Name.data()) {
            T.Slot.store(0);
            return; // the names in a folder are unique
        }
}

// The sets being put in place now, on any thread, and the last ending signal that arrived meanwhile: the
// handler leaves it to the last set to finish, so that a folder never holds a part of a set.
std::atomic<int> Placing{0};
std::atomic<int> Deferred{0};

void EndBySignal(int Signal) {
    for (TTemporary& T : Temporaries) {
        const int Slot = T.Slot.load();
        if (Slot != 0) ::unlinkat(Slot - 1, T.Name.data(), 0);
    }
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

extern "C" void RemoveTemporaries(int Signal) {
    // Noted before the count is read: a set that finishes after this reading sees it.
    Deferred.store(Signal);
    if (Placing.load() > 0) return;
    EndBySignal(Signal);
}

// This machine, as eight hexadecimal digits of its host name: a folder shared over the network holds the
// temporaries of other machines' processes, whose numbers mean nothing here.
unsigned HostMark() {
    static const unsigned Mark = [] {
        char Host[256] = {};
        ::gethostname(Host, sizeof Host - 1);
        unsigned Hash = 2166136261u; // FNV-1a
        for (const char* C = Host; *C; ++C) Hash = (Hash ^ static_cast<unsigned char>(*C)) * 16777619u;
        return Hash;
    }();
    return Mark;
}

// ".velmora-PID-HOST-RANDOM.tmp": whose it is, so that a later run can remove what a killed one left.
std::string TemporaryName() {
    static thread_local std::mt19937 Random(std::random_device{}());
    char Name[64];
    // Short, so that it fits wherever the target's own name just fits.
    std::snprintf(Name, sizeof Name, ".velmora-%ld-%08x-%u.tmp", static_cast<long>(::getpid()), HostMark(),
                  static_cast<unsigned>(Random()));
    return Name;
}

// Removes the temporaries in Folder that a process of this machine left which no longer runs (killed where
// no handler runs, as by SIGKILL or a power cut). Another run's, still writing, are left alone.
void RemoveStaleTemporaries(int Folder) {
    // The folder is held as a path only (O_PATH): opened again to be read.
    const int Listed = ::openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Listed < 0) return;
    DIR* Dir = ::fdopendir(Listed);
    if (!Dir) {
        ::close(Listed);
        return;
    }
    while (const dirent* Entry = ::readdir(Dir)) {
        long Pid = 0;
        unsigned Host = 0, Any = 0;
        char End[8] = {};
        if (std::sscanf(Entry->d_name, ".velmora-%ld-%8x-%u.%4s", &Pid, &Host, &Any, End) != 4 ||
            std::strcmp(End, "tmp") != 0 || Host != HostMark() || Pid <= 0)
            continue;
        if (::kill(static_cast<pid_t>(Pid), 0) != 0 && errno == ESRCH) ::unlinkat(Folder, Entry->d_name, 0);
    }
    ::closedir(Dir);
}

// The set whose files are being written on this thread, if any.
thread_local TSafeFileSet* CurrentSet = nullptr;

} // namespace

void RemoveTemporaryFilesOnSignals() {
    for (int Signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(Signal, RemoveTemporaries);
}

void WriteLines(const std::vector<std::string>& Lines, const std::string& Path) {
    TSafeFile File(Path);
    for (const auto& Line : Lines) File.WriteLine(Line);
    File.Commit();
}

TSafeFile::TSafeFile(const std::string& Path) : FPath(Path) {
    fs::path Target(Path);
    if (Path.empty() || Target.filename().empty()) throw EFCreateError(Path, Tr("kein Dateiname"));
    // Save through a link to the file it points to, so that the link stays a link; but not through a
    // link that another user has put into a shared folder (sticky and writable by all), where it could
    // point the save at any file of ours.
    struct stat Link {};
    if (::lstat(Path.c_str(), &Link) == 0 && S_ISLNK(Link.st_mode)) {
        fs::path Parent = Target.parent_path();
        if (Parent.empty()) Parent = ".";
        struct stat Shared {};
        if (::stat(Parent.c_str(), &Shared) == 0 && (Shared.st_mode & S_ISVTX) &&
            (Shared.st_mode & S_IWOTH) && Link.st_uid != ::geteuid() && Link.st_uid != Shared.st_uid)
            throw EFCreateError(
                Path, Tr("eine Verknüpfung eines anderen Benutzers in einem gemeinsamen Ordner wird "
                         "nicht verfolgt"));
        // A file of a set goes where another's link points in no folder: a folder writable by others
        // (not sticky, or a group's) lets them plant one at the name of a rib to come.
        if (CurrentSet && Link.st_uid != ::geteuid())
            throw EFCreateError(Path, Tr("eine Verknüpfung eines anderen Benutzers wird nicht verfolgt"));
        std::error_code Ec;
        const fs::path Resolved = fs::weakly_canonical(Target, Ec);
        if (!Ec) Target = Resolved;
    }
    fs::path Folder = Target.parent_path();
    if (Folder.empty()) Folder = ".";
    FName = Target.filename().string();
    FFolder = ::open(Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (FFolder < 0) throw EFCreateError(Path, ErrnoCause(errno));

    struct stat Old {};
    const bool Exists = ::fstatat(FFolder, FName.c_str(), &Old, AT_SYMLINK_NOFOLLOW) == 0;
    if (Exists && !S_ISREG(Old.st_mode)) {
        Discard();
        throw EFCreateError(Path, S_ISDIR(Old.st_mode) ? Tr("das ist ein Ordner")
                                                       : Tr("das ist keine gewöhnliche Datei"));
    }
    // A file the user may not write must not be replaced behind his back.
    if (Exists && ::faccessat(FFolder, FName.c_str(), W_OK, 0) != 0) {
        Discard();
        throw EFCreateError(Path, Tr("keine Schreibberechtigung"));
    }

    // A nameless file where the file system has them; a hidden temporary name where not.
    if (!std::getenv("VELMORA_NAMED_TEMPORARY"))
        FFile = ::openat(FFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (FFile < 0 && (std::getenv("VELMORA_NAMED_TEMPORARY") || errno == EOPNOTSUPP || errno == EISDIR ||
                      errno == EINVAL)) {
        for (int Attempt = 0; Attempt < 100 && FFile < 0; ++Attempt) {
            // Registered before it exists: a signal between the two would otherwise leave it behind.
            const std::string Name = TemporaryName();
            Register(FFolder, Name);
            FFile = ::openat(FFolder, Name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (FFile >= 0) {
                FTemp = Name;
                continue;
            }
            const int Error = errno;
            Unregister(FFolder, Name);
            errno = Error;
            if (Error != EEXIST) break;
        }
    }
    if (FFile < 0) {
        const int Error = errno;
        Discard();
        // The folder itself was there: a file system that takes no new files (/proc, /sys) says ENOENT.
        throw EFCreateError(Path, Error == ENOENT ? Tr("in diesem Ordner lassen sich keine Dateien anlegen")
                                                  : ErrnoCause(Error));
    }
    if (Exists) ::fchmod(FFile, Old.st_mode & 07777);
    FReplacing = Exists;
    FBuffer.reserve(size_t{64} << 10);
}

TSafeFile::~TSafeFile() {
    if (!FCommitted) Discard();
}

void TSafeFile::Discard() noexcept {
    if (FFile >= 0) ::close(FFile);
    FFile = -1;
    if (!FTemp.empty()) {
        ::unlinkat(FFolder, FTemp.c_str(), 0);
        Unregister(FFolder, FTemp);
        FTemp.clear();
    }
    if (FFolder >= 0) ::close(FFolder);
    FFolder = -1;
}

void TSafeFile::WriteOut(std::string_view Bytes) {
    if (FFile < 0) throw EStreamError(TStream::Writing);
    while (!Bytes.empty()) {
        const ssize_t Done = ::write(FFile, Bytes.data(), Bytes.size());
        if (Done < 0 && errno == EINTR) continue;
        if (Done <= 0) WriteFailed(Done < 0 ? errno : ENOSPC);
        Bytes.remove_prefix(static_cast<size_t>(Done));
    }
}

void TSafeFile::Flush() {
    if (FBuffer.empty()) return;
    WriteOut(FBuffer);
    FBuffer.clear();
}

void TSafeFile::Write(std::string_view Bytes) {
    if (Bytes.size() >= FlushSize) {
        // A large block goes to the file as it is, without a copy.
        Flush();
        WriteOut(Bytes);
        return;
    }
    FBuffer.append(Bytes);
    MaybeFlush();
}

void TSafeFile::WriteLine(std::string_view Line) {
    FBuffer.append(Line);
    FBuffer.append("\r\n", 2);
    MaybeFlush();
}

std::string TSafeFile::NameTemporary() {
    const std::string Self = "/proc/self/fd/" + std::to_string(FFile);
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const std::string Name = TemporaryName();
        TTemporary* Slot = Register(FFolder, Name);
        if (::linkat(AT_FDCWD, Self.c_str(), FFolder, Name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(FFile, "", FFolder, Name.c_str(), AT_EMPTY_PATH) == 0)
            return Name;
        const int Error = errno;
        if (Slot) Unregister(FFolder, Name);
        if (Error != EEXIST) WriteFailed(Error);
    }
    WriteFailed(EEXIST);
}

TSafeFileSet::TSafeFileSet() : FOuter(CurrentSet) {
    CurrentSet = this;
}

TSafeFileSet::~TSafeFileSet() {
    CurrentSet = FOuter;
    for (size_t I = FPlaced; I < FKept.size(); ++I) {
        const TKept& K = FKept[I];
        ::unlinkat(FFolders[K.Folder].Descriptor, K.Temporary.c_str(), 0);
        Unregister(FFolders[K.Folder].Descriptor, K.Temporary);
    }
    for (const TFolder& F : FFolders) ::close(F.Descriptor);
    for (const int Lock : FLocks) ::close(Lock);
}

namespace {

// Locks the folder Folder (a descriptor of it, or a path relative to the working folder) exclusively,
// waiting for another holder; returns the descriptor that holds the lock, or -1 where the file system has
// no such lock (some network file systems) or the folder cannot be read.
int LockFolder(int At, const char* Folder) {
    // The folder itself is locked, not a file in it: nothing is left beside the set.
    const int Lock = ::openat(At, Folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Lock < 0) return -1;
    int Locked;
    while ((Locked = ::flock(Lock, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (Locked != 0) {
        ::close(Lock);
        return -1;
    }
    return Lock;
}

} // namespace

TFolderLock::TFolderLock(const std::string& Folder) : FLock(LockFolder(AT_FDCWD, Folder.c_str())) {}

TFolderLock::~TFolderLock() {
    if (FLock >= 0) ::close(FLock);
}

void TSafeFileSet::LockFolders() {
    // In one order, that of the folders' identities, so that two sets into the same folders never wait for
    // each other in a circle.
    std::vector<size_t> Order(FFolders.size());
    for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
    std::sort(Order.begin(), Order.end(), [&](size_t A, size_t B) {
        return std::pair(FFolders[A].Device, FFolders[A].Inode) <
               std::pair(FFolders[B].Device, FFolders[B].Inode);
    });
    // Where a folder has no lock, the set goes in without one.
    for (const size_t I : Order)
        if (const int Lock = LockFolder(FFolders[I].Descriptor, "."); Lock >= 0) FLocks.push_back(Lock);
}

int TSafeFileSet::Keep(int Folder, const std::string& Temporary, const std::string& Name,
                       const std::string& Path) {
    // One descriptor per folder, however many files go into it: a set of thousands of ribs must not need
    // a descriptor each.
    struct stat Seen {};
    if (::fstat(Folder, &Seen) != 0) return errno;
    size_t Index = 0;
    while (Index < FFolders.size() &&
           !(FFolders[Index].Device == Seen.st_dev && FFolders[Index].Inode == Seen.st_ino))
        ++Index;
    if (Index == FFolders.size()) {
        const int Kept = ::dup(Folder);
        if (Kept < 0) return errno;
        FFolders.push_back({Kept, Seen.st_dev, Seen.st_ino});
        RemoveStaleTemporaries(Kept);
    }
    // Registered with the folder the set keeps open: the file's own is closed by its owner.
    Unregister(Folder, Temporary);
    Register(FFolders[Index].Descriptor, Temporary);
    FKept.push_back({Index, Temporary, Name, Path});
    return 0;
}

void TSafeFileSet::Commit() {
    CurrentSet = FOuter;
    // Another run putting its set into the same folder finishes first (its ribs and ours never mix); a
    // signal while we wait ends the program with the folder as it was.
    LockFolders();
    // From here the set goes in whole: an ending signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) is acted on once
    // the last file is in place.
    Placing.fetch_add(1);
    struct TActOnSignal {
        ~TActOnSignal() {
            if (Placing.fetch_sub(1) == 1)
                if (const int Signal = Deferred.load()) EndBySignal(Signal);
        }
    } ActOnSignal;
    const char* Slow = std::getenv("VELMORA_TEST_SLOW_PLACING"); // milliseconds a file, for the tests
    const timespec Pause{0, Slow ? std::clamp(std::atol(Slow), 0L, 999L) * 1000000L : 0L};
    // Each file it replaces is kept under a second name (a hard link) until the whole set is in, so that a
    // file that cannot be put in place (a full disk, a folder put at its name meanwhile) lets the set take
    // back the ones already in: the folder stays as it was. Where the file system has no hard links, the
    // files already in stay.
    struct TPlaced {
        int Folder;
        std::string Name, Old; // Old: the former file's second name; empty where there was none
        bool Replaced;
    };
    std::vector<TPlaced> Placed;
    Placed.reserve(FKept.size() - FPlaced);
    const auto Forget = [](const TPlaced& P) {
        if (P.Old.empty()) return;
        ::unlinkat(P.Folder, P.Old.c_str(), 0);
        Unregister(P.Folder, P.Old);
    };
    for (; FPlaced < FKept.size(); ++FPlaced) {
        const TKept& K = FKept[FPlaced];
        const int Folder = FFolders[K.Folder].Descriptor;
        TPlaced P{Folder, K.Name, {}, false};
        struct stat Former {};
        if (::fstatat(Folder, K.Name.c_str(), &Former, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(Former.st_mode)) {
            P.Replaced = true;
            for (int Attempt = 0; Attempt < 100 && P.Old.empty(); ++Attempt) {
                const std::string Old = TemporaryName();
                Register(Folder, Old);
                if (::linkat(Folder, K.Name.c_str(), Folder, Old.c_str(), 0) == 0) {
                    P.Old = Old;
                    break;
                }
                const int Error = errno;
                Unregister(Folder, Old);
                if (Error != EEXIST) break;
            }
        }
        if (::renameat(Folder, K.Temporary.c_str(), Folder, K.Name.c_str()) != 0) {
            EFCreateError Error(K.Path, ErrnoCause(errno));
            Forget(P);
            // Back as it was, the last first; the files not yet in place are removed with the set.
            for (auto I = Placed.rbegin(); I != Placed.rend(); ++I) {
                if (!I->Old.empty()) {
                    if (::renameat(I->Folder, I->Old.c_str(), I->Folder, I->Name.c_str()) == 0)
                        Unregister(I->Folder, I->Old);
                    else
                        Forget(*I);
                } else if (!I->Replaced) {
                    ::unlinkat(I->Folder, I->Name.c_str(), 0);
                }
            }
            throw Error;
        }
        Unregister(Folder, K.Temporary);
        Placed.push_back(std::move(P));
        if (Slow) ::nanosleep(&Pause, nullptr);
    }
    for (const TPlaced& P : Placed) Forget(P);
}

void TSafeFile::Commit() {
    if (FFile < 0) throw EStreamError(TStream::Writing);
    Flush();
    // Before an existing file is replaced, the new bytes must be on disk: after a crash the target then
    // holds either the old file or the whole new one. A new file has nothing to lose, and a batch of
    // thousands of them need not wait for the disk one by one.
    if (FReplacing && ::fsync(FFile) != 0) WriteFailed(errno);
    if (const char* Hold = std::getenv("VELMORA_TEST_HOLD_SAVE"))
        ::sleep(static_cast<unsigned>(std::atoi(Hold)));
    if (CurrentSet) {
        // Kept whole under a temporary name until the set puts its files in place.
        if (FTemp.empty()) FTemp = NameTemporary();
        const int Closed = ::close(FFile);
        FFile = -1;
        if (Closed != 0) WriteFailed(errno);
        if (const int Error = CurrentSet->Keep(FFolder, FTemp, FName, FPath)) WriteFailed(Error);
        FTemp.clear();
        FCommitted = true;
        Discard();
        return;
    }
    if (FTemp.empty()) {
        // A new file is linked into place at once (failing, rather than replacing, should one have appeared
        // meanwhile); an existing one is replaced through a temporary name, for the moment of the rename.
        const std::string Self = "/proc/self/fd/" + std::to_string(FFile);
        if (!FReplacing &&
            (::linkat(AT_FDCWD, Self.c_str(), FFolder, FName.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
             ::linkat(FFile, "", FFolder, FName.c_str(), AT_EMPTY_PATH) == 0)) {
            if (::close(FFile) != 0) WriteFailed(errno);
            FFile = -1;
            FCommitted = true;
            Discard();
            return;
        }
        FTemp = NameTemporary();
    }
    if (::close(FFile) != 0) {
        FFile = -1;
        WriteFailed(errno);
    }
    FFile = -1;
    if (::renameat(FFolder, FTemp.c_str(), FFolder, FName.c_str()) != 0) {
        throw EFCreateError(FPath, ErrnoCause(errno));
    }
    Unregister(FFolder, FTemp);
    FTemp.clear();
    FCommitted = true;
    Discard();
}
