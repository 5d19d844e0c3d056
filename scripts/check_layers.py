#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a file under src/ includes a header of a layer above its own.

The layers, bottom to top, and what each may include, are written down in
docs/architecture.md; this list is the same order. Window-system and device
headers (Qt, SDL, TurboJPEG, libsndfile) may appear only in platform/'s
sources, in the desktop host and in the programs.
"""
import pathlib
import re
import sys

ORDER = ["platform", "core", "graphics", "sound", "script", "map", "save", "text", "menus", "flow"]
HOSTS = ["hosts/headless", "hosts/desktop"]
SYSTEM = re.compile(r"#\s*include\s*<(Q[A-Za-z]*|SDL[^>]*|turbojpeg\.h|sndfile\.h)>")
LOCAL = re.compile(r'#\s*include\s*"([^"]+)"')


def layer_of(rel: str) -> str:
    for h in HOSTS:
        if rel.startswith(h + "/"):
            return h
    return rel.split("/", 1)[0]


def allowed(layer: str) -> set:
    if layer == "app":
        return set(ORDER) | set(HOSTS) | {"app"}
    if layer in HOSTS:
        return set(ORDER) | {layer}
    if layer in ORDER:
        return set(ORDER[: ORDER.index(layer) + 1])
    return set()


def system_allowed(layer: str, path: pathlib.Path) -> bool:
    if layer in ("hosts/desktop", "app"):
        return True
    # platform keeps these libraries out of its headers, so no layer above
    # sees them.
    return layer == "platform" and path.suffix == ".cpp"


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    faults = []
    files = 0
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        files += 1
        rel = path.relative_to(src).as_posix()
        layer = layer_of(rel)
        ok = allowed(layer)
        if not ok:
            faults.append(f"{rel}: the folder {layer}/ is no layer")
            continue
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = LOCAL.match(line.strip())
            if m:
                target = layer_of(m.group(1))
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
    print(f"{len(faults)} include(s) against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
