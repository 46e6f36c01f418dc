#!/usr/bin/env python3
"""The project's version, and only it, in the Windows program and its
package: the version resource's numbers (major.minor.patch.0) and texts
("major.minor" with two digits of minor), and the package's ProductVersion.

    version_test.py --version 1.0.0 --program jadwal.exe --msi jadwal.msi
"""

import argparse
import struct
import subprocess
import sys

FIXED_FILE_INFO_SIGNATURE = struct.pack("<I", 0xFEEF04BD)


def resource_strings(data, names):
    """The values of the version resource's named strings (UTF-16)."""
    found = {}
    for name in names:
        key = (name + "\0").encode("utf-16-le")
        at = data.find(key)
        if at < 0:
            continue
        at += len(key)
        at += -at % 4  # the value starts on a 32-bit boundary
        end = data.find(b"\0\0", at)
        while (end - at) % 2:
            end = data.find(b"\0\0", end + 1)
        found[name] = data[at:end].decode("utf-16-le")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--msi", required=True)
    args = parser.parse_args()
    major, minor, patch = (int(p) for p in args.version.split("."))
    failures = []

    with open(args.program, "rb") as f:
        data = f.read()
    at = data.find(FIXED_FILE_INFO_SIGNATURE)
    if at < 0:
        sys.exit("the program has no version resource")
    _, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from(
        "<6I", data, at)
    expected = (major << 16 | minor, patch << 16)
    for what, found in (("file", (file_ms, file_ls)),
                        ("product", (product_ms, product_ls))):
        if found != expected:
            failures.append(f"the {what} version is {found[0] >> 16}."
                            f"{found[0] & 0xFFFF}.{found[1] >> 16}."
                            f"{found[1] & 0xFFFF}")
    text = f"{major}.{minor:02d}"
    strings = resource_strings(data, ["FileVersion", "ProductVersion"])
    for name in ("FileVersion", "ProductVersion"):
        if strings.get(name) != text:
            failures.append(f"{name} reads {strings.get(name)!r}, not {text!r}")

    properties = subprocess.run(["msiinfo", "export", args.msi, "Property"],
                                capture_output=True, text=True,
                                check=True).stdout
    values = dict(line.split("\t", 1) for line in properties.splitlines()
                  if "\t" in line)
    if values.get("ProductVersion") != args.version:
        failures.append(f"the package's ProductVersion is "
                        f"{values.get('ProductVersion')}")

    for failure in failures:
        print("FAIL " + failure)
    if failures:
        sys.exit(1)
    print(f"version {args.version}: resource {major}.{minor}.{patch}.0 and "
          f"{text!r}, package {args.version}")


if __name__ == "__main__":
    main()
