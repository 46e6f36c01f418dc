#!/usr/bin/env python3
"""A release signed with throwaway keys, checked as a user checks it, and
the release refusing keys that are wrong.

    signed_test.py --release CLONE --work DIR

CLONE is a clone of the commit with its unsigned release in dist/ (kept by
release.reproducible). The test makes a CA with a code-signing certificate
(openssl) in DIR and an OpenPGP key (gpg, in a GNUPGHOME of its own), signs
a copy of the release through the signing step release.sh runs, and checks:
osslsigncode verifies the program and the package against that CA, gpg
verifies SHA256SUMS with the released public key alone, and each fails once
one byte of the signed file is changed; the signed program with its
signature removed is the unsigned one; the package installs the signed
program; the rest is as released. Then release.sh itself in a clone, given
each kind of wrong key: exit code 1, one line, no dist/. The keys are
removed at the end, pass or fail.
"""

import argparse
import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tempfile

failures = []
SIGNING_VARIABLES = ("JADWAL_SIGN_KEY", "JADWAL_SIGN_CERT",
                     "JADWAL_SIGN_TIMESTAMP", "JADWAL_GPG_KEY", "GNUPGHOME")


def check(condition, what, detail=""):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        if detail:
            print(detail.rstrip("\n"), flush=True)
        failures.append(what)


