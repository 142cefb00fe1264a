// Families of input that reach faults known to be open. Each switch, when
// off, keeps the generated sequences away from its family so that a run
// stops only at faults nobody knows of yet; once the fault is mended, turn it
// on (its name in ZUB_FUZZ_FAULTS, fuzz/CMakeLists.txt) and the fuzzer then
// guards the fix.
#ifndef ZUB_FUZZ_KNOWN_FAULTS_H
#define ZUB_FUZZ_KNOWN_FAULTS_H

namespace zub::fuzz {

// The viewer grows beyond the size it had when its views were first laid
// out (MoveWnd, Full Screen, a larger parent), and command 1038: the AutoPan
// view is then drawn from a buffer that is too small or released.
inline constexpr bool kGrowViewer = ZUB_FUZZ_GROW_VIEWER;
inline constexpr bool kReleaseBuffersCommand = ZUB_FUZZ_RELEASE_BUFFERS;

// The host destroys the viewer or releases the component from inside one of
// its callbacks or from a modal loop the viewer runs.
inline constexpr bool kDestroyViewerInCallbacks = ZUB_FUZZ_DESTROY_IN_CALLBACKS;

// MoveWnd rectangles beyond any screen (up to the full 32-bit range).
inline constexpr bool kHugeWindows = ZUB_FUZZ_HUGE_WINDOWS;

// SetAlignInfo records shorter than the fields that are read.
inline constexpr bool kShortAlignRecords = ZUB_FUZZ_SHORT_ALIGN_RECORDS;

// Short, very wide frames (the default circle follows the width).
inline constexpr bool kWideFrames = ZUB_FUZZ_WIDE_FRAMES;

// Window origins and pointer points at the ends of their ranges, and viewers
// of zero width or height.
inline constexpr bool kExtremeCoordinates = ZUB_FUZZ_EXTREME_COORDINATES;
inline constexpr bool kZeroSizeViewer = ZUB_FUZZ_ZERO_SIZE_VIEWER;

}  // namespace zub::fuzz

#endif
