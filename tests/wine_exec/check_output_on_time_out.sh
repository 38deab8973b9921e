#!/usr/bin/env bash
# check_output_on_time_out.sh WINE_EXEC PROGRAM
# Ends PROGRAM, run through WINE_EXEC, the two ways a time-out may end a
# test: TERM to the emulator alone (timeout(1)), and SIGKILL to its whole
# process group, as CTest may. Both times the lines the program printed
# before must be in what the emulator printed, and the program must be gone.
set -u
wine_exec=$1
program=$2
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/wine-exec-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to 30 s until FILE holds the program's last line before its wait.
wait_for_lines() {
  for _ in $(seq 300); do
    grep -q "line 3 before the wait" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

check_lines() { # case file
  for i in 1 2 3; do
    grep -q "line $i before the wait" "$2" || fail "$1: line $i is missing"
  done
  if grep -q "after the wait" "$2"; then fail "$1: the program was not ended"; fi
}

# This script and the shells and runners above it, whose command lines may
# name the program too.
ancestors=" "
for (( pid = $$; pid > 1; pid = $(ps -o ppid= -p "$pid" 2>/dev/null || echo 1) )); do ancestors+="$pid "; done

# Processes that run the program.
program_processes() {
  local found=1
  for pid in $(pgrep -f "$(basename "$program")"); do
    case "$ancestors" in *" $pid "*) continue ;; esac
    echo "$pid"
    found=0
  done
  return $found
}

program_gone() { # case
  for _ in $(seq 100); do
    program_processes >/dev/null || return 0
    sleep 0.1
  done
  fail "$1: the program still runs"
  for pid in $(program_processes); do kill -KILL "$pid" 2>/dev/null; done
}

# TERM to the emulator, once the program has printed.
"$wine_exec" "$program" >"$work/term.out" 2>&1 &
emulator=$!
wait_for_lines "$work/term.out" || fail "TERM: the lines never came"
kill -TERM "$emulator"
wait "$emulator"
status=$?
[ "$status" = 143 ] || fail "TERM: exit status $status, not 143"
check_lines TERM "$work/term.out"
program_gone TERM
echo "--- TERM to the emulator:"; cat "$work/term.out"

# SIGKILL to the whole process group: nothing can run after it, so what
# shows is what was shown while the program ran.
setsid "$wine_exec" "$program" >"$work/kill.out" 2>&1 &
leader=$!
wait_for_lines "$work/kill.out" || fail "KILL: the lines never came"
kill -KILL -- "-$leader"
wait "$leader" 2>/dev/null
check_lines KILL "$work/kill.out"
program_gone KILL
echo "--- SIGKILL to the process group:"; cat "$work/kill.out"

[ "$failures" = 0 ] && echo "wine-exec keeps the output of a program ended from outside"
exit "$failures"
