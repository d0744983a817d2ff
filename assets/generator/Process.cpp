/*
 * Starts external programs without a shell and spreads a list of tasks over several threads. Both
 * functions block until their work has ended and report failure by exception, so a task may call
 * runTool and let its error travel through runParallel to the caller. The tasks share one atomic
 * index for handing out work and one mutex-guarded slot for the first error.
 */
#include "Process.h"

#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace assets {

// argv needs at least the program name. The pointers in args borrow the strings of argv, and the
// closing null marks the end of the list for posix_spawnp.
void runTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    // Destroyed before rc is checked, so the failure path releases it too.
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost " + argv[0]);
    }
    // A child killed by a signal has no exit status and counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string cmd;
        for (const auto& a : argv) cmd += (cmd.empty() ? "" : " ") + a;
        throw std::runtime_error("failed: " + cmd);
    }
}

void runParallel(std::vector<std::function<void()>> tasks, unsigned threads) {
    if (threads == 0) threads = 1;
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr firstError;
    auto worker = [&] {
        // fetch_add hands each index to one worker, so a slow task does not hold up the rest. An
        // exception is kept here because one leaving a thread function would end the process; the
        // loop then goes on with the next task.
        for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            try {
                tasks[i]();
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!firstError) firstError = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread is a worker as well, so the count starts at 1: 8 threads and 3 tasks
    // start 2 extra threads.
    for (unsigned t = 1; t < threads && t < tasks.size(); ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace assets
