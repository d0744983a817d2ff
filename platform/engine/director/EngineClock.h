#pragma once
// The clock background threads sleep on. It follows the engine's time (wall time in the runner, the
// virtual clock in tests) and never stops with the frame loop; end() wakes every sleeper for good.
//
// Under the virtual clock, advance() waits until every thread whose wake-up time has passed has woken
// and gone back to sleep (or finished), so what those threads do is settled before the next frame.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class EngineClock {
public:
    static EngineClock& instance();

    double now() const;
    // Advances the clock by seconds; with waitForSleepers (virtual clock) settles the woken threads.
    void advance(double seconds, bool waitForSleepers);

    // Sleeps the calling background thread for seconds of engine time; false when the engine ended.
    [[nodiscard]] bool sleepFor(double seconds);
    bool hasEnded() const;

    // Starts a background thread the engine's end stops and joins. The body should loop on sleepFor().
    // A thread that finished by itself is joined at the next start or clock step, so its stack does
    // not wait for the engine's end. False (and no thread) once the engine has ended.
    bool startThread(const std::string& name, std::function<void()> body);
    // Wakes every sleeper for good and joins the registered threads (never from one of them).
    void end();
    // A fresh clock (ending the current one first), time reset to 0.
    void restart();

private:
    EngineClock() = default;
    // A process that exits without end() would otherwise destroy joinable threads and abort.
    ~EngineClock() { end(); }
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    double now_ = 0;
    bool ended_ = false;
    struct Sleeper {
        long id;
        double deadline;
    };
    void settleCallerLocked();
    void joinFinished();
    long nextSleeperId_ = 1;
    std::vector<Sleeper> sleepers_;
    std::vector<long> woken_;  // sleepers woken by advance() that have not settled yet
    struct Worker {
        long id;  // the start id, unique
        std::thread thread;
        bool finished = false;  // its body has returned; joining it no longer waits on anything
    };
    std::vector<Worker> workers_;
};

}  // namespace engine
