#!/usr/bin/env bash
# Two computers, each running the program on its own copy of one journal, their folders kept in
# step by copying the file as a sync engine does; days are typed on both sides, saved or not,
# and every day typed on either side ends up in the journal. Run under X (xvfb-run), driven by
# the keyboard through xdotool.
#
# Usage: twoprograms.sh PROGRAM SOURCE_DIR WORK_DIR
set -euo pipefail
program=$1
source_dir=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    import -window root "$work/failed.png" 2>/dev/null || true
    for c in a b; do
        echo "--- $c:" >&2
        cat "$work/$c/program/datasource.rvk" >&2 || true
    done
    exit 1
}

journal() { echo "$work/$1/program/datasource.rvk"; }

# Waits until the command succeeds, at most 20 s.
wait_until() {
    local what=$1
    shift
    succeeds_within 200 "$@" || fail "$what"
}

# True once the command succeeds within the given tenths of a second.
succeeds_within() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

has_days() {
    local file=$1
    shift
    for day in "$@"; do
        grep -q "^2026-12-$day " "$file" || return 1
    done
}

declare -A pid_of window_of
start() {
    local c=$1
    XDG_DATA_HOME="$work/$c/data" XDG_CONFIG_HOME="$work/$c/config" XDG_RUNTIME_DIR="$work/$c/runtime" \
        QT_QPA_PLATFORM=xcb "$work/$c/program/rallo-vimsa" &
    pid_of[$c]=$!
    pids+=("$!")
    wait_until "window of $c" window_shown "$c"
}

window_shown() {
    window_of[$1]=$(xdotool search --all --onlyvisible --pid "${pid_of[$1]}" --name . 2>/dev/null | head -1)
    [ -n "${window_of[$1]}" ]
}

dialog_gone() { ! xdotool search --all --onlyvisible --pid "${pid_of[$1]}" --name . 2>/dev/null | grep -qx "$2"; }

visible_windows() { xdotool search --all --onlyvisible --pid "${pid_of[$1]}" --name . 2>/dev/null | wc -l; }

more_than_one_window() { test "$(visible_windows "$1")" -gt 1; }

focus() {
    xdotool windowfocus --sync "${window_of[$1]}"
    sleep 0.2
}

# Adds a day of December 2026 (the month the window lists) through the day dialog.
add_day() {
    local c=$1 day=$2 km=$3 route=$4
    # On a loaded machine a key sent just after the focus can reach the window before it takes
    # keys; the key is sent again while no dialog has come.
    local tries=0
    until
        focus "$c"
        xdotool key Insert
        succeeds_within 50 more_than_one_window "$c"
    do
        tries=$((tries + 1))
        [ "$tries" -lt 4 ] || fail "day dialog of $c"
    done
    # Without a window manager the dialog of a program that is not active gets no focus.
    local dialog
    dialog=$(xdotool search --all --onlyvisible --pid "${pid_of[$c]}" --name . | grep -vx "${window_of[$c]}" | head -1)
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool type --delay 60 "$day"
    xdotool key Tab
    xdotool type --delay 30 "$km"
    xdotool key Tab
    xdotool type --delay 30 "$route"
    xdotool key alt+o
    wait_until "day dialog of $c closed" dialog_gone "$c" "$dialog"
}

file_state() { stat -c '%y %s %i' "$1" 2>/dev/null || true; }

# Saves, sending the key again while the file has not been written (see add_day).
save() {
    local before tries=0
    before=$(file_state "$(journal "$1")")
    until
        focus "$1"
        xdotool key ctrl+s
        succeeds_within 50 test "$(file_state "$(journal "$1")")" != "$before"
    do
        tries=$((tries + 1))
        [ "$tries" -lt 4 ] || fail "$1 did not save"
    done
}

# As a sync engine brings a file in: written beside, then put in the other's place.
bring_in() {
    local from=$1 to=$2
    cp "$from" "$work/incoming"
    mv -f "$work/incoming" "$to"
}

for c in a b; do
    mkdir -p "$work/$c/program" "$work/$c/data" "$work/$c/config/Vimsa" "$work/$c/runtime"
    chmod 700 "$work/$c/runtime"
    cp "$program" "$work/$c/program/rallo-vimsa"
    printf "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n2026-12-01     10 Start\r\n" \
        >"$(journal "$c")"
done
# Computer a keeps a change history; b's copy carries it along.
printf '[Settings]\r\nKeepHistory=True\r\n' >"$work/a/config/Vimsa/Rallo.ini"

start a
start b
xdotool windowmove "${window_of[b]}" 640 0

# a saves a day; b, with a day unsaved, gets a's save and merges it; b's save holds both.
add_day a 17 12 Office
save a
wait_until "a saved the 17th" has_days "$(journal a)" 17
add_day b 18 20 Depot
bring_in "$(journal a)" "$(journal b)"
sleep 1
save b
wait_until "b saved the 17th and the 18th" has_days "$(journal b)" 01 17 18
ls "$work/b/data/Vimsa/Rallo/backups/"datasource-*.rvk >/dev/null || fail "b kept no backup"

# The other way round: a has a day unsaved when b's save comes in.
add_day a 19 5 Shop
bring_in "$(journal b)" "$(journal a)"
sleep 1
save a
wait_until "a saved every day so far" has_days "$(journal a)" 01 17 18 19

# Both save before the sync engine sees either: it keeps a's file and b's as a conflict copy.
bring_in "$(journal a)" "$(journal b)"
sleep 1
add_day b 20 30 Airport
save b
wait_until "b saved the 20th" has_days "$(journal b)" 20
add_day a 21 8 Client
save a
wait_until "a saved the 21st" has_days "$(journal a)" 21
copy_name="datasource.sync-conflict-20261218-101010-BBBBBBB.rvk"
cp "$(journal b)" "$work/a/program/$copy_name"
wait_until "the conflict copy moved into a's backups" test -f "$work/a/data/Vimsa/Rallo/backups/$copy_name"
[ ! -e "$work/a/program/$copy_name" ] || fail "the conflict copy is still beside the journal"
save a
wait_until "a saved the conflict copy's day" has_days "$(journal a)" 01 17 18 19 20 21

# A journal written by the previous version (day lines only, no history) merged with one written
# now, which has a day unsaved.
add_day a 23 14 Bank
previous="$work/previous.rvk"
{
    printf "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n"
    grep -a '^[0-9]' "$(journal a)" | tr -d '\r' | sed 's/$/\r/'
    printf '2026-12-22     11 Post\r\n'
} >"$previous"
bring_in "$previous" "$(journal a)"
sleep 1
save a
wait_until "a saved the previous version's day and its own" has_days "$(journal a)" 01 17 18 19 20 21 22 23
python3 "$source_dir/scripts/verify-history" "$(journal a)" || fail "the history does not verify"

# b, with nothing unsaved, loads what a saved.
bring_in "$(journal a)" "$(journal b)"
sleep 1
add_day b 24 3 Home
save b
wait_until "b saved every day" has_days "$(journal b)" 01 17 18 19 20 21 22 23 24
cleanup
trap - EXIT
# The two copies of the program are large; nothing of them is needed once the test passed.
rm -rf "$work"
echo "PASS: every day typed on either computer is in the journal"
