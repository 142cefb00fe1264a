"""Viewers on threads: process() lets go of the interpreter while it works,
and viewers processed at once give the pictures they give one at a time."""

import sys
import threading

import numpy as np
import pytest
import zubfisheye

from conftest import fisheye_frames

FRAMES = fisheye_frames(4, width=1280, height=960)


@pytest.fixture
def no_forced_switches():
    # The interpreter hands its lock to another thread only when the holder
    # lets go of it: a thread that runs Python code alone cannot advance while
    # another holds the lock inside a call.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    yield
    sys.setswitchinterval(interval)


def test_python_runs_while_a_frame_is_processed(no_forced_switches):
    viewer = zubfisheye.Viewer(mode="m2", size=(1600, 1200), render="exact")
    viewer.process(FRAMES[0])
    counted = [0]
    done = threading.Event()

    def count():
        while not done.is_set():
            counted[0] += 1
            # Lets go of the lock, so the processing thread can take it back.
            threading.Event().wait(0.0001)

    counter = threading.Thread(target=count)
    counter.start()
    try:
        advanced = 0
        for attempt in range(50):
            before = counted[0]
            viewer.process(FRAMES[attempt % len(FRAMES)])
            advanced += counted[0] > before
    finally:
        done.set()
        counter.join()
    assert advanced > 0


def test_viewers_on_threads_at_once_give_their_own_pictures():
    modes = ["m1", "m2", "m3", "m1"]
    alone = [zubfisheye.Viewer(mode=mode) for mode in modes]
    together = [zubfisheye.Viewer(mode=mode) for mode in modes]
    expected = [[viewer.process(frame) for frame in FRAMES] for viewer in alone]

    start = threading.Barrier(len(together))
    pictures = [None] * len(together)
    errors = []

    def work(index):
        try:
            start.wait()
            pictures[index] = [together[index].process(frame) for frame in FRAMES]
        except Exception as error:  # reported below, on the test's thread
            errors.append(error)

    threads = [threading.Thread(target=work, args=(index,)) for index in range(len(together))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not errors
    for index, (got, want) in enumerate(zip(pictures, expected)):
        assert all(np.array_equal(a, b) for a, b in zip(got, want)), f"viewer {index} ({modes[index]})"


def test_one_viewer_shared_by_threads_takes_one_call_at_a_time():
    # Calls from several threads on one viewer are ordered by its lock: each
    # frame is taken whole, so the picture is one of a viewer fed the same
    # number of frames.
    shared, reference = zubfisheye.Viewer(mode="m3"), zubfisheye.Viewer(mode="m3")
    frame = FRAMES[0]
    threads = [threading.Thread(target=lambda: [shared.process(frame) for _ in range(5)]) for _ in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for _ in range(20):
        reference.process(frame)
    assert np.array_equal(shared.process(frame), reference.process(frame))
