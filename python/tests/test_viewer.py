"""The Viewer's pictures, its refusals, its modes and the mouse."""

import numpy as np
import pytest
import zubfisheye

from conftest import CIRCLE, fisheye_frames

FRAMES = fisheye_frames(4)

# A viewer starts from the state the viewer destroyed last left (the views'
# aim, zoom and AutoPan), as every viewer of the component does: viewers a test
# compares are made together, before any of them goes.


def run(viewer, frames=FRAMES):
    return [viewer.process(frame) for frame in frames]


@pytest.mark.parametrize("options, size", [
    # Without a size, each mode's layout at scale 1, made even.
    ({"mode": "m1"}, (646, 486)),
    ({"mode": "m2"}, (646, 526)),
    ({"mode": "M3"}, (640, 480)),
    ({"mode": "m2", "size": (650, 530)}, (650, 530)),
    ({"mode": "m3", "size": (1, 1)}, (1, 1)),
    ({"size": (333, 777)}, (333, 777)),
])
def test_the_picture_has_the_size_asked(options, size):
    viewer = zubfisheye.Viewer(**options)
    assert viewer.size == size
    picture = viewer.process(FRAMES[0])
    assert picture.shape == (size[1], size[0], 3)
    assert picture.dtype == np.uint8
    assert picture.flags.c_contiguous


def test_frames_in_any_memory_layout_give_the_same_picture():
    # A frame seen through a slice, a column-major copy and a frame of rows
    # top-down in C order all hold the same picture.
    wide = np.zeros((480, 1280, 3), np.uint8)
    wide[:, ::2] = FRAMES[0]
    layouts = [FRAMES[0], wide[:, ::2], np.asfortranarray(FRAMES[0])]
    viewers = [zubfisheye.Viewer(mode="m2") for _ in layouts]
    pictures = [run(viewer, [frame] * 2)[-1] for viewer, frame in zip(viewers, layouts)]
    for picture in pictures[1:]:
        assert np.array_equal(picture, pictures[0])


def test_rows_and_colours_are_taken_the_way_up_and_in_the_order_given():
    # A frame upside down or with red and blue exchanged is another scene: the
    # viewer shows something else, and its circle flips with the frame.
    upright = zubfisheye.Viewer(mode="m3")
    flipped = zubfisheye.Viewer(mode="m3")
    swapped = zubfisheye.Viewer(mode="m3")
    picture = run(upright, FRAMES[:2])[-1]
    assert not np.array_equal(run(flipped, [np.ascontiguousarray(f[::-1]) for f in FRAMES[:2]])[-1], picture)
    assert not np.array_equal(run(swapped, [np.ascontiguousarray(f[..., ::-1]) for f in FRAMES[:2]])[-1], picture)
    assert upright.circle == CIRCLE
    assert flipped.circle[1:] == CIRCLE[1:]
    assert abs(flipped.circle[0] - (480 - 1 - CIRCLE[0])) <= 1
    assert swapped.circle == CIRCLE


@pytest.mark.parametrize("circle, found", [
    ("auto", CIRCLE),
    ((240, 320, 210), (240, 320, 210)),
    ([240, 320, 210], (240, 320, 210)),
    ("default", None),
])
def test_the_circle_handed_in(circle, found):
    viewer = zubfisheye.Viewer(circle=circle)
    assert viewer.circle is None
    viewer.process(FRAMES[0])
    assert viewer.circle == found


def test_a_given_circle_is_what_the_views_show():
    # The views follow the circle: another circle, other pictures.
    viewers = [zubfisheye.Viewer(mode="m3", circle=circle)
               for circle in ("auto", CIRCLE, (CIRCLE[0] + 40, CIRCLE[1], CIRCLE[2]))]
    auto, given, moved = (run(viewer)[-1] for viewer in viewers)
    assert np.array_equal(auto, given)
    assert not np.array_equal(auto, moved)


