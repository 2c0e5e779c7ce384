#!/usr/bin/env bash
# The player's locale: in each of two (one UTF-8, one Latin-1, as
# tools/setup makes them), a screen's script computes what stock Lua 5.1
# computes in it.
set -euo pipefail
source "$(dirname "$0")/lib/program-folder.sh"
stage_program "$1" "$1/e2e/game.pak"

# Runs the rest with the locale LANG=$1 alone, as a player's desktop sets it.
with_lang() {
    local lang=$1
    shift
    env -u LC_ALL -u LC_CTYPE -u LC_COLLATE -u LC_TIME -u LC_NUMERIC -u LC_MESSAGES -u LANGUAGE LANG="$lang" "$@"
}

passed=0
for locale in de_DE.UTF-8:UTF-8 en_US.ISO-8859-1:ISO-8859-1; do
    name=${locale%%:*}
    [ "$(LC_ALL=$name locale charmap 2>/dev/null)" = "${locale#*:}" ] ||
        fail "the locale $name is not installed (tools/setup makes it)"
    with_lang "$name" lua5.1 "$root/tests/e2e/pack/scripts/locale-probe.lua" > "$work/expected"
    test_pack_config locale > "$work/game/config.conf"
    status=0
    with_lang "$name" timeout 600 "$root/tools/with-display" "$work/game/brindlewick" > "$work/out" 2> "$work/err" ||
        status=$?
    [ "$status" -eq 0 ] || fail "$name: the run exited with $status: $(cat "$work/err")"
    cmp -s "$work/expected" "$work/out" ||
        fail "$name: the script computed $(cat "$work/out"), stock Lua $(cat "$work/expected")"
    passed=$((passed + 1))
done
echo "e2e: $passed passed, 0 failed"
