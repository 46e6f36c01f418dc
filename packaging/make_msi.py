#!/usr/bin/env python3
"""Makes jadwal's Windows Installer package with wixl, the same bytes from
the same inputs.

    make_msi.py --version 1.0.0 --program jadwal.exe --icon jadwal.ico
                --license LICENSE [--source-date-epoch SECONDS] --output OUT.msi

wixl (msitools 0.101) writes a random package code and the time of the run
into the package's summary information. Everything else it writes follows
from its inputs, once the files it packs carry fixed times (the cabinet
keeps them). So the files are staged with the release's time, and the three
summary fields are then rewritten in place: the times to the release's, the
package code to a UUID derived from the rest of the package's bytes.
"""

import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "jadwal.wxs")
# The same as the UpgradeCode in jadwal.wxs: product and package codes are
# derived under it, so they are jadwal's alone.
UPGRADE_CODE = uuid.UUID("562E0901-BE14-4712-B69C-4F9E30B1F6A7")

# Summary information property ids (Windows Installer's names).
PID_REVISION_NUMBER = 9  # the package code
PID_CREATE_DTM = 12
PID_LAST_SAVE_DTM = 13
VT_LPSTR = 30
VT_FILETIME = 64
SUMMARY_STREAM = "\x05SummaryInformation"


def product_code(version):
    """A new product code for every version, as a major upgrade needs, and
    the same one each time that version is made."""
    return str(uuid.uuid5(UPGRADE_CODE, "product " + version)).upper()


class CompoundFile:
    """Just enough of the compound file format to find one stream's bytes
    in the file."""

    def __init__(self, data):
        if data[:8] != bytes.fromhex("d0cf11e0a1b11ae1"):
            raise ValueError("not a compound file")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        (fat_sectors, directory_start, _, self.cutoff, mini_fat_start,
         mini_fat_sectors, difat_start, difat_sectors) = struct.unpack_from(
             "<IIIIIIII", data, 0x2C)
        fat_list = list(struct.unpack_from("<109I", data, 0x4C))
        sector = difat_start
        for _ in range(difat_sectors):
            entries = struct.unpack_from(f"<{self.sector_size // 4}I", data,
                                         self.offset(sector))
            fat_list.extend(entries[:-1])
            sector = entries[-1]
        self.fat = []
        for sector in fat_list[:fat_sectors]:
            self.fat.extend(struct.unpack_from(
                f"<{self.sector_size // 4}I", data, self.offset(sector)))
        self.mini_fat = []
        for sector in self.chain(mini_fat_start)[:mini_fat_sectors]:
            self.mini_fat.extend(struct.unpack_from(
                f"<{self.sector_size // 4}I", data, self.offset(sector)))
        directory = b"".join(
            data[self.offset(s):self.offset(s) + self.sector_size]
            for s in self.chain(directory_start))
        self.entries = {}
        for at in range(0, len(directory), 128):
            name_length, kind = struct.unpack_from("<HB", directory, at + 64)
            start, size = struct.unpack_from("<IQ", directory, at + 116)
            name = directory[at:at + max(0, name_length - 2)].decode(
                "utf-16-le")
            if kind in (1, 2, 5):
                self.entries.setdefault(name, (start, size & 0xFFFFFFFF))
        root_start, _ = self.entries["Root Entry"]
        self.mini_stream = self.chain(root_start)

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    def chain(self, start, table=None):
        table = self.fat if table is None else table
        sectors = []
        while start < 0xFFFFFFFA:
            sectors.append(start)
            start = table[start]
        return sectors

    def stream_offsets(self, name):
        """The file offset of each of the stream's bytes."""
        start, size = self.entries[name]
        offsets = []
        if size < self.cutoff:
            per_sector = self.sector_size // self.mini_size
            for mini in self.chain(start, self.mini_fat):
                big = self.mini_stream[mini // per_sector]
                base = self.offset(big) + (mini % per_sector) * self.mini_size
                offsets.extend(range(base, base + self.mini_size))
        else:
            for sector in self.chain(start):
                base = self.offset(sector)
                offsets.extend(range(base, base + self.sector_size))
        return offsets[:size]


def summary_fields(stream):
    """Where each summary property's value lies in the stream: pid ->
    (type, offset of its value, length)."""
    (sections,) = struct.unpack_from("<I", stream, 24)
    if sections < 1:
        raise ValueError("no property section")
    (section,) = struct.unpack_from("<I", stream, 28 + 16)
    _, count = struct.unpack_from("<II", stream, section)
    fields = {}
    for i in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        at += section
        (kind,) = struct.unpack_from("<I", stream, at)
        if kind == VT_LPSTR:
            (length,) = struct.unpack_from("<I", stream, at + 4)
            fields[pid] = (kind, at + 8, length)
        elif kind == VT_FILETIME:
            fields[pid] = (kind, at + 4, 8)
        else:
            fields[pid] = (kind, at + 4, None)
    return fields


def fix_summary(path, source_date_epoch):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    where = CompoundFile(bytes(data)).stream_offsets(SUMMARY_STREAM)
    stream = bytes(data[i] for i in where)
    fields = summary_fields(stream)

    def put(pid, kind, value):
        found_kind, at, length = fields[pid]
        if found_kind != kind or len(value) != length:
            raise ValueError(f"summary property {pid} is not as expected")
        for i, byte in enumerate(value):
            data[where[at + i]] = byte

    # FILETIME: 100 ns steps since 1601.
    filetime = (source_date_epoch + 11644473600) * 10_000_000
    for pid in (PID_CREATE_DTM, PID_LAST_SAVE_DTM):
        put(pid, VT_FILETIME, struct.pack("<Q", filetime))
    # The package code follows from everything else in the package.
    placeholder = "{" + str(uuid.UUID(int=0)).upper() + "}"
    put(PID_REVISION_NUMBER, VT_LPSTR, placeholder.encode("ascii") + b"\0")
    digest = hashlib.sha256(data).hexdigest()
    package_code = "{" + str(uuid.uuid5(UPGRADE_CODE,
                                        "package " + digest)).upper() + "}"
    put(PID_REVISION_NUMBER, VT_LPSTR, package_code.encode("ascii") + b"\0")
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--source-date-epoch", type=int,
                        default=int(os.environ.get("SOURCE_DATE_EPOCH") or
                                    time.time()))
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    output = os.path.abspath(args.output)
    with tempfile.TemporaryDirectory(prefix="jadwal-msi-") as stage:
        # wixl finds its files by names relative to where it runs.
        for source, name in ((args.program, "jadwal.exe"),
                             (args.icon, "jadwal.ico"),
                             (args.license, "LICENSE.txt")):
            staged = os.path.join(stage, name)
            shutil.copyfile(source, staged)
            os.chmod(staged, 0o644)
            os.utime(staged, (args.source_date_epoch,) * 2)
        defines = {
            "Version": args.version,
            "ProductCode": product_code(args.version),
            "ProgramFile": "jadwal.exe",
            "IconFile": "jadwal.ico",
            "LicenseFile": "LICENSE.txt",
        }
        command = ["wixl", "--arch", "x86", "--output", output]
        for name, value in defines.items():
            command += ["--define", f"{name}={value}"]
        # The cabinet's file times are local times: read them as UTC.
        env = dict(os.environ, TZ="UTC")
        result = subprocess.run(command + [SOURCE], cwd=stage, env=env,
                                capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"wixl failed:\n{result.stdout}{result.stderr}")
    fix_summary(output, args.source_date_epoch)


if __name__ == "__main__":
    main()
