#pragma once

#include <QLockFile>

#include <memory>

// Holds the per-user lock that tells whether another copy of the program runs.
// A lock left by a copy that crashed or was killed is taken over.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this copy holds the lock, false when another running copy has it.
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};
