#!/usr/bin/env python3
"""Signs a release folder with the caller's keys and writes its checksums.

    sign_release.py check
    sign_release.py sign --dist DIR --source-dir SOURCE --version 1.0.0
                         [--source-date-epoch SECONDS]

The keys come from the environment, never from the tree:

- JADWAL_SIGN_KEY and JADWAL_SIGN_CERT: a PEM private key and its PEM
  code-signing certificate (the signer's first, then its chain). jadwal.exe
  gets an Authenticode signature (osslsigncode, SHA-256); the Windows
  Installer package is made again around the signed program and signed too.
  JADWAL_SIGN_TIMESTAMP, if set, is the URL of an RFC 3161 time-stamp
  server; without it the signatures carry no time stamp.
- JADWAL_GPG_KEY: the id or fingerprint of an OpenPGP secret key in the
  caller's GNUPGHOME. SHA256SUMS.asc is a detached, armoured signature of
  SHA256SUMS, and jadwal-release-key.asc the public key.

Without them the release stays unsigned, as a rebuild of the commit makes
it, and one line says so. `check` looks at the keys before anything is
built; `sign` works in DIR, which release.sh moves to dist/ only when all
of it is done. Any fault ends either with one line and exit code 1. No key's
contents are ever read here, printed or written anywhere but into the
signatures; the tools are given the keys' paths and id only.
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys
import time

PROGRAM = "jadwal.exe"
SUMS = "SHA256SUMS"
SUMS_SIGNATURE = "SHA256SUMS.asc"
PUBLIC_KEY = "jadwal-release-key.asc"
HERE = os.path.dirname(os.path.abspath(__file__))


class Refusal(Exception):
    """Ends the release with this one line."""


def tool(command, what, detail=True):
    """Runs a tool with its output kept; a failure refuses with what, and
    with detail the first line the tool gave that is not OpenSSL's error
    stack."""
    try:
        result = subprocess.run(command, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL)
    except FileNotFoundError:
        raise Refusal(f"{what}: {command[0]} is not installed "
                      "(scripts/install-deps.sh installs it)") from None
    if result.returncode != 0:
        lines = [line.strip() for line in
                 (result.stderr + result.stdout).splitlines()
                 if line.strip() and not re.match(r"^[0-9A-F]+:error:", line)]
        if detail and lines:
            what += ": " + lines[0]
        raise Refusal(what)
    return result.stdout


def variable(name):
    return os.environ.get(name) or None


class Keys:
    """The signing variables, checked."""

    def __init__(self):
        self.key = variable("JADWAL_SIGN_KEY")
        self.cert = variable("JADWAL_SIGN_CERT")
        self.timestamp = variable("JADWAL_SIGN_TIMESTAMP")
        self.gpg_key = variable("JADWAL_GPG_KEY")
        self.gpg_fingerprint = None

    @property
    def authenticode(self):
        return bool(self.key or self.cert)

    def check(self):
        if self.authenticode:
            self.check_authenticode()
        elif self.timestamp:
            raise Refusal("JADWAL_SIGN_TIMESTAMP is set, but JADWAL_SIGN_KEY "
                          "and JADWAL_SIGN_CERT are not")
        if self.gpg_key:
            self.check_gpg()

    def check_authenticode(self):
        pair = {"JADWAL_SIGN_KEY": self.key, "JADWAL_SIGN_CERT": self.cert}
        for name, value in pair.items():
            if not value:
                (other,) = set(pair) - {name}
                raise Refusal(f"{other} is set but {name} is not: "
                              "Authenticode needs the key and its certificate")
            if not os.path.isfile(value) or not os.access(value, os.R_OK):
                raise Refusal(f"{name} names no readable file"
                              f"{as_path(value)}")
        # Both as the public key they hold: the pair must be one.
        key_public = tool(["openssl", "pkey", "-in", self.key, "-pubout"],
                          f"JADWAL_SIGN_KEY is not a PEM private key "
                          f"({self.key})", detail=False)
        cert_public = tool(["openssl", "x509", "-in", self.cert, "-noout",
                            "-pubkey"],
                           f"JADWAL_SIGN_CERT is not a PEM certificate "
                           f"({self.cert})", detail=False)
        if key_public != cert_public:
            raise Refusal(f"JADWAL_SIGN_KEY ({self.key}) is not the key of "
                          f"the certificate in JADWAL_SIGN_CERT ({self.cert})")
        tool(["openssl", "x509", "-in", self.cert, "-noout", "-checkend", "0"],
             f"the certificate in JADWAL_SIGN_CERT has expired ({self.cert})",
             detail=False)
        usage = tool(["openssl", "x509", "-in", self.cert, "-noout", "-ext",
                      "extendedKeyUsage"], "JADWAL_SIGN_CERT")
        if usage and "Code Signing" not in usage:
            raise Refusal(f"the certificate in JADWAL_SIGN_CERT is not for "
                          f"code signing ({self.cert})")
        if self.timestamp and not re.match(r"^https?://[^\s]+$",
                                           self.timestamp):
            raise Refusal("JADWAL_SIGN_TIMESTAMP is not an http or https URL")

    def check_gpg(self):
        listing = tool(["gpg", "--batch", "--with-colons",
                        "--list-secret-keys", "--", self.gpg_key],
                       f"JADWAL_GPG_KEY: no secret key {self.gpg_key} in "
                       f"{os.environ.get('GNUPGHOME', '~/.gnupg')}",
                       detail=False)
        records = [line.split(":") for line in listing.splitlines()]
        keys = [record for record in records if record[0] == "sec"]
        if len(keys) != 1:
            raise Refusal(f"JADWAL_GPG_KEY names {len(keys)} secret keys, "
                          f"not one: {self.gpg_key}")
        # Field 12: the whole key's capabilities, upper case.
        if "S" not in keys[0][11] or keys[0][1] in ("r", "e", "d"):
            raise Refusal(f"JADWAL_GPG_KEY: key {self.gpg_key} cannot sign "
                          "(expired, revoked or without a signing key)")
        after = records.index(keys[0])
        self.gpg_fingerprint = next(record[9] for record in records[after:]
                                    if record[0] == "fpr")

    def describe_unsigned(self):
        missing = []
        if not self.authenticode:
            missing.append("Authenticode (JADWAL_SIGN_KEY, JADWAL_SIGN_CERT)")
        if not self.gpg_key:
            missing.append("OpenPGP (JADWAL_GPG_KEY)")
        return missing


def authenticode_sign(keys, path):
    signed = path + ".signed"
    command = ["osslsigncode", "sign", "-h", "sha256", "-n", "jadwal",
               "-key", keys.key, "-certs", keys.cert]
    if keys.timestamp:
        command += ["-ts", keys.timestamp]
    if os.path.exists(signed):
        os.remove(signed)
    tool(command + ["-in", path, "-out", signed],
         f"osslsigncode could not sign {os.path.basename(path)}")
    os.replace(signed, path)


def as_path(value):
    """A variable's value for a refusal, where it is a path: a variable
    meant to name a key's file may hold the key itself, never to be shown."""
    if "\n" in value or "-----BEGIN" in value or len(value) > 4096:
        return " (it holds no path)"
    return f": {value}"


