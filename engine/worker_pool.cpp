#include <zubfisheye/engine.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
#include "spin_wait.h"

namespace zub {

namespace {

// A band is at least this many pixels, some microseconds of work against a
// fraction of one to take it, and each thread gets a few bands so that a
// thread slowed by other work on the machine does not hold up the rest.
constexpr std::size_t kBandCost = 8192;
constexpr int kBandsPerThread = 4;
constexpr int kDefaultMaxThreads = 8;
// How long a thread without a band watches for one before it sleeps, and the
// caller for the last band to end: the kernels of a frame follow each other
// within microseconds, and waking a sleeping thread costs about as much.
constexpr std::chrono::microseconds kSpin{50};

// A band that runs a kernel with bands of its own runs them on its thread:
// set on a caller while its job runs; on a worker such a kernel finds the
// pool held by the job and runs on the worker for that. (No thread-local
// state on the workers: LeakSanitizer's exit scan fails on the dynamic TLS
// of the threads of a library loaded at run time.)
thread_local bool t_inBand = false;

struct Job {
    void (*run)(const void*, int, int) = nullptr;
    const void* context = nullptr;
    int rows = 0;
    int bands = 0;
    int First(int band) const { return static_cast<int>(static_cast<int64_t>(rows) * band / bands); }
};

// The job's band count and the next band in one word, so that taking a band
// and learning that it belongs to the job now running are one step: a thread
// that saw an earlier job can take a band only of the current one, and a
// job's description cannot change while one of its bands is held.
class BandCounter {
public:
    void Start(int bands) { m_word.store(static_cast<uint32_t>(bands) << kShift); }
    bool Left() const { return Left(m_word.load()); }
    // The band taken, or -1 when none is left. A failed take still counts
    // up, at most once per thread and job, far below the field's end.
    int Take() {
        const uint32_t word = m_word.fetch_add(1);
        return Left(word) ? static_cast<int>(word & kNext) : -1;
    }

private:
    static constexpr int kShift = 16;
    static constexpr uint32_t kNext = (1u << kShift) - 1;
    static bool Left(uint32_t word) { return (word & kNext) < (word >> kShift); }
    std::atomic<uint32_t> m_word{0};
};
static_assert(kMaxEngineThreads * kBandsPerThread + kMaxEngineThreads < (1 << 15));

// The caller publishes a job through the band counter and takes bands like
// the workers. Threads out of bands spin for a moment, then sleep on a
// condition variable; a sleeper count tells the publisher whether anybody
// needs waking, so back-to-back jobs take no lock at all.
class WorkerPool {
public:
    explicit WorkerPool(int workers) : m_asked(workers) {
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

    int Asked() const { return m_asked; }

    void Run(const Job& job) {
        m_job = job;
        m_remaining = job.bands;
        m_bands.Start(job.bands);
        // A worker counts itself a sleeper, under the lock, before it looks
        // for bands a last time; seeing none here means it will see the job.
        if (m_sleepers > 0) {
            { const std::lock_guard<std::mutex> lock(m_mutex); }
            m_wake.notify_all();
        }
        TakeBands();
        const auto ended = [&] { return m_remaining == 0; };
        if (!SpinUntil(ended, kSpin)) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_callerAsleep = true;
            m_done.wait(lock, ended);
            m_callerAsleep = false;
        }
        // Every band has ended: no thread writes the error any more.
        if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
    }

private:
    // 32-bit x86 code may be entered with a stack aligned to 4 bytes only;
    // the sampling loops keep vectors there.
#if defined(__i386__)
    __attribute__((force_align_arg_pointer))
#endif
    void Work() {
        const auto wanted = [&] { return m_stop || m_bands.Left(); };
        for (;;) {
            TakeBands();
            if (!SpinUntil(wanted, kSpin)) {
                std::unique_lock<std::mutex> lock(m_mutex);
                ++m_sleepers;
                m_wake.wait(lock, wanted);
                --m_sleepers;
            }
            if (m_stop) return;
        }
    }

    void TakeBands() {
        for (int band = m_bands.Take(); band >= 0; band = m_bands.Take()) RunBand(band);
    }

    // The job cannot change before this band ends, so it is read as is; after
    // the band's end is counted nothing of the job is touched.
    void RunBand(int band) {
        try {
            m_job.run(m_job.context, m_job.First(band), m_job.First(band + 1));
        } catch (...) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_error) m_error = std::current_exception();
        }
        if (--m_remaining == 0 && m_callerAsleep) {
            { const std::lock_guard<std::mutex> lock(m_mutex); }
            m_done.notify_one();
        }
    }

    const int m_asked;
    // Apart from each other: every thread writes both, at different times.
    alignas(64) BandCounter m_bands;
    alignas(64) std::atomic<int> m_remaining{0};
    alignas(64) std::atomic<int> m_sleepers{0};
    std::atomic<bool> m_callerAsleep{false};
    std::atomic<bool> m_stop{false};
    Job m_job;
    std::exception_ptr m_error;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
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
    // Calls waiting to change the pool; jobs leave them the lock.
    std::atomic<int> changers{0};
    WorkerPool* pool = nullptr;
};

PoolState& State() {
    static PoolState* const state = new PoolState;
    return *state;
}

int DefaultThreads() {
    if (const char* value = std::getenv("ZUBFISHEYE_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(value, &end, 10);
        if (end != value && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMaxEngineThreads));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, kDefaultMaxThreads);
}

// Changes the count or the pool once no job runs: waits for a running job
// to end, while jobs started meanwhile run on their callers.
template <typename Change>
void ChangePool(const Change& change) {
    PoolState& state = State();
    ++state.changers;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        change(state);
    }
    --state.changers;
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
    ChangePool([count](PoolState& state) {
        state.threads = std::clamp(count, 0, kMaxEngineThreads);
        // A pool of the right size stays: a host may set its count before
        // every frame.
        if (state.pool && state.pool->Asked() != EngineThreads() - 1) delete std::exchange(state.pool, nullptr);
    });
}

void StopEngineThreads() {
    ChangePool([](PoolState& state) { delete std::exchange(state.pool, nullptr); });
}

void RunBands(int rows, std::size_t rowCost, void (*run)(const void*, int, int), const void* context) {
    if (rows <= 0) return;
    // A job too small to split (a row of a copy) runs on its caller without
    // touching the pool's lock.
    const std::size_t byCost = static_cast<std::size_t>(rows) * rowCost / kBandCost;
    if (byCost <= 1) {
        run(context, 0, rows);
        return;
    }
    PoolState& state = State();
    // A job of another thread holds the pool, a change of the count waits
    // for it, or a band runs a kernel of its own: each way this one runs on
    // its caller.
    std::unique_lock<std::mutex> lock(state.mutex, std::defer_lock);
    if (!t_inBand && state.changers == 0) lock.try_lock();
    // The count is read under the lock, so the pool is made for the count
    // in force, not for one that SetEngineThreads has just replaced.
    const int threads = lock ? EngineThreads() : 1;
    const int bands = static_cast<int>(std::min<std::size_t>({static_cast<std::size_t>(rows),
                                                              static_cast<std::size_t>(threads) * kBandsPerThread,
                                                              byCost}));
    if (threads <= 1 || bands <= 1) {
        if (lock) lock.unlock();
        run(context, 0, rows);
        return;
    }
    if (!state.pool) state.pool = new WorkerPool(threads - 1);
    struct InBand {
        InBand() { t_inBand = true; }
        ~InBand() { t_inBand = false; }
    } inBand;
    state.pool->Run({run, context, rows, bands});
}

}  // namespace zub
