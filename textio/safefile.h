// Safe saving: a file is written as a nameless file in the target's folder (O_TMPFILE) that is linked into
// place only once every byte is on disk, so a failed or interrupted save never leaves a half-written file
// in place of the user's old one, nor a temporary file beside it. Where the file system has no nameless
// files, a hidden temporary name is used and removed on the catchable signals
// (RemoveTemporaryFilesOnSignals). Lines are written with CR LF after every line, the last one too.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Writes each line followed by CR LF, safely (see TSafeFile).
void WriteLines(const std::vector<std::string>& Lines, const std::string& Path);

// A file written beside the target and moved over it by Commit(). When an object is destroyed without
// Commit(), nothing of it is left and the target stays as it was. The target is resolved once (a link is
// saved through, except a link of another user in a shared sticky folder, which is refused as the kernel
// refuses to follow it, and a link of another user at the name of a file of a set, refused in any folder)
// and everything happens relative to its opened folder.
//   Creation fails: EFCreateError with the target path.  Writing or committing fails: EStreamError.
//   Both say the cause after their text, in German.
// Removes the temporary files of unfinished saves when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the
// program, then ends it as the signal would have; a set being put in place (TSafeFileSet::Commit) is
// finished first. For the programs' start.
void RemoveTemporaryFilesOnSignals();

class TSafeFileSet;

class TSafeFile {
public:
    explicit TSafeFile(const std::string& Path);
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Small writes are gathered into a megabyte before they go to the file; larger ones go at once.
    void Write(std::string_view Bytes);
    // Bytes followed by CR LF.
    void WriteLine(std::string_view Line);
    void Commit();

private:
    static constexpr size_t FlushSize = 1 << 20;
    void MaybeFlush() {
        if (FBuffer.size() >= FlushSize) Flush();
    }
    void Flush();
    // Bytes straight to the file, past the buffer.
    void WriteOut(std::string_view Bytes);
    void Discard() noexcept;

    // Gives the nameless file a temporary name in the folder and returns it.
    std::string NameTemporary();

    std::string FPath; // as the caller named it, for messages
    int FFolder = -1;  // the target's folder, links resolved, opened once
    std::string FName; // the target's name in it
    std::string FTemp; // the temporary name while there is one
    int FFile = -1;
    std::string FBuffer;
    bool FCommitted = false;
    bool FReplacing = false;
};

// Files that are put in place together or not at all, such as the ribs of a set: while a set lives, every
// TSafeFile committed on its thread is written whole but kept under a temporary name beside its target, and
// the set's Commit() renames them all into place. A set destroyed without Commit() removes them, and every
// target stays as it was. The first file a set keeps in a folder removes the temporaries there of a process
// of this machine that no longer runs (one killed while it wrote a set). Commit() locks the set's folders
// until the set is destroyed, so that two sets put into one folder at once go in one after the other, and
// an ending signal that arrives while it puts the files in place is acted on once all are in place.
class TSafeFileSet {
public:
    TSafeFileSet();
    ~TSafeFileSet();
    TSafeFileSet(const TSafeFileSet&) = delete;
    TSafeFileSet& operator=(const TSafeFileSet&) = delete;

    // Raises EFCreateError, naming the file and the cause, where one cannot be put in place; those already
    // in are taken back first (where the file system has hard links), so that the folders are as they were.
    void Commit();

private:
    friend class TSafeFile;
    // Takes over a committed file kept under Temporary in Folder (which stays its owner's); an errno value
    // where it cannot, else 0.
    int Keep(int Folder, const std::string& Temporary, const std::string& Name, const std::string& Path);
    struct TFolder {
        int Descriptor; // opened once for all the files kept in it
        unsigned long long Device, Inode;
    };
    struct TKept {
        size_t Folder; // in FFolders
        std::string Temporary, Name, Path;
    };
    // Locks every folder of the set (flock on the folder itself) until the set is destroyed.
    void LockFolders();
    std::vector<TFolder> FFolders;
    std::vector<int> FLocks; // the folders opened to be locked
    std::vector<TKept> FKept;
    size_t FPlaced = 0; // the files of FKept put in place by Commit so far
    TSafeFileSet* FOuter;
};

// The lock a set holds on a folder while it puts its files there and until it is destroyed (flock on the
// folder itself), held while the object lives: for a change to the files of a folder, such as removing
// the ribs of an older set, that must not meet a set going in. Waits for another holder; nothing where the
// file system has no such lock.
class TFolderLock {
public:
    explicit TFolderLock(const std::string& Folder);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    int FLock;
};
