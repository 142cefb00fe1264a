#include <zubfisheye/engine.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "parallel_rows.h"

namespace zub {

namespace {

// A band is at least this many pixels, and each thread gets a few bands so
// that a thread slowed by other work on the machine does not hold up the rest.
constexpr std::size_t kBandCost = 32768;
constexpr int kBandsPerThread = 4;
constexpr int kDefaultMaxThreads = 8;

struct Job {
    void (*run)(const void*, int, int) = nullptr;
    const void* context = nullptr;
    int rows = 0;
    int bands = 0;
    int First(int band) const { return static_cast<int>(static_cast<int64_t>(rows) * band / bands); }
};

// Workers sleep on a condition variable until a job has bands left; the
// caller takes bands too and waits until the last one has ended.
class WorkerPool {
public:
    explicit WorkerPool(int workers) {
        // Fewer workers than asked, when the system refuses threads, only
        // leave more bands to the caller.
        try {
            for (int i = 0; i < workers; ++i) m_threads.emplace_back(&WorkerPool::Work, this);
        } catch (const std::system_error&) {
        }
    }
    ~WorkerPool() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Run(const Job& job) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_job = job;
        m_next = 0;
        m_remaining = job.bands;
        m_wake.notify_all();
        while (m_next < m_job.bands) RunBand(lock);
        m_done.wait(lock, [&] { return m_remaining == 0; });
        m_job = Job{};
        m_next = 0;
        if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
    }

private:
    // 32-bit x86 code may be entered with a stack aligned to 4 bytes only;
    // the sampling loops keep vectors there.
#if defined(__i386__)
    __attribute__((force_align_arg_pointer))
#endif
    void Work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || m_next < m_job.bands; });
            if (m_stop) return;
            RunBand(lock);
        }
    }

    // Takes the next band with the lock held and runs it without.
    void RunBand(std::unique_lock<std::mutex>& lock) {
        const int band = m_next++;
        const Job job = m_job;
        lock.unlock();
        std::exception_ptr error;
        try {
            job.run(job.context, job.First(band), job.First(band + 1));
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !m_error) m_error = error;
        if (--m_remaining == 0) m_done.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job m_job;
    int m_next = 0;
    int m_remaining = 0;
    bool m_stop = false;
    std::exception_ptr m_error;
    std::vector<std::thread> m_threads;
};

// The pool is made on first use and ended by StopEngineThreads, never by a
// static destructor: a DLL's static destructors run inside DllMain under the
// loader lock, which every ending thread needs, so joining the workers there
// deadlocks; at process exit the system has ended them already. The
// component ends the pool when its last viewer is released, on the host's
// thread, so a library unloaded after that leaves no thread behind. The
// state is therefore allocated once and never freed.
struct PoolState {
    // Held while a job runs and while the pool is made or ended; the count
    // changes under it too, so a job sees one count from start to end and
    // the pool it runs on has that count's workers.
    std::mutex mutex;
    std::atomic<int> threads{0};
    WorkerPool* pool = nullptr;
};

PoolState& State() {
    static PoolState* const state = new PoolState;
    return *state;
}

// A band that runs a kernel with bands of its own runs them on its thread.
thread_local bool t_inJob = false;

int DefaultThreads() {
    if (const char* value = std::getenv("ZUBFISHEYE_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(value, &end, 10);
        if (end != value && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMaxEngineThreads));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, kDefaultMaxThreads);
}

}  // namespace

int EngineThreads() {
    PoolState& state = State();
    int threads = state.threads.load();
    if (threads == 0) {
        const int chosen = DefaultThreads();
        state.threads.compare_exchange_strong(threads, chosen);
        threads = state.threads.load();
    }
    return threads;
}

void SetEngineThreads(int count) {
    PoolState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    delete std::exchange(state.pool, nullptr);
    state.threads = std::clamp(count, 0, kMaxEngineThreads);
}

void StopEngineThreads() {
    PoolState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    delete std::exchange(state.pool, nullptr);
}

void RunBands(int rows, std::size_t rowCost, void (*run)(const void*, int, int), const void* context) {
    if (rows <= 0) return;
    PoolState& state = State();
    // A job of another thread holds the pool, and a band's own kernel runs
    // on its band's thread: either way this one runs on its caller.
    std::unique_lock<std::mutex> lock(state.mutex, std::defer_lock);
    if (!t_inJob) lock.try_lock();
    // The count is read under the lock, so the pool is made for the count
    // in force, not for one that SetEngineThreads has just replaced.
    const int threads = lock ? EngineThreads() : 1;
    const std::size_t byCost = static_cast<std::size_t>(rows) * rowCost / kBandCost;
    const int bands = static_cast<int>(std::min<std::size_t>({static_cast<std::size_t>(rows),
                                                              static_cast<std::size_t>(threads) * kBandsPerThread,
                                                              byCost}));
    if (threads <= 1 || bands <= 1) {
        if (lock) lock.unlock();
        run(context, 0, rows);
        return;
    }
    if (!state.pool) state.pool = new WorkerPool(threads - 1);
    t_inJob = true;
    try {
        state.pool->Run({run, context, rows, bands});
    } catch (...) {
        t_inJob = false;
        throw;
    }
    t_inJob = false;
}

}  // namespace zub
