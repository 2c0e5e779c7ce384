#!/usr/bin/env bash
# tools/rerun-if-leak-check-crashes: a second run only when the leak checker
# itself crashed after a clean run; every other failure stands at once, and
# output, input and status pass through.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rerun=$root/tools/rerun-if-leak-check-crashes
fail() { echo "rerun_if_leak_check_crashes: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch/tmp
mkdir "$TMPDIR"

# A fake test run: counts its runs, prints its first run's lines (the
# checker's crash, a leak, a failed test...) and fails that run; later runs
# pass.
export COUNT=$scratch/count
fake() {
    printf '%s\n' \
        "count=\$(( \$(cat \"\$COUNT\" 2>/dev/null || echo 0) + 1 )); echo \$count >\"\$COUNT\"" \
        "echo '[  PASSED  ] 1 test.'" \
        "[ \$count -gt 1 ] && exit 0" \
        "printf '%s\n' $(printf '%q ' "$@") >&2" \
        "exit 1"
}
crash=('Tracer caught signal 11: addr=0xe88 pc=0x7f7e9d0e80f0 sp=0x7f7e8b5ffd10'
    '==7306==LeakSanitizer has encountered a fatal error.')

# name | expected status | expected runs | lines of the first run's standard error
check() {
    local name=$1 want=$2 runs=$3 status=0
    shift 3
    rm -f "$COUNT"
    "$rerun" bash -c "$(fake "$@")" >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq "$want" ] || fail "$name: status $status, not $want"
    [ "$(cat "$COUNT")" -eq "$runs" ] || fail "$name: $(cat "$COUNT") runs, not $runs"
    [ "$(grep -c PASSED "$scratch/out")" -eq "$runs" ] || fail "$name: standard output of each run not passed on"
}
check "the checker's crash" 0 2 "${crash[@]}"
check "a leak" 1 1 '==1==ERROR: LeakSanitizer: detected memory leaks' "${crash[@]}"
check "a failed test" 1 1 '[  FAILED  ] 1 test' "${crash[@]}"
check "undefined behaviour" 1 1 'x.cpp:3:5: runtime error: signed integer overflow' "${crash[@]}"
check "a crash of the test" 1 1 '==1==ERROR: AddressSanitizer: SEGV on unknown address'
check "another failure" 1 1 'something else went wrong'

# Input and a status pass through, and nothing is left behind.
[ "$(echo hello | "$rerun" cat)" = hello ] || fail "standard input did not reach the command"
status=0
"$rerun" bash -c 'exit 7' || status=$?
[ "$status" -eq 7 ] || fail "a command's status 7 came back as $status"
[ -z "$(ls -A "$TMPDIR")" ] || fail "left in TMPDIR: $(ls -A "$TMPDIR")"
echo "rerun_if_leak_check_crashes: 1 passed, 0 failed"
