#!/bin/sh
# Makes the release of this checkout's commit twice, from two clones at
# different paths, a few seconds apart, in different time zones and umasks
# and (when run as root) as different users, and checks that the two
# SHA256SUMS are the same and hold. The first clone, with its unsigned dist/
# but without its build trees, is kept in KEEP for the signing test.
#   reproducible_test.sh SOURCE_TREE WORK_DIR KEEP
set -eu
source=$1
work=$2
keep=$3
# Unsigned, whatever keys the caller holds.
unset JADWAL_SIGN_KEY JADWAL_SIGN_CERT JADWAL_SIGN_TIMESTAMP JADWAL_GPG_KEY
rm -rf "$work" "$keep"
mkdir -p "$work/first"
# The second clone lies elsewhere, where another user may write.
other=$(mktemp -d /tmp/jadwal-release-XXXXXX)
trap 'rm -rf "$other"' EXIT
# Each release's temporary files beside it, and removed with it.
mkdir "$work/tmp" "$other/tmp"
commit=$(git -C "$source" rev-parse HEAD)
echo "release of commit $commit (changes not committed are not in it)"

one=$work/first/jadwal
two=$other/at/another/depth/jadwal-clone
git clone -q --no-local "$source" "$one"
(cd "$one" && git checkout -q "$commit" &&
 TMPDIR="$work/tmp" TZ=Pacific/Kiritimati JADWAL_RELEASE_JOBS=2 \
   sh scripts/release.sh \
   > "$work/first.log" 2>&1) &
first=$!
sleep 5
git clone -q --no-local "$source" "$two"
git -C "$two" checkout -q "$commit"
as_other_user=""
if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; then
  mkdir "$other/home"
  chown -R 65534:65534 "$other"
  as_other_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
  echo "the second release is made by user nobody"
fi
status=0
(cd "$two" && umask 077 &&
 $as_other_user env HOME="$other/home" TMPDIR="$other/tmp" TZ=America/Adak \
   JADWAL_RELEASE_JOBS=2 \
   sh scripts/release.sh) > "$work/second.log" 2>&1 || status=$?
wait "$first" || { cat "$work/first.log"; exit 1; }
[ "$status" -eq 0 ] || { cat "$work/second.log"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
cat "$one/dist/SHA256SUMS"
diff "$one/dist/SHA256SUMS" "$two/dist/SHA256SUMS" ||
  fail "the two releases differ"
(cd "$two/dist" && sha256sum --strict -c SHA256SUMS) ||
  fail "sha256sum -c does not accept SHA256SUMS"
listed=$(cut -d' ' -f3 "$one/dist/SHA256SUMS" | sort | tr '\n' ' ')
present=$(cd "$one/dist" && ls | grep -vx SHA256SUMS | sort | tr '\n' ' ')
[ "$listed" = "$present" ] || fail "SHA256SUMS lists $listed, dist/ holds $present"
for name in jadwal.exe jadwal-*.msi jadwal_*_amd64.deb jadwal-web-*.tar.gz; do
  [ -f "$one/dist/"$name ] || fail "dist/ has no $name"
done

# The PE header's time stamp is the commit's time.
epoch=$(git -C "$one" log -1 --format=%ct)
stamp=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
(pe,) = struct.unpack_from("<I", data, 0x3C)
print(struct.unpack_from("<I", data, pe + 8)[0])' "$one/dist/jadwal.exe")
[ "$stamp" = "$epoch" ] || fail "the PE time stamp is $stamp, not the commit's $epoch"

# No folder of either build in any file, the packed ones opened.
mkdir "$work/opened"
dpkg-deb -x "$one"/dist/jadwal_*.deb "$work/opened/deb"
msiextract -C "$work/opened/msi" "$one"/dist/jadwal-*.msi > /dev/null
mkdir "$work/opened/web"
tar -xzf "$one"/dist/jadwal-web-*.tar.gz -C "$work/opened/web"
for place in "$work/first" "$other"; do
  if grep -r -a -l -F "$place" "$one/dist" "$work/opened"; then
    fail "the files above name the build folder $place"
  fi
done
echo "the two releases are the same"
rm -rf "$one/build"
mv "$one" "$keep"
rm -rf "$work"
