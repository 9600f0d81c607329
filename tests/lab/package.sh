#!/usr/bin/env bash
# The package installed and removed on this machine: the lab's writer gets its group and the
# set-group-ID mode through dpkg-statoverride, `ulmarika-lab status` runs as installed, and
# purging takes the override and the group away again.
#
#   package.sh DEB
#
# Needs root; exits 77 (skipped) where the package is already installed here, since the test
# must not take away a machine's own installation.
set -euo pipefail

deb=$(realpath "${1:?usage: package.sh DEB}")
writer=/usr/lib/ulmarika/ulmarika-writer

fail() {
    echo "FAIL (package): $*" >&2
    exit 1
}

[ "$(id -u)" = 0 ] || { echo "skipped: needs root" >&2; exit 77; }
if dpkg-query -W -f '${Status}' ulmarika 2>/dev/null | grep -q 'install ok installed'; then
    echo "skipped: ulmarika is installed on this machine" >&2
    exit 77
fi
purge() { timeout 120 dpkg --purge ulmarika >/dev/null 2>&1 || true; }
trap purge EXIT

# apt brings in what the package depends on, as for a user.
timeout 600 apt-get install -y --no-install-recommends "$deb" >/dev/null ||
    fail "apt-get install $deb failed"
got=$(stat -c '%U %G %a' "$writer")
echo "installed writer: $got"
[ "$got" = "root ulmarika 2755" ] || fail "the writer is $got, not root ulmarika 2755"
override=$(dpkg-statoverride --list "$writer") || fail "no statoverride for $writer"
[ "$override" = "root ulmarika 2755 $writer" ] || fail "statoverride: $override"
getent group ulmarika >/dev/null || fail "no group ulmarika"
# No lab set up: status says so, and the writer tells the quiz to write its own log.
status=$(ulmarika-lab status) || fail "ulmarika-lab status failed: $status"
grep -q "no lab is set up" <<<"$status" || fail "status: $status"
[ "$("$writer" head Ivanov Ivan)" = nolab ] || fail "the installed writer found a lab"

timeout 120 dpkg --purge ulmarika >/dev/null || fail "dpkg --purge failed"
[ ! -e "$writer" ] || fail "the writer is still there after the purge"
! dpkg-statoverride --list "$writer" >/dev/null || fail "the statoverride is still there"
! getent group ulmarika >/dev/null || fail "the group ulmarika is still there"
echo "ok: package installed with its writer root:ulmarika 2755 and purged cleanly"
