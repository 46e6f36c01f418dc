#!/usr/bin/env python3
"""Makes the site's archive, the same bytes from the same site.

    make_site_tar.py --site build/web/site --top jadwal-web-1.0.0
                     [--source-date-epoch SECONDS] --output OUT.tar.gz

Every file of the site under one folder, TOP, in name order; whatever the
umask or the user, each gets mode 644 (folders 755), root as owner and the
release's time (SOURCE_DATE_EPOCH), and the gzip header no name and no time.
"""

import argparse
import gzip
import io
import os
import tarfile
import time


def entry(name, epoch, directory=False, size=0):
    info = tarfile.TarInfo(name)
    info.mtime = epoch
    info.uid = info.gid = 0
    info.uname = info.gname = "root"
    info.mode = 0o755 if directory else 0o644
    info.type = tarfile.DIRTYPE if directory else tarfile.REGTYPE
    info.size = size
    return info


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--top", required=True)
    parser.add_argument("--source-date-epoch", type=int)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    epoch = args.source_date_epoch
    if epoch is None:
        epoch = int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))

    packed = io.BytesIO()
    with tarfile.open(fileobj=packed, mode="w",
                      format=tarfile.GNU_FORMAT) as tar:
        tar.addfile(entry(args.top, epoch, directory=True))
        for name in sorted(os.listdir(args.site)):
            with open(os.path.join(args.site, name), "rb") as f:
                data = f.read()
            tar.addfile(entry(f"{args.top}/{name}", epoch, size=len(data)),
                        io.BytesIO(data))
    with open(args.output, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9,
                           fileobj=raw, mtime=0) as out:
            out.write(packed.getvalue())


if __name__ == "__main__":
    main()
