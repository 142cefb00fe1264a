"""Runs one Viewer over frames in an interpreter of its own: python
fresh_viewer.py FRAMES.npy PICTURES.npy OPTIONS_JSON. A viewer starts from the
state the viewer destroyed last left, as every viewer of the component does;
a process of its own starts it from the state at load, as the command-line
host's viewer starts. Prints the circle handed in, as JSON."""

import json
import sys

import numpy as np
import zubfisheye

frames = np.load(sys.argv[1])
options = json.loads(sys.argv[3])
if isinstance(options.get("circle"), list):
    options["circle"] = tuple(options["circle"])
if "size" in options:
    options["size"] = tuple(options["size"])
viewer = zubfisheye.Viewer(**options)
np.save(sys.argv[2], np.stack([viewer.process(frame) for frame in frames]))
print(json.dumps(viewer.circle))
