/* The thread count of the component's own engine, for Linux hosts.
 *
 * libZubFisheye.so carries its own copy of the engine, so the count a host
 * sets through zub::SetEngineThreads of a linked engine (zubfisheye/engine.h)
 * never reaches the component: these functions do. Hosts link the component
 * or find them with dlsym on its handle. The count is one for the whole
 * process: every viewer of every component shares the engine's worker
 * threads, and the last count set by anyone wins.
 *
 * Either function may be called from any thread at any time, also while a
 * viewer processes a frame on another thread. Setting the count waits until a
 * kernel running meanwhile has ended on the threads it started with; the
 * kernels that follow, of that frame too, run at the new count. The pictures
 * do not depend on the count. */
#ifndef ZUBFISHEYE_THREADS_H
#define ZUBFISHEYE_THREADS_H

#define ZUBFISHEYE_THREADS_API __attribute__((visibility("default")))

/* The most threads the engine runs. */
#define ZUBFISHEYE_MAX_ENGINE_THREADS 64

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the count: 1 runs everything on the calling thread, N runs the work
 * on the calling thread and N - 1 workers. 0 gives back the default: one
 * thread per core, at most eight, or N when the environment holds
 * ZUBFISHEYE_THREADS=N (read when the default is chosen). Counts below 0 are
 * taken as 0, counts above ZUBFISHEYE_MAX_ENGINE_THREADS as that maximum. */
ZUBFISHEYE_THREADS_API void ZubFisheye_SetEngineThreads(int count);
/* The count the engine's next work runs at, 1 .. ZUBFISHEYE_MAX_ENGINE_THREADS
 * (the default resolved). */
ZUBFISHEYE_THREADS_API int ZubFisheye_GetEngineThreads(void);

#ifdef __cplusplus
}
#endif

#endif
