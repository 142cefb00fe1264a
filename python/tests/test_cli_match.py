"""The pictures of a Viewer are those the command-line host writes for the
same frames, byte for byte."""

import json
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

from conftest import CIRCLE, fisheye_frames, write_clip

# (viewer options, the host's options for the same)
CASES = [
    pytest.param({"mode": "m1"}, ["--mode", "m1"], id="m1-default-size-auto-circle"),
    pytest.param({"mode": "m2", "size": [650, 530]}, ["--mode", "m2", "--size", "650x530"], id="m2-650x530"),
    pytest.param({"mode": "m3", "size": [500, 300], "circle": [225, 335, 190], "fill": True},
                 ["--mode", "m3", "--size", "500x300", "--circle", "225,335,190", "--fill"], id="m3-given-fill"),
    pytest.param({"mode": "m1", "size": [401, 333], "circle": "default", "render": "exact"},
                 ["--mode", "m1", "--size", "401x333", "--circle", "default", "--render", "exact"],
                 id="m1-odd-size-default-circle-exact"),
]


def host_pictures(cli, clip, options, width, height):
    run = subprocess.run([cli, "-i", str(clip), "-o", "-", "-f", "rawvideo", *options],
                         capture_output=True, check=True)
    # Raw video is red, green, blue.
    rgb = np.frombuffer(run.stdout, np.uint8).reshape(-1, height, width, 3)
    return rgb[..., ::-1], run.stderr.decode()


def viewer_pictures(tmp_path, frames, options):
    np.save(tmp_path / "frames.npy", np.stack(frames))
    run = subprocess.run([sys.executable, str(Path(__file__).with_name("fresh_viewer.py")),
                          str(tmp_path / "frames.npy"), str(tmp_path / "pictures.npy"), json.dumps(options)],
                         capture_output=True, text=True, check=True)
    return np.load(tmp_path / "pictures.npy"), json.loads(run.stdout)


@pytest.mark.parametrize("options, host_options", CASES)
def test_pictures_are_the_hosts(tmp_path, cli, ffmpeg, options, host_options):
    frames = fisheye_frames(6)
    write_clip(ffmpeg, tmp_path / "clip.mkv", frames)
    pictures, circle = viewer_pictures(tmp_path, frames, options)
    height, width = pictures.shape[1:3]
    expected, messages = host_pictures(cli, tmp_path / "clip.mkv", host_options, width, height)

    assert pictures.shape == expected.shape
    for index, (picture, host) in enumerate(zip(pictures, expected)):
        differing = np.count_nonzero((picture != host).any(axis=2))
        assert differing == 0, f"frame {index}: {differing} pixels differ from the host's"
    # Something was drawn: a black picture would match a black picture.
    assert pictures.reshape(len(frames), -1).std(axis=1).min() > 10
    if options.get("circle", "auto") == "auto":
        assert f"circle: {','.join(map(str, circle))}" in messages
        assert tuple(circle) == CIRCLE


def test_the_hosts_still_and_its_default_size(tmp_path, cli):
    # The host's own synthetic camera, still, as a user would feed it from a file.
    still = subprocess.run([cli, "--raw", "--camera", "800x640", "--frames", "1", "-o", "-", "-f", "rawvideo"],
                           capture_output=True, check=True).stdout
    frame = np.ascontiguousarray(np.frombuffer(still, np.uint8).reshape(640, 800, 3)[..., ::-1])
    png = subprocess.run([cli, "--raw", "--camera", "800x640", "--frames", "1", "-o", str(tmp_path / "still.png")],
                         capture_output=True)
    assert png.returncode == 0, png.stderr
    pictures, circle = viewer_pictures(tmp_path, [frame] * 3, {"mode": "m2"})
    height, width = pictures.shape[1:3]
    expected, _ = host_pictures(cli, tmp_path / "still.png", ["--mode", "m2", "--frames", "3"], width, height)
    assert (width, height) == (646, 526)
    assert np.array_equal(pictures, expected)
