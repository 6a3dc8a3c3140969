#include "chunkwriter.h"

#include "filebytes.h"
#include "safefile.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void TTextBlock::Grow() {
    // From 64 KB, which most single profiles never outgrow, doubling.
    const size_t Capacity = std::max({FCapacity * 2, FSize + 2 * StepRoom, size_t{64} << 10});
    std::unique_ptr<char[]> Larger(new char[Capacity]);
    AdviseLargeBlock(Larger.get(), Capacity);
    if (FSize > 0) std::memcpy(Larger.get(), FData.get(), FSize);
    FData = std::move(Larger);
    FCapacity = Capacity;
}

unsigned CoreCount() {
    static const unsigned Cores = std::thread::hardware_concurrency();
    return Cores;
}

void WriteChunks(TSafeFile& File, size_t Count, const std::function<void(size_t, TTextBlock&)>& Format) {
    const size_t Threads = Count <= 1 ? Count : std::min<size_t>({Count, std::max(1u, CoreCount()), 4});
    auto OneByOne = [&] {
        TTextBlock Out;
        for (size_t I = 0; I < Count; ++I) {
            Format(I, Out);
            File.Write(Out.View());
            Out.Clear();
        }
    };
    if (Threads <= 1) {
        OneByOne();
        return;
    }
    // Thread T formats chunks T, T + Threads, ... and waits for its turn to write each.
    std::mutex Mutex;
    std::condition_variable Turn;
    size_t NextToWrite = 0;
    bool Stop = false;
    std::exception_ptr Error;
    auto Fail = [&] {
        std::lock_guard Lock(Mutex);
        if (!Error) Error = std::current_exception();
        Stop = true;
        Turn.notify_all();
    };
    auto Work = [&](size_t First) {
        TTextBlock Out;
        for (size_t I = First; I < Count; I += Threads) {
            try {
                Format(I, Out);
                std::unique_lock Lock(Mutex);
                Turn.wait(Lock, [&] { return NextToWrite == I || Stop; });
                if (Stop) return;
                File.Write(Out.View());
                ++NextToWrite;
                Turn.notify_all();
            } catch (...) {
                Fail();
                return;
            }
            Out.Clear();
        }
    };
    std::vector<std::thread> Helpers;
    try {
        for (size_t T = 1; T < Threads; ++T) Helpers.emplace_back(Work, T);
    } catch (const std::system_error&) {
        // No thread to spare. The helpers started have written nothing (chunk 0 comes first and is not
        // theirs): they stop, and the chunks are written one by one instead.
        {
            std::lock_guard Lock(Mutex);
            Stop = true;
        }
        Turn.notify_all();
        for (std::thread& Helper : Helpers) Helper.join();
        OneByOne();
        return;
    }
    Work(0);
    for (std::thread& Helper : Helpers) Helper.join();
    if (Error) std::rethrow_exception(Error);
}