@pytest.mark.parametrize("options, error", [
    ({"mode": "m4"}, ValueError),
    ({"mode": ""}, ValueError),
    ({"size": (0, 530)}, ValueError),
    ({"size": (650, -1)}, ValueError),
    ({"size": (40000, 10)}, ValueError),
    ({"size": (650,)}, TypeError),
    ({"size": (650.5, 530)}, TypeError),
    ({"circle": "centre"}, ValueError),
    ({"circle": (240, 320)}, ValueError),
    ({"circle": (240, 320, 0)}, ValueError),
    ({"circle": (240, 320, -5)}, ValueError),
    ({"circle": (240.0, 320, 200)}, ValueError),
    ({"circle": (True, 320, 200)}, ValueError),
    ({"circle": None}, ValueError),
    ({"render": "fast"}, ValueError),
])
def test_bad_options_are_refused(options, error):
    with pytest.raises(error):
        zubfisheye.Viewer(**options)


@pytest.mark.parametrize("frame, error", [
    (FRAMES[0].astype(np.uint16), TypeError),
    (FRAMES[0].astype(np.float32), TypeError),
    (FRAMES[0].astype(np.int8), TypeError),
    (FRAMES[0][..., 0], ValueError),
    (np.zeros((480, 640, 4), np.uint8), ValueError),
    (np.zeros((2, 480, 640, 3), np.uint8), ValueError),
    (np.zeros((7, 640, 3), np.uint8), ValueError),
    (np.zeros((480, 0, 3), np.uint8), ValueError),
])
def test_bad_frames_are_refused(frame, error):
    viewer, reference = zubfisheye.Viewer(), zubfisheye.Viewer()
    with pytest.raises(error):
        viewer.process(frame)
    # Nothing was taken: the viewer goes on with good frames.
    assert viewer.circle is None
    assert np.array_equal(run(viewer)[-1], run(reference)[-1])


def test_every_frame_must_have_the_first_ones_size():
    viewer = zubfisheye.Viewer()
    viewer.process(FRAMES[0])
    with pytest.raises(ValueError, match="first"):
        viewer.process(np.zeros((480, 642, 3), np.uint8))
    viewer.process(FRAMES[1])


@pytest.mark.parametrize("circle", [(240, 320, 2 * 640 + 1), (240, 3 * 640, 200), (-600, 320, 200)])
def test_a_circle_the_frame_cannot_hold_is_refused_at_the_first_frame(circle):
    viewer = zubfisheye.Viewer(circle=circle)
    with pytest.raises(ValueError, match="circle"):
        viewer.process(FRAMES[0])
    assert viewer.circle is None


def test_no_circle_found_in_the_first_frame():
    viewer = zubfisheye.Viewer()
    with pytest.raises(RuntimeError, match="no fisheye circle"):
        viewer.process(np.zeros((480, 640, 3), np.uint8))
    assert viewer.circle is None
    # Detection runs again on the next first frame.
    viewer.process(FRAMES[0])
    assert viewer.circle == CIRCLE


def test_a_mode_switch_shows_the_new_mode():
    size = (650, 530)
    switched = zubfisheye.Viewer(mode="m1", size=size)
    started = zubfisheye.Viewer(mode="m3", size=size)
    run(switched, FRAMES[:2])
    m3 = run(started, FRAMES[:3])[-1]
    switched.set_mode("M3")
    assert switched.mode == "m3"
    assert np.array_equal(switched.process(FRAMES[2]), m3)
    with pytest.raises(ValueError):
        switched.set_mode("m9")
    assert switched.mode == "m3"


# M1's four views at its default size, 320 x 240 each with 5-pixel gaps:
# (x, y) of a point inside and the view's rows and columns.
M1_VIEWS = {
    "top-left": ((160, 120), np.s_[:240, :320]),
    "top-right": ((480, 120), np.s_[:240, 326:]),
    "bottom-left": ((160, 360), np.s_[246:, :320]),
    "bottom-right": ((480, 360), np.s_[246:, 326:]),
}


def changed_views(picture, reference):
    changed = (picture != reference).any(axis=2)
    return {name for name, (_, area) in M1_VIEWS.items() if changed[area].any()}


