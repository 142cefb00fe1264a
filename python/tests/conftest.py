import os
import shutil
import subprocess

import numpy as np
import pytest

# The circle of the frames fisheye_frames makes: row, column, radius.
CIRCLE = (230, 330, 200)


def fisheye_frames(count, width=640, height=480):
    """Frames of a fisheye camera over a room whose walls carry the azimuth as
    their hue, BGR, rows top-down; a bright patch moves around the circle from
    one frame to the next, so that every frame shows something of its own."""
    row, col, radius = CIRCLE
    y, x = np.mgrid[:height, :width]
    azimuth = np.arctan2(y - row, x - col)
    distance = np.hypot(y - row, x - col)
    base = np.zeros((height, width, 3), np.uint8)
    for channel, phase in enumerate((0.0, 2.1, 4.2)):
        wave = 127 + 100 * np.cos(azimuth + phase) * (0.4 + 0.6 * distance / radius)
        base[..., channel] = np.where(distance < radius, wave, 0).astype(np.uint8)
    frames = []
    for index in range(count):
        frame = base.copy()
        angle = 0.7 * index
        patch_row = int(row + 0.6 * radius * np.sin(angle))
        patch_col = int(col + 0.6 * radius * np.cos(angle))
        frame[patch_row - 12:patch_row + 12, patch_col - 12:patch_col + 12] = (255, 255, 255)
        frames.append(frame)
    return frames


@pytest.fixture(scope="session")
def cli():
    """The command-line host: ZUBFISHEYE_CLI, else zubfisheye on the PATH."""
    given = os.environ.get("ZUBFISHEYE_CLI")
    if given:
        if not os.access(given, os.X_OK):
            pytest.fail(f"ZUBFISHEYE_CLI={given} is no program")
        return given
    found = shutil.which("zubfisheye")
    if not found:
        pytest.skip("no command-line host: set ZUBFISHEYE_CLI to the built zubfisheye")
    return found


@pytest.fixture(scope="session")
def ffmpeg():
    found = shutil.which("ffmpeg")
    if not found:
        pytest.skip("no ffmpeg to write the clip the command-line host reads")
    return found


def write_clip(ffmpeg, path, frames):
    """A lossless clip of BGR frames."""
    height, width = frames[0].shape[:2]
    subprocess.run([ffmpeg, "-v", "error", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s", f"{width}x{height}",
                    "-r", "30", "-i", "-", "-c:v", "ffv1", "-y", str(path)],
                   input=b"".join(frame.tobytes() for frame in frames), check=True)
