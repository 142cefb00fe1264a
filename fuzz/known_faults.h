// Families of input that reach faults known to be open. While a switch is
// off, the interface fuzzer keeps away from its family, so that a run stops
// only at faults nobody knows of yet; once the fault is mended, put the
// family's name into ZUB_FUZZ_FAULTS (the fuzz preset in CMakePresets.json)
// and the fuzzer guards the fix. Every input reads the
// same choices whatever the switches say, so the seeds named known-... in
// fuzz/corpus/interface reach their family as soon as it is on.
#ifndef ZUB_FUZZ_KNOWN_FAULTS_H
#define ZUB_FUZZ_KNOWN_FAULTS_H

namespace zub::fuzz {

// grow-viewer: the viewer grows beyond twice the size it opened at
// (MoveWnd, Full Screen in a larger parent) while the AutoPan view is not
// being refreshed; that view is then drawn from a buffer that is too small.
inline constexpr bool kGrowViewer = ZUB_FUZZ_GROW_VIEWER;

// release-buffers: command 1038, which releases five working buffers.
inline constexpr bool kReleaseBuffersCommand = ZUB_FUZZ_RELEASE_BUFFERS;

// destroy-in-callbacks: the host destroys the viewer, releases the component
// or destroys its own window from inside one of its callbacks or a modal loop
// the viewer runs (context menu, popup menu, alignment and open-file dialogs).
inline constexpr bool kDestroyViewerInCallbacks = ZUB_FUZZ_DESTROY_IN_CALLBACKS;

// huge-windows: MoveWnd rectangles beyond any screen, up to the 32-bit range.
inline constexpr bool kHugeWindows = ZUB_FUZZ_HUGE_WINDOWS;

// short-align-records: SetAlignInfo records shorter than the fields read.
inline constexpr bool kShortAlignRecords = ZUB_FUZZ_SHORT_ALIGN_RECORDS;

// wide-frames: short, very wide frames (the default circle follows the width).
inline constexpr bool kWideFrames = ZUB_FUZZ_WIDE_FRAMES;

// extreme-coordinates: window origins anywhere in the 32-bit range and
// pointer points anywhere in the 16-bit range.
inline constexpr bool kExtremeCoordinates = ZUB_FUZZ_EXTREME_COORDINATES;

// zero-size-viewer: viewers of zero width or height.
inline constexpr bool kZeroSizeViewer = ZUB_FUZZ_ZERO_SIZE_VIEWER;

}  // namespace zub::fuzz

#endif