@pytest.mark.parametrize("view", ["top-right", "bottom-left", "bottom-right"])
def test_a_drag_turns_the_view_dragged_and_no_other(view):
    dragged, still = zubfisheye.Viewer(), zubfisheye.Viewer()
    run(dragged, FRAMES[:2])
    run(still, FRAMES[:2])
    x, y = M1_VIEWS[view][0]
    dragged.drag(x, y, x + 60, y + 25, steps=3)
    assert changed_views(dragged.process(FRAMES[2]), still.process(FRAMES[2])) == {view}


def test_a_drag_held_to_the_picture():
    # Points beyond the picture are held to its edges, as a window's are.
    beyond, edge = zubfisheye.Viewer(), zubfisheye.Viewer()
    run(beyond, FRAMES[:2])
    run(edge, FRAMES[:2])
    beyond.drag(480, 360, 5000, 360)
    edge.drag(480, 360, 645, 360)
    assert np.array_equal(beyond.process(FRAMES[2]), edge.process(FRAMES[2]))


def test_the_wheel_zooms_the_view_pressed_last():
    zoomed, pressed, still = zubfisheye.Viewer(), zubfisheye.Viewer(), zubfisheye.Viewer()
    for viewer in (zoomed, pressed, still):
        run(viewer, FRAMES[:2])
    zoomed.press(*M1_VIEWS["bottom-left"][0])
    zoomed.wheel(2)
    assert changed_views(zoomed.process(FRAMES[2]), still.process(FRAMES[2])) == {"bottom-left"}
    pressed.process(FRAMES[2])
    # A press alone, and a wheel turned by less than a step, change nothing.
    pressed.press(*M1_VIEWS["bottom-left"][0])
    pressed.wheel(0.001)
    assert np.array_equal(pressed.process(FRAMES[3]), still.process(FRAMES[3]))


@pytest.mark.parametrize("call", [
    lambda viewer: viewer.drag(1, 1, 2, 2, steps=0),
    lambda viewer: viewer.drag("a", 1, 2, 2),
    lambda viewer: viewer.wheel("up"),
])
def test_bad_mouse_input_is_refused(call):
    with pytest.raises((ValueError, TypeError)):
        call(zubfisheye.Viewer())


def test_a_view_aimed_reads_back_and_shows_that_place():
    viewer = zubfisheye.Viewer()
    run(viewer, FRAMES[:2])
    assert viewer.views == 4
    bottom_left = viewer.view_aim(3)
    viewer.aim(2, pan=bottom_left[0], tilt=bottom_left[1])
    assert viewer.view_aim(2) == bottom_left
    picture = viewer.process(FRAMES[2])
    # The views' own 320 x 240 pixels, each 5 pixels past the one before.
    assert np.array_equal(picture[:240, 325:645], picture[245:485, :320])
    # What is not given stays.
    viewer.aim(2, zoom=5)
    assert viewer.view_aim(2) == (bottom_left[0], bottom_left[1], 5)


def test_the_single_view_fills_the_picture():
    viewer = zubfisheye.Viewer(mode="view", size=(640, 480))
    run(viewer, FRAMES[:2])
    assert viewer.mode == "view" and viewer.views == 1
    viewer.aim(1, pan=100, tilt=60, zoom=3)
    pan, tilt, zoom = viewer.view_aim(1)
    assert (pan, zoom) == (100, 3) and abs(tilt - 60) < 0.75
    assert viewer.process(FRAMES[2]).shape == (480, 640, 3)


@pytest.mark.parametrize("call, error", [
    (lambda viewer: viewer.aim(5, pan=10), ValueError),
    (lambda viewer: viewer.aim(2, zoom=29), ValueError),
    (lambda viewer: viewer.view_aim(0), ValueError),
])
def test_bad_aims_are_refused(call, error):
    viewer = zubfisheye.Viewer()
    with pytest.raises(RuntimeError):
        viewer.aim(2, pan=10)
    run(viewer, FRAMES[:2])
    before = viewer.view_aim(2)
    with pytest.raises(error):
        call(viewer)
    assert viewer.view_aim(2) == before
