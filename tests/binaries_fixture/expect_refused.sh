#!/usr/bin/env bash
# expect_refused.sh <expected line> <check command>...
# Passes when the check fails and its only complaint is the expected line,
# so the check is seen to name the binary and the function, and to let the
# fixture's other imports (the C runtime's) through.
set -uo pipefail
want=$1; shift
out=$("$@" 2>&1); rc=$?
printf '%s\n' "$out"
[ $rc -ne 0 ] || { echo "FAIL: the check passed a binary it must refuse"; exit 1; }
complaints=$(grep -v ': checked the imports of ' <<<"$out")
[ "$complaints" = "$want" ] || { echo "FAIL: expected exactly: $want"; exit 1; }
echo "refused as expected"
