/*
 * Runs queued tasks on detached threads, at most m_limit at once. submit() queues a ticket and may
 * start a worker, workerLoop() takes tickets until both queues are empty, and cancel() removes a
 * waiting ticket or blocks until its run is over. One mutex guards the queues, the counters and
 * the ticket states. Tasks run with that mutex released, so they may call back into the pool.
 */
#include "audio/ImportPool.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

namespace nuv::audio {

class ImportPool::Ticket {
public:
    enum class State { kWaiting, kRunning, kEnded };

    std::shared_ptr<Task> task;
    State state = State::kWaiting;
    std::thread::id worker;
    std::list<Handle>* queue = nullptr;  // while waiting
    // Valid only while queue is set; other insertions and removals in the list don't disturb it,
    // so cancel() erases without a search.
    std::list<Handle>::iterator place;
};

ImportPool::ImportPool(int limit) : m_limit(std::max(limit, 1)) {}

ImportPool::~ImportPool()
{
    std::unique_lock lock(m_mutex);
    m_closing = true;
    for (std::list<Handle>* queue : {&m_urgent, &m_normal}) {
        for (const Handle& ticket : *queue) {
            ticket->state = Ticket::State::kEnded;
            ticket->queue = nullptr;
        }
        queue->clear();
    }
    m_ended.wait(lock, [this] { return m_workers == 0; });
}

ImportPool& ImportPool::shared()
{
    // Never destroyed: a worker may still be ending while the process exits.
    static ImportPool* const pool = new ImportPool(defaultLimit());
    return *pool;
}

int ImportPool::defaultLimit()
{
    // hardware_concurrency() may return 0, which max() turns into 2. With 8 hardware threads a
    // setting of 3 gives 3, 20 gives 8, and 3x is ignored.
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    int limit = std::max(2, hardware);
    if (const char* setting = std::getenv("NUV_IMPORT_THREADS")) {
        char* end = nullptr;
        const long wanted = std::strtol(setting, &end, 10);
        if (end != setting && *end == '\0' && wanted > 0)
            limit = static_cast<int>(std::min<long>(wanted, limit));
    }
    return limit;
}

ImportPool::Handle ImportPool::submit(std::shared_ptr<Task> task, bool urgent)
{
    auto ticket = std::make_shared<Ticket>();
    ticket->task = std::move(task);
    std::lock_guard lock(m_mutex);
    std::list<Handle>& queue = urgent ? m_urgent : m_normal;
    ticket->queue = &queue;
    ticket->place = queue.insert(queue.end(), ticket);
    // Workers not running a task are about to look for one, so a thread is added only when waiting
    // tickets outnumber them: with one busy worker and one ticket, 1 - 1 < 1 starts a second.
    if (m_workers < m_limit && m_workers - m_running < static_cast<int>(m_urgent.size() + m_normal.size())) {
        try {
            startWorkerLocked();
        } catch (const std::system_error&) {
            if (m_workers > 0)
                return ticket;  // a running worker takes it up later
            queue.erase(ticket->place);
            throw;
        }
    }
    return ticket;
}

void ImportPool::startWorkerLocked()
{
    // Constructed before the count goes up: if this throws, m_workers still holds the true number.
    // The new worker blocks on m_mutex until submit() releases it.
    std::thread worker([this] { workerLoop(); });
    ++m_workers;
    worker.detach();
}

void ImportPool::cancel(const Handle& ticket)
{
    if (!ticket)
        return;
    std::unique_lock lock(m_mutex);
    if (ticket->state == Ticket::State::kWaiting) {
        ticket->queue->erase(ticket->place);
        ticket->queue = nullptr;
        ticket->state = Ticket::State::kEnded;
        std::shared_ptr<Task> dropped = std::move(ticket->task);
        lock.unlock();  // the task may go here, and its destructor may cancel
        return;
    }
    // On the task's own worker the wait below would never end.
    if (ticket->state == Ticket::State::kRunning && ticket->worker == std::this_thread::get_id())
        return;
    m_ended.wait(lock, [&] { return ticket->state == Ticket::State::kEnded; });
}

int ImportPool::mostRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_mostRunning;
}

int ImportPool::waiting() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_urgent.size() + m_normal.size());
}

void ImportPool::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        std::list<Handle>& queue = !m_urgent.empty() ? m_urgent : m_normal;
        if (queue.empty() || m_closing)
            break;
        const Handle ticket = queue.front();
        queue.pop_front();
        ticket->queue = nullptr;
        ticket->state = Ticket::State::kRunning;
        ticket->worker = std::this_thread::get_id();
        m_mostRunning = std::max(m_mostRunning, ++m_running);
        std::shared_ptr<Task> task = std::move(ticket->task);
        lock.unlock();
        try {
            task->run();
        } catch (...) {
            // A task contains its own failures; one that escapes ends only that task.
        }
        // The task may go here: its destructor runs with the pool unlocked.
        task.reset();
        lock.lock();
        --m_running;
        // Set after run() and the release of the task, so a cancel() that waited returns once the
        // worker is done with both.
        ticket->state = Ticket::State::kEnded;
        m_ended.notify_all();
    }
    // Still under the lock that saw the queues empty, so submit() never counts a worker that has
    // decided to leave.
    --m_workers;
    m_ended.notify_all();
}

}  // namespace nuv::audio
