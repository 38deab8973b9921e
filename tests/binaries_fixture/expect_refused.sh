#!/usr/bin/env bash
# expect_refused.sh <check> <arch> <binary> <complaint>...
# Runs the import check on one binary and passes when the check fails with
# exactly the given complaints (each the text after "<binary>: "), so the
# check is seen to name the binary and the function, and to let the
# binary's other imports (the C runtime's) through.
set -uo pipefail
check=$1 arch=$2 bin=$3; shift 3
out=$("$check" "$arch" "$bin" 2>&1); rc=$?
printf '%s\n' "$out"
[ $rc -ne 0 ] || { echo "FAIL: the check passed a binary it must refuse"; exit 1; }
want=$(for c in "$@"; do printf '%s: %s\n' "$bin" "$c"; done | sort)
have=$(grep -v ': checked the imports of ' <<<"$out" | sort)
if [ "$have" != "$want" ]; then
  printf 'FAIL: expected exactly these complaints:\n%s\n' "$want"
  exit 1
fi
echo "refused as expected"
