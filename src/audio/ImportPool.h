// The workers that run background imports: a bounded number at once, the
// rest waiting in order, urgent ones (clips in view) ahead of the others.
//
// A task is submitted once and ends one of two ways: it runs to its end on a
// worker, or it is cancelled while it waits and never runs.  cancel() of a
// running task waits for it to end, except on the task's own worker (a
// callback of the task released its owner), where it returns at once.
//
// Workers are started on demand up to the limit and end when nothing waits,
// so an idle process holds no import thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace nuv::audio {

class ImportPool {
public:
    class Task {
    public:
        virtual void run() = 0;

    protected:
        ~Task() = default;
    };

    class Ticket;  // one submission, opaque to callers
    using Handle = std::shared_ptr<Ticket>;

    explicit ImportPool(int limit);
    ~ImportPool();  // drops what waits and waits for the running tasks
    ImportPool(const ImportPool&) = delete;
    ImportPool& operator=(const ImportPool&) = delete;

    // The pool every import uses, sized by defaultLimit().
    static ImportPool& shared();
    // max(2, hardware threads); NUV_IMPORT_THREADS (a positive number) lowers it.
    static int defaultLimit();

    // Queues task (kept alive until it ran or was cancelled).  Throws
    // std::system_error when no worker could be started and none runs.
    Handle submit(std::shared_ptr<Task> task, bool urgent);
    // Drops a waiting task, or waits until a running one ended.
    void cancel(const Handle& handle);

    int limit() const { return m_limit; }
    // The most tasks that ever ran at once (for the tests and benchmarks).
    int mostRunning() const;
    int waiting() const;

private:
    void startWorkerLocked();
    void workerLoop();

    const int m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;  // a task or a worker ended
    std::list<Handle> m_urgent;
    std::list<Handle> m_normal;
    int m_workers = 0;  // started and not yet ended
    int m_running = 0;
    int m_mostRunning = 0;
    bool m_closing = false;
};

}  // namespace nuv::audio
