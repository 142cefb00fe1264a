"""Builds the zubfisheye wheel: the project's CMake build with
ZUB_BUILD_PYTHON makes the extension module, which goes into a wheel for the
interpreter running the build. Wheels only: the module is built from the
repository, one folder up.

The build folder is a temporary one unless ZUB_PYTHON_BUILD_DIR or the
config setting build-dir names one to keep between builds.
"""

import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import tomllib
import zipfile
from pathlib import Path

PACKAGE = Path(__file__).resolve().parent.parent
SOURCE = PACKAGE.parent


def _project():
    with open(PACKAGE / "pyproject.toml", "rb") as file:
        project = tomllib.load(file)["project"]
    # The version is the CMake project's.
    found = re.search(r"project\(ZubFisheye VERSION ([0-9.]+)", (SOURCE / "CMakeLists.txt").read_text())
    if not found:
        raise RuntimeError("no project version in CMakeLists.txt")
    return {**project, "version": found.group(1)}


def _tag():
    version = f"{sys.version_info.major}{sys.version_info.minor}"
    if sys.implementation.name != "cpython":
        raise RuntimeError("the module is built for CPython only")
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"cp{version}-cp{version}-{platform}"


def _metadata(project):
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {project['name']}",
        f"Version: {project['version']}",
        f"Summary: {project['description']}",
        f"Requires-Python: {project['requires-python']}",
    ]
    lines += [f"Requires-Dist: {dependency}" for dependency in project.get("dependencies", [])]
    return "\n".join(lines) + "\n"


def _build_module(build_dir):
    module_dir = build_dir / "module"
    shutil.rmtree(module_dir, ignore_errors=True)
    configure = [
        "cmake", "-S", str(SOURCE), "-B", str(build_dir),
        "-DCMAKE_BUILD_TYPE=Release",
        "-DZUB_BUILD_PYTHON=ON", "-DZUB_BUILD_TESTS=OFF", "-DZUB_BUILD_TOOLS=OFF",
        f"-DPython_EXECUTABLE={sys.executable}",
        f"-DZUB_PYTHON_OUTPUT_DIR={module_dir}",
    ]
    if shutil.which("ninja") and not (build_dir / "CMakeCache.txt").exists():
        configure += ["-G", "Ninja"]
    subprocess.run(configure, check=True, stdout=sys.stderr)
    jobs = str(min(6, os.cpu_count() or 1))
    subprocess.run(["cmake", "--build", str(build_dir), "--target", "zubfisheye_python", "-j", jobs],
                   check=True, stdout=sys.stderr)
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    module = module_dir / f"zubfisheye{suffix}"
    if not module.exists():
        raise RuntimeError(f"the build made no {module.name} in {module_dir}")
    return module


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def _write_wheel(wheel_directory, module):
    project = _project()
    distribution = f"{project['name']}-{project['version']}"
    tag = _tag()
    info = f"{distribution}.dist-info"
    files = {
        module.name: module.read_bytes(),
        f"{info}/METADATA": _metadata(project).encode(),
        f"{info}/WHEEL": f"Wheel-Version: 1.0\nGenerator: zub_wheel\nRoot-Is-Purelib: false\nTag: {tag}\n".encode(),
    }
    record = [_record_line(name, data) for name, data in files.items()] + [f"{info}/RECORD,,"]
    files[f"{info}/RECORD"] = ("\n".join(record) + "\n").encode()
    name = f"{distribution}-{tag}.whl"
    with zipfile.ZipFile(Path(wheel_directory) / name, "w", zipfile.ZIP_DEFLATED) as wheel:
        for path, data in files.items():
            entry = zipfile.ZipInfo(path, date_time=(1980, 1, 1, 0, 0, 0))
            entry.external_attr = (0o755 if path == module.name else 0o644) << 16
            wheel.writestr(entry, data, zipfile.ZIP_DEFLATED)
    return name


def get_requires_for_build_wheel(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    kept = (config_settings or {}).get("build-dir") or os.environ.get("ZUB_PYTHON_BUILD_DIR")
    if kept:
        build_dir = Path(kept).resolve()
        build_dir.mkdir(parents=True, exist_ok=True)
        return _write_wheel(wheel_directory, _build_module(build_dir))
    with tempfile.TemporaryDirectory(prefix="zubfisheye-build-") as temporary:
        return _write_wheel(wheel_directory, _build_module(Path(temporary)))
