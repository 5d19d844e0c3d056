#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a file under src/ includes a header of a layer it may not use.

The layers and the layers each uses directly are declared once, in
src/layers.txt, which the build reads as well; a layer may use what it names
and what those use in turn. Window-system and device headers (Qt, SDL,
TurboJPEG, libsndfile, libspeechd,
libgettextpo) may appear only in platform/'s sources, in the desktop
host and in the programs.

usage: check_layers.py [SRC [LAYERS]]  (LAYERS defaults to this tree's
src/layers.txt, so a scratch SRC is held to the real declaration)
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent.parent
SYSTEM = re.compile(r"#\s*include\s*<(Q[A-Za-z]*|SDL[^>]*|turbojpeg\.h|sndfile\.h|libspeechd\.h|gettext-po\.h)>")
LOCAL = re.compile(r'#\s*include\s*"([^"]+)"')


def read_layers(path: pathlib.Path):
    """The layers in declaration order, each with all it may use, and the
    faults of the declaration itself."""
    reach = {}
    faults = []
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, colon, uses = line.partition(":")
        name = name.strip()
        if not colon or not name:
            faults.append(f"{path.name}:{n}: \"{line}\" is not \"layer: the layers it uses\"")
            continue
        if name in reach:
            faults.append(f"{path.name}:{n}: {name} is declared twice")
            continue
        may = {name}
        for use in uses.split():
            if use not in reach:
                faults.append(f"{path.name}:{n}: {name} uses {use}, which is not declared above it")
                continue
            may |= reach[use]
        reach[name] = may
    return reach, faults


def layer_of(rel: str, reach: dict) -> str:
    nested = [name for name in reach if "/" in name and rel.startswith(name + "/")]
    return max(nested, key=len) if nested else rel.split("/", 1)[0]


def system_allowed(layer: str, path: pathlib.Path) -> bool:
    if layer in ("hosts/desktop", "app"):
        return True
    # platform keeps these libraries out of its headers, so no layer above
    # sees them.
    return layer == "platform" and path.suffix == ".cpp"


def main() -> int:
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE / "src"
    declaration = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else HERE / "src" / "layers.txt"
    reach, faults = read_layers(declaration)
    files = 0
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        files += 1
        rel = path.relative_to(src).as_posix()
        layer = layer_of(rel, reach)
        ok = reach.get(layer)
        if not ok:
            faults.append(f"{rel}: the folder {layer}/ is no layer")
            continue
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = LOCAL.match(line.strip())
            if m:
                target = layer_of(m.group(1), reach)
                if target not in ok:
                    faults.append(f"{rel}:{n}: {layer}/ may not include {m.group(1)}")
            m = SYSTEM.match(line.strip())
            if m and not system_allowed(layer, path):
                faults.append(f"{rel}:{n}: {layer}/ may not include <{m.group(1)}>")
    if files == 0:
        print(f"no sources under {src}")
        return 1
    for f in faults:
        print(f)
    print(f"{len(faults)} fault(s) against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