def write_sums(dist):
    """As `sha256sum -- *` in the folder, in C order, of the released files
    (not of the sums, their signature or the key that checks it)."""
    lines = []
    for name in sorted(set(os.listdir(dist)) -
                       {SUMS, SUMS_SIGNATURE, PUBLIC_KEY}):
        with open(os.path.join(dist, name), "rb") as f:
            lines.append(f"{hashlib.sha256(f.read()).hexdigest()}  {name}\n")
    with open(os.path.join(dist, SUMS), "w") as f:
        f.writelines(lines)


def sign(args, keys):
    dist = args.dist
    for name in (SUMS, SUMS_SIGNATURE, PUBLIC_KEY):
        if os.path.exists(os.path.join(dist, name)):
            os.remove(os.path.join(dist, name))
    msi = os.path.join(dist, f"jadwal-{args.version}.msi")
    if keys.authenticode:
        program = os.path.join(dist, PROGRAM)
        authenticode_sign(keys, program)
        # The package installs the signed program.
        os.remove(msi)
        tool([sys.executable, os.path.join(HERE, "make_msi.py"),
              "--version", args.version, "--program", program,
              "--icon", os.path.join(args.source_dir, "resources",
                                     "jadwal.ico"),
              "--license", os.path.join(args.source_dir, "LICENSE"),
              "--source-date-epoch", str(args.source_date_epoch),
              "--output", msi],
             "the Windows Installer package around the signed program")
        authenticode_sign(keys, msi)
    write_sums(dist)
    if keys.gpg_key:
        sums = os.path.join(dist, SUMS)
        tool(["gpg", "--local-user", keys.gpg_fingerprint, "--armor",
              "--detach-sign", "--output", sums + ".asc", sums],
             "gpg could not sign SHA256SUMS")
        tool(["gpg", "--batch", "--armor", "--export", "--output",
              os.path.join(dist, PUBLIC_KEY), keys.gpg_fingerprint],
             "gpg could not export the public key")
    for name in os.listdir(dist):
        os.chmod(os.path.join(dist, name), 0o644)

    signed = []
    if keys.authenticode:
        signed.append(f"{PROGRAM} and {os.path.basename(msi)} (Authenticode"
                      f"{', time-stamped' if keys.timestamp else ''})")
    if keys.gpg_key:
        signed.append(f"{SUMS} (OpenPGP key {keys.gpg_fingerprint})")
    unsigned = keys.describe_unsigned()
    if not signed:
        print("release.sh: the release is unsigned: no signing keys given "
              "(JADWAL_SIGN_KEY and JADWAL_SIGN_CERT, JADWAL_GPG_KEY)")
    else:
        print("release.sh: signed " + " and ".join(signed) +
              ("; no " + " or ".join(unsigned) + " signature"
               if unsigned else ""))


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("check")
    signing = commands.add_parser("sign")
    signing.add_argument("--dist", required=True)
    signing.add_argument("--source-dir", required=True)
    signing.add_argument("--version", required=True)
    signing.add_argument("--source-date-epoch", type=int,
                         default=int(os.environ.get("SOURCE_DATE_EPOCH") or
                                     time.time()))
    args = parser.parse_args()
    keys = Keys()
    try:
        keys.check()
        if args.command == "sign":
            sign(args, keys)
    except Refusal as refusal:
        print(f"release.sh: {refusal}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
