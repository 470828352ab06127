#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Work begun on a thread of its own, for figures the window wants soon but not at once. Whoever
// comes first does it: when take() finds the thread not yet started (a busy machine has not given
// it a core), the caller does the work itself instead of waiting for the scheduler, and the
// thread, when it runs, leaves it alone. Only work under way is waited for, by take() and by the
// destructor, so that what the work reads outlives its use.
template <typename T> class StatisticsWork
{
public:
    explicit StatisticsWork(std::function<T()> work)
        : m_state(std::make_shared<State>())
    {
        m_state->work = std::move(work);
        std::thread([state = m_state] {
            {
                const std::lock_guard lock(state->mutex);
                if (state->claimed)
                    return;
                state->claimed = true;
            }
            T result = state->work();
            const std::lock_guard lock(state->mutex);
            state->result = std::move(result);
            state->finished = true;
            state->done.notify_all();
        }).detach();
    }

    StatisticsWork(const StatisticsWork &) = delete;
    StatisticsWork &operator=(const StatisticsWork &) = delete;

    ~StatisticsWork()
    {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->claimed)
            m_state->claimed = true;
        else
            m_state->done.wait(lock, [this] { return m_state->finished; });
    }

    // The result; once only.
    T take()
    {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->claimed) {
            m_state->claimed = true;
            lock.unlock();
            T result = m_state->work();
            lock.lock();
            m_state->finished = true;
            return result;
        }
        m_state->done.wait(lock, [this] { return m_state->finished; });
        return std::move(*m_state->result);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        std::function<T()> work;
        bool claimed = false;
        bool finished = false;
        std::optional<T> result;
    };
    std::shared_ptr<State> m_state;
};
