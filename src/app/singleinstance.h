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

    // False when another running copy holds the lock. True when this copy holds it, and also
    // when no lock can be made (so that the program still starts).
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};
