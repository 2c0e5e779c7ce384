#!/usr/bin/env bash
# The player's locale and editor: in each of two locales (one UTF-8, one
# Latin-1, as tools/setup makes them), a screen's script computes what stock
# Lua 5.1 computes in it, and a configuration that an editor saved in another
# encoding (Latin-1 declared, UTF-16 with a byte-order mark and Windows line
# ends, made by iconv) keeps its text and is saved back as UTF-8.
set -euo pipefail
source "$(dirname "$0")/lib/program-folder.sh"
stage_program "$1" "$1/e2e/game.pak"

# Runs the rest with the locale LANG=$1 alone, as a player's desktop sets it.
with_lang() {
    local lang=$1
    shift
    env -u LC_ALL -u LC_CTYPE -u LC_COLLATE -u LC_TIME -u LC_NUMERIC -u LC_MESSAGES -u LANGUAGE LANG="$lang" "$@"
}

test_pack_config locale | sed 's|data="E2E"|data="Café Über"|' > "$work/config.utf8"
latin1() { sed 's|encoding="UTF-8"|encoding="ISO-8859-1"|' "$work/config.utf8" | iconv -f UTF-8 -t ISO-8859-1; }
notepad() { sed 's|$|\r|' "$work/config.utf8" | iconv -f UTF-8 -t UTF-16; }

passed=0
for run in de_DE.UTF-8:UTF-8:latin1 en_US.ISO-8859-1:ISO-8859-1:notepad; do
    IFS=: read -r name charmap editor <<< "$run"
    [ "$(LC_ALL=$name locale charmap 2>/dev/null)" = "$charmap" ] ||
        fail "the locale $name is not installed (tools/setup makes it)"
    with_lang "$name" lua5.1 "$root/tests/e2e/pack/scripts/locale-probe.lua" > "$work/expected"
    "$editor" > "$work/game/config.conf"
    status=0
    with_lang "$name" timeout 600 "$root/tools/with-display" "$work/game/brindlewick" > "$work/out" 2> "$work/err" ||
        status=$?
    [ "$status" -eq 0 ] || fail "$name: the run exited with $status: $(cat "$work/err")"
    cmp -s "$work/expected" "$work/out" ||
        fail "$name: the script computed $(cat "$work/out"), stock Lua $(cat "$work/expected")"
    cmp -s "$work/config.utf8" "$work/game/config.conf" ||
        fail "$name: the $editor configuration came back otherwise: $(diff "$work/config.utf8" "$work/game/config.conf")"
    [ ! -e "$work/game/config.conf.unreadable" ] || fail "$name: the $editor configuration was set aside: $(cat "$work/err")"
    passed=$((passed + 1))
done
echo "e2e: $passed passed, 0 failed"
