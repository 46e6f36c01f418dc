#!/usr/bin/env python3
"""What a test run leaves behind in the user's home and in /tmp, where no
test may leave anything (homes and temporary folders belong in the build
tree, and go).

    left_behind.py snapshot --out FILE --skip TREE FOLDER...
    left_behind.py check --snapshot FILE

snapshot lists the paths in each FOLDER, a few levels down (deep enough for
~/.config/chromium or /tmp/wine-*/server-*, shallow enough for a home full
of toolchains), leaving out TREE, the checkout, which may lie in the home.
check lists them again and fails on every path that was not there before:
scripts/test.sh runs it once ctest is done.
"""

import argparse
import json
import os
import sys

DEPTH = 3
# Where every X server of the machine puts its socket, made by the first
# one to start and kept: the folder is the system's, what is in it is not.
SHARED = {"/tmp/.X11-unix", "/tmp/.ICE-unix", "/tmp/.XIM-unix",
          "/tmp/.font-unix"}


def paths(folder, skip, depth=DEPTH):
    found = []
    try:
        entries = sorted(os.scandir(folder), key=lambda entry: entry.name)
    except OSError:  # gone, or not ours to read
        return found
    for entry in entries:
        path = os.path.join(folder, entry.name)
        if path == skip or path.startswith(skip + os.sep):
            continue
        found.append(path)
        if depth > 1 and entry.is_dir(follow_symlinks=False):
            found += paths(path, skip, depth - 1)
    return found


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    snapshot = commands.add_parser("snapshot")
    snapshot.add_argument("--out", required=True)
    snapshot.add_argument("--skip", required=True)
    snapshot.add_argument("folders", nargs="+")
    check = commands.add_parser("check")
    check.add_argument("--snapshot", required=True)
    args = parser.parse_args()

    if args.command == "snapshot":
        skip = os.path.realpath(args.skip)
        folders = [os.path.realpath(folder) for folder in args.folders]
        with open(args.out, "w") as f:
            json.dump({"skip": skip, "folders": {
                folder: paths(folder, skip) for folder in folders}}, f)
        return 0

    with open(args.snapshot) as f:
        before = json.load(f)
    new = []
    for folder, known in before["folders"].items():
        known = set(known)
        new += [path for path in paths(folder, before["skip"])
                if path not in known]
    new = [path for path in new if path not in SHARED]
    new_set = set(new)
    for path in new:
        if os.path.dirname(path) not in new_set:  # its folder says it
            print(f"left behind: {path}")
    if new:
        return 1
    print("nothing new in " + " or ".join(before["folders"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
