#!/usr/bin/env python3
"""Makes jadwal's Debian package from a built Linux tree, the same bytes
from the same build.

    make_deb.py --build-dir build/linux --version 1.0.0
                [--source-date-epoch SECONDS] --output-dir OUT

Installs the tree into a scratch root with `cmake --install --strip`, adds
what Debian asks of a binary package (the changelog and the manual page
compressed, the control file, the checksums), and packs it with dpkg-deb.
Whatever the umask or the user, every file gets a fixed mode, root as owner
and the release's time (SOURCE_DATE_EPOCH), which dpkg-deb also writes into
the archive's headers.
"""

import argparse
import email.utils
import gzip
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

MAINTAINER = "jadwal maintainers <maintainers@jadwal.invalid>"
SUMMARY = "weekly lecture timetable of class 12.3A.31"
DESCRIPTION = """\
One small window: press a day and the result box shows that day's
lecture (time, course, lecturer code and room), or that there is none."""
# The look needs the fallback face of the fonts.
EXTRA_DEPENDS = "fonts-liberation | fonts-liberation2"
# Qt's X platform comes with its libraries; on a Wayland desktop it needs
# this plugin, or it falls back to X through Xwayland.
RECOMMENDS = "qt6-wayland"


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True,
                            **kwargs)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stdout}"
                 f"{result.stderr}")
    return result.stdout


def gzip_file(path, epoch):
    """As `gzip -9n`: no name and no time of its own in the header."""
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9,
                           fileobj=raw, mtime=0) as packed:
            packed.write(data)
    os.remove(path)
    os.utime(path + ".gz", (epoch, epoch))


def changelog(version, epoch):
    date = email.utils.formatdate(epoch, usegmt=False)
    return (f"jadwal ({version}) unstable; urgency=medium\n\n"
            f"  * Release {version}.\n\n"
            f" -- {MAINTAINER}  {date.replace('-0000', '+0000')}\n")


def depends(stage, program):
    """The shared libraries' packages, from dpkg-shlibdeps, which wants to
    run where a debian/control lies."""
    os.makedirs(os.path.join(stage, "debian"), exist_ok=True)
    with open(os.path.join(stage, "debian", "control"), "w") as f:
        f.write("Source: jadwal\n\nPackage: jadwal\nArchitecture: any\n")
    out = run(["dpkg-shlibdeps", "-O", "-e", program], cwd=stage)
    for line in out.splitlines():
        if line.startswith("shlibs:Depends="):
            return line.split("=", 1)[1] + ", " + EXTRA_DEPENDS
    sys.exit(f"dpkg-shlibdeps gave no dependencies:\n{out}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source-date-epoch", type=int,
                        default=int(os.environ.get("SOURCE_DATE_EPOCH") or
                                    time.time()))
    parser.add_argument("--output-dir", required=True)
    args = parser.parse_args()
    epoch = args.source_date_epoch
    architecture = run(["dpkg", "--print-architecture"]).strip()

    with tempfile.TemporaryDirectory(prefix="jadwal-deb-") as stage:
        root = os.path.join(stage, "root")
        run(["cmake", "--install", args.build_dir, "--prefix", "/usr",
             "--strip"], env=dict(os.environ, DESTDIR=root))
        doc = os.path.join(root, "usr", "share", "doc", "jadwal")
        os.makedirs(doc, exist_ok=True)
        with open(os.path.join(doc, "changelog"), "w") as f:
            f.write(changelog(args.version, epoch))
        gzip_file(os.path.join(doc, "changelog"), epoch)
        man = os.path.join(root, "usr", "share", "man", "man1")
        for name in os.listdir(man):
            gzip_file(os.path.join(man, name), epoch)

        program = os.path.join(root, "usr", "bin", "jadwal")
        # As Debian's own packages are stripped: no compiler's name either.
        run(["strip", "--remove-section=.comment", "--remove-section=.note",
             program])
        depends_line = depends(stage, program)

        # Modes and times of the files themselves, and what control needs.
        sums = []
        installed_kib = 0
        for folder, folders, files in os.walk(root):
            folders.sort()
            os.chmod(folder, 0o755)
            installed_kib += 1
            for name in sorted(files):
                path = os.path.join(folder, name)
                executable = os.path.dirname(path) == os.path.dirname(program)
                os.chmod(path, 0o755 if executable else 0o644)
                installed_kib += (os.path.getsize(path) + 1023) // 1024
                with open(path, "rb") as f:
                    digest = hashlib.md5(f.read()).hexdigest()
                sums.append(f"{digest}  {os.path.relpath(path, root)}\n")

        control_dir = os.path.join(root, "DEBIAN")
        os.makedirs(control_dir)
        os.chmod(control_dir, 0o755)
        description = "\n".join(" " + line if line else " ."
                                for line in DESCRIPTION.splitlines())
        control = (f"Package: jadwal\n"
                   f"Version: {args.version}\n"
                   f"Architecture: {architecture}\n"
                   f"Maintainer: {MAINTAINER}\n"
                   f"Installed-Size: {installed_kib}\n"
                   f"Depends: {depends_line}\n"
                   f"Recommends: {RECOMMENDS}\n"
                   f"Section: education\n"
                   f"Priority: optional\n"
                   f"Description: {SUMMARY}\n{description}\n")
        for name, text in (("control", control),
                           ("md5sums", "".join(sorted(sums, key=lambda s:
                                                       s[34:])))):
            path = os.path.join(control_dir, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o644)
        for folder, _, files in os.walk(root):
            for name in files + [""]:
                os.utime(os.path.join(folder, name), (epoch, epoch),
                         follow_symlinks=False)

        os.makedirs(args.output_dir, exist_ok=True)
        package = os.path.join(
            args.output_dir, f"jadwal_{args.version}_{architecture}.deb")
        # One compressor thread: xz splits its work by the thread count.
        run(["dpkg-deb", "--root-owner-group", "-Zxz", "--threads-max=1",
             "--build", root, package],
            env=dict(os.environ, SOURCE_DATE_EPOCH=str(epoch)))


if __name__ == "__main__":
    main()
