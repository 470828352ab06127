#pragma once

#include <future>
#include <system_error>
#include <utility>

// Work run on a thread of its own while the caller goes on (hashing a full journal while its
// lines are read, or while the disk takes its bytes); small work is run by get() in the caller,
// where a thread would cost more than it saves. A thread that cannot be started runs nothing
// less: the work is then done by get().
template <typename Work> auto runBeside(bool worthAThread, Work work)
{
    if (worthAThread) {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error &) {
        }
    }
    return std::async(std::launch::deferred, std::move(work));
}

// Bytes from which a hash pays for its thread: about a tenth of a millisecond of hashing.
constexpr long long besideThreshold = 256 * 1024;
