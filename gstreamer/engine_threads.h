// The engine's thread count, which is one for the whole process. The
// component's engine reads ZUBFISHEYE_THREADS when it first runs a kernel, so
// a count can be set until then; callers hold the lock that orders every call
// into the component.
#ifndef ZUB_GST_ENGINE_THREADS_H
#define ZUB_GST_ENGINE_THREADS_H

namespace zub::gst {

// Asks for that many threads (0: the engine's own choice, or the count the
// environment gave). False when the engine runs already with another count
// than this element asked for.
bool RequestEngineThreads(int count);
// Called once the component has processed frames.
void NoteEngineStarted();

}  // namespace zub::gst

#endif