def run(command, env=None, cwd=None):
    """Its exit code and its output, stdout and stderr together."""
    result = subprocess.run(command, env=env, cwd=cwd, text=True,
                            stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return result.returncode, result.stdout


def must(command, **kwargs):
    status, output = run(command, **kwargs)
    if status != 0:
        sys.exit(f"{' '.join(command)} failed:\n{output}")
    return output


def clean_env(**signing):
    """The caller's environment without its own keys, with these."""
    env = {k: v for k, v in os.environ.items() if k not in SIGNING_VARIABLES}
    env.update(signing)
    return env


class Keys:
    """A CA, a code-signing certificate it issued (with the chain), and
    what a wrong key looks like: another key, a certificate for servers."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, mode=0o700)
        self.ca_key, self.ca = self.path("ca.key"), self.path("ca.pem")
        self.new_key("ca.key")
        must(["openssl", "req", "-x509", "-key", self.ca_key, "-out", self.ca,
              "-days", "2", "-subj", "/CN=jadwal throwaway CA",
              "-addext", "basicConstraints=critical,CA:TRUE",
              "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
        self.other_ca = self.path("other-ca.pem")
        must(["openssl", "req", "-x509", "-key", self.new_key("other-ca.key"),
              "-out", self.other_ca, "-days", "2",
              "-subj", "/CN=another throwaway CA",
              "-addext", "basicConstraints=critical,CA:TRUE"])
        self.key = self.new_key("sign.key")
        self.chain = self.issue("sign", self.key, "codeSigning")
        self.other_key = self.new_key("other.key")
        self.server_key = self.new_key("server.key")
        self.server_chain = self.issue("server", self.server_key,
                                       "serverAuth")

    def path(self, name):
        return os.path.join(self.folder, name)

    def new_key(self, name):
        must(["openssl", "genpkey", "-algorithm", "RSA",
              "-pkeyopt", "rsa_keygen_bits:2048", "-out", self.path(name)])
        return self.path(name)

    def issue(self, name, key, usage):
        """The certificate for key, then the CA's: a chain file."""
        request, cert = self.path(name + ".csr"), self.path(name + ".pem")
        extensions = self.path(name + ".ext")
        with open(extensions, "w") as f:
            f.write("basicConstraints=critical,CA:FALSE\n"
                    "keyUsage=critical,digitalSignature\n"
                    f"extendedKeyUsage={usage}\n")
        must(["openssl", "req", "-new", "-key", key, "-out", request,
              "-subj", f"/CN=jadwal throwaway {name}"])
        must(["openssl", "x509", "-req", "-in", request, "-CA", self.ca,
              "-CAkey", self.ca_key, "-set_serial", "1", "-days", "2",
              "-extfile", extensions, "-out", cert])
        chain = self.path(name + "-chain.pem")
        with open(chain, "w") as out:
            for part in (cert, self.ca):
                with open(part) as f:
                    out.write(f.read())
        return chain


class Gnupg:
    """A GNUPGHOME of its own; its agent is ended with it and the folder
    removed. The agent's sockets lie in it, and a socket's path may hold
    107 bytes: a short folder of /tmp, not one deep in the build tree."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="jd-gnupg-", dir="/tmp")
        self.env = clean_env(GNUPGHOME=self.home)

    def gpg(self, *arguments):
        return run(["gpg", "--batch", *arguments], env=self.env)

    def close(self):
        run(["gpgconf", "--kill", "all"], env=self.env)
        run(["gpgconf", "--remove-socketdir"], env=self.env)
        shutil.rmtree(self.home, ignore_errors=True)


def flipped(path, offset, folder):
    """A copy of path with the byte at offset changed."""
    copy = os.path.join(folder, "changed-" + os.path.basename(path))
    with open(path, "rb") as f:
        data = bytearray(f.read())
    data[offset] ^= 0x01
    with open(copy, "wb") as f:
        f.write(data)
    return copy


def signed_bytes(path):
    """An offset inside what the signature covers: in the program, the
    middle of the code; in the package, its cabinet (a compound file has
    unused space that no signature covers); in SHA256SUMS, a digit."""
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".msi"):
        return data.index(b"MSCF") + 64
    if path.endswith(".exe"):
        return 0x1000 + 0x100
    return 0


def check_release(args, keys, gnupg, fingerprint, work):
    unsigned = os.path.join(args.release, "dist")
    dist = os.path.join(work, "dist")
    shutil.copytree(unsigned, dist)
    version = glob.glob(os.path.join(dist, "jadwal-*.msi"))[0]
    version = os.path.basename(version)[len("jadwal-"):-len(".msi")]
    epoch = must(["git", "-C", args.release, "log", "-1", "--format=%ct"])
    env = clean_env(JADWAL_SIGN_KEY=keys.key, JADWAL_SIGN_CERT=keys.chain,
                    JADWAL_GPG_KEY=fingerprint, GNUPGHOME=gnupg.home)
    status, output = run(
        [sys.executable,
         os.path.join(args.release, "packaging", "sign_release.py"), "sign",
         "--dist", dist, "--source-dir", args.release, "--version", version,
         "--source-date-epoch", epoch.strip()], env=env)
    print(output, end="")
    check(status == 0, "the release is signed")
    if status != 0:
        return
    check(output.count("\n") == 1 and "signed" in output
          and fingerprint in output, "signing says so in one line")
    check("PRIVATE KEY" not in output, "no key is printed")

    program = os.path.join(dist, "jadwal.exe")
    msi = os.path.join(dist, f"jadwal-{version}.msi")
    sums = os.path.join(dist, "SHA256SUMS")
    released = sorted(os.listdir(dist))
    check(released == sorted(os.listdir(unsigned) + [
        "SHA256SUMS.asc", "jadwal-release-key.asc"]),
        f"dist/ holds the release, the signature and the key: {released}")
    with open(sums) as f:
        listed = sorted(line.split()[1] for line in f)
    check(listed == sorted(set(os.listdir(unsigned)) - {"SHA256SUMS"}),
          f"SHA256SUMS lists the released files: {listed}")
    status, output = run(["sha256sum", "--strict", "-c", "SHA256SUMS"],
                         cwd=dist)
    check(status == 0, "sha256sum -c accepts the signed files", output)
    for name in sorted(set(os.listdir(unsigned)) -
                       {"jadwal.exe", os.path.basename(msi), "SHA256SUMS"}):
        check(filecmp.cmp(os.path.join(unsigned, name),
                          os.path.join(dist, name), shallow=False),
              f"{name} is as released")

    # A user's GNUPGHOME that knows nothing but the released public key.
    user = Gnupg()
    try:
        user.gpg("--import", os.path.join(dist, "jadwal-release-key.asc"))
        verifiers = {
            "jadwal.exe": lambda path: run(
                ["osslsigncode", "verify", "-CAfile", keys.ca, "-in", path]),
            "the .msi": lambda path: run(
                ["osslsigncode", "verify", "-CAfile", keys.ca, "-in", path]),
            "SHA256SUMS": lambda path: user.gpg(
                "--verify", os.path.join(dist, "SHA256SUMS.asc"), path),
        }
        for (what, verify), path in zip(verifiers.items(),
                                        (program, msi, sums)):
            status, output = verify(path)
            check(status == 0 and (what != "SHA256SUMS" or
                                   "Good signature" in output),
                  f"{what}: its signature verifies", output)
            status, _ = verify(flipped(path, signed_bytes(path), work))
            check(status != 0, f"{what}: a changed byte breaks the signature")
        status, _ = run(["osslsigncode", "verify", "-CAfile", keys.other_ca,
                         "-in", program])
        check(status != 0, "jadwal.exe does not verify against another CA")
    finally:
        user.close()

    # Without its signature the program is the one a rebuild makes.
    bare = os.path.join(work, "unsigned.exe")
    must(["osslsigncode", "remove-signature", "-in", program, "-out", bare])
    check(filecmp.cmp(bare, os.path.join(unsigned, "jadwal.exe"),
                      shallow=False),
          "the signed jadwal.exe without its signature is the released one")
    opened = os.path.join(work, "opened")
    must(["msiextract", "-C", opened, msi])
    inside = glob.glob(os.path.join(opened, "**", "jadwal.exe"),
                       recursive=True)
    check(len(inside) == 1 and filecmp.cmp(inside[0], program, shallow=False),
          "the .msi installs the signed jadwal.exe")

    # A time-stamp server that does not answer ends the signing with one
    # line (none can be reached from here, so a signature with a time stamp
    # is not made).
    again = os.path.join(work, "again")
    shutil.copytree(unsigned, again)
    env["JADWAL_SIGN_TIMESTAMP"] = "http://127.0.0.1:9/"
    status, output = run(
        [sys.executable,
         os.path.join(args.release, "packaging", "sign_release.py"), "sign",
         "--dist", again, "--source-dir", args.release, "--version", version],
        env=env)
    check(status == 1 and output.count("\n") == 1 and
          output.startswith("release.sh: osslsigncode could not sign"),
          "an unanswering time-stamp server: one line, exit 1", output)


def read(path):
    with open(path) as f:
        return f.read()


def check_refusals(args, keys, gnupg, fingerprint, work):
    clone = os.path.join(work, "clone")
    must(["git", "clone", "-q", "--no-local", args.release, clone])
    missing = os.path.join(work, "no-such-key.pem")
    good = dict(JADWAL_SIGN_KEY=keys.key, JADWAL_SIGN_CERT=keys.chain)
    empty = Gnupg()
    try:
        for what, variable, signing in refusals(keys, gnupg, fingerprint,
                                                empty, missing, good):
            refused(clone, what, variable, signing)
    finally:
        empty.close()


def refusals(keys, gnupg, fingerprint, empty, missing, good):
    """(what is wrong, the variable the refusal names, the signing
    variables)"""
    return [
        ("a key file that is not there", "JADWAL_SIGN_KEY",
         dict(good, JADWAL_SIGN_KEY=missing)),
        ("a certificate file that is not there", "JADWAL_SIGN_CERT",
         dict(good, JADWAL_SIGN_CERT=missing)),
        ("a key's text where its file is named", "JADWAL_SIGN_KEY",
         dict(good, JADWAL_SIGN_KEY=read(keys.key))),
        ("a key without its certificate", "JADWAL_SIGN_CERT",
         dict(JADWAL_SIGN_KEY=keys.key)),
        ("a key that is not the certificate's", "JADWAL_SIGN_KEY",
         dict(good, JADWAL_SIGN_KEY=keys.other_key)),
        ("a certificate as the key", "JADWAL_SIGN_KEY",
         dict(good, JADWAL_SIGN_KEY=keys.chain)),
        ("a certificate not for code signing", "JADWAL_SIGN_CERT",
         dict(JADWAL_SIGN_KEY=keys.server_key,
              JADWAL_SIGN_CERT=keys.server_chain)),
        ("an OpenPGP key not in GNUPGHOME", "JADWAL_GPG_KEY",
         dict(good, JADWAL_GPG_KEY="0123456789ABCDEF0123456789ABCDEF01234567",
              GNUPGHOME=gnupg.home)),
        ("an OpenPGP key with no GNUPGHOME that holds it", "JADWAL_GPG_KEY",
         dict(JADWAL_GPG_KEY=fingerprint, GNUPGHOME=empty.home)),
    ]


def refused(clone, what, variable, signing):
    # An earlier release's dist/ goes as well: nothing half-made stays.
    os.makedirs(os.path.join(clone, "dist"), exist_ok=True)
    status, output = run(["sh", "scripts/release.sh"], cwd=clone,
                         env=clean_env(**signing))
    lines = output.splitlines()
    print("     " + "\n     ".join(lines))
    check(status == 1 and len(lines) == 1 and variable in output and
          lines[0].startswith("release.sh: ") and
          "PRIVATE KEY" not in output and
          not os.path.exists(os.path.join(clone, "dist")),
          f"{what}: exit 1, one line naming {variable}, no dist/",
          f"exit code {status}:\n{output}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--release", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    gnupg = None
    try:
        keys = Keys(os.path.join(work, "keys"))
        gnupg = Gnupg()
        must(["gpg", "--batch", "--passphrase", "", "--quick-gen-key",
              "jadwal throwaway <release-test@jadwal.invalid>", "ed25519",
              "sign", "2d"], env=gnupg.env)
        listing = must(["gpg", "--batch", "--with-colons",
                        "--list-secret-keys"], env=gnupg.env)
        fingerprint = next(line.split(":")[9] for line in listing.splitlines()
                           if line.startswith("fpr:"))
        check_release(args, keys, gnupg, fingerprint, work)
        check_refusals(args, keys, gnupg, fingerprint, work)
    finally:
        if gnupg:
            gnupg.close()
        # The keys never outlive the test; the rest stays for a look when
        # it failed.
        shutil.rmtree(os.path.join(work, "keys"), ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    shutil.rmtree(work)
    shutil.rmtree(args.release)
    return 0


if __name__ == "__main__":
    sys.exit(main())
