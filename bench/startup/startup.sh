#!/usr/bin/env bash
# Start-up to a mapped main window, timed from outside the programs under Xvfb: the program with
# a full journal (20,480 days) and the bare window of the same widget kinds (bench_bare_window)
# are started in turns, and the median of the turns' ratios is printed beside the target. The
# program with an empty journal runs in the same turns for comparison.
#
# Usage: bench/startup/startup.sh [build folder]      (default: build)
# Settings: TURNS=15, TARGET=1.15. Needs xvfb-run (apt-get install xvfb xauth).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
turns=${TURNS:-15}
target=${TARGET:-1.15}

if [ -z "${RV_STARTUP_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: apt-get install xvfb xauth" >&2; exit 1; }
  RV_STARTUP_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

program=$build/src/rallo-vimsa
bare=$build/bench/startup/bench_bare_window
watch=$build/bench/startup/bench_mapwatch
for binary in "$program" "$bare" "$watch" "$build/bench/startup/bench_full_journal"; do
  [ -x "$binary" ] || { echo "missing $binary: build the project with the benchmarks first" >&2; exit 1; }
done

# The program keeps its data file beside itself: one copy with a full journal, one with none.
# Settings and the single-instance lock go to folders of their own, never the user's.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/full" "$work/empty" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/full/"
cp "$program" "$work/empty/"
"$build/bench/startup/bench_full_journal" "$work/full/datasource.rvk"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

full=()
empty=()
plain=()
ratio_full=()
ratio_empty=()
# One start of each first, untimed, so that every timed start finds its libraries and fonts cached.
"$watch" "$work/full/rallo-vimsa" >/dev/null
"$watch" "$bare" >/dev/null
"$watch" "$work/empty/rallo-vimsa" >/dev/null
for ((turn = 1; turn <= turns; ++turn)); do
  f=$("$watch" "$work/full/rallo-vimsa")
  b=$("$watch" "$bare")
  e=$("$watch" "$work/empty/rallo-vimsa")
  full+=("$f")
  plain+=("$b")
  empty+=("$e")
  ratio_full+=("$(awk -v a="$f" -v b="$b" 'BEGIN { print a / b }')")
  ratio_empty+=("$(awk -v a="$e" -v b="$b" 'BEGIN { print a / b }')")
  printf 'turn %2d: full journal %7.1f ms, bare window %7.1f ms, empty journal %7.1f ms\n' "$turn" "$f" "$b" "$e"
done
printf 'medians of %d turns: full journal %.1f ms, bare window %.1f ms, empty journal %.1f ms\n' "$turns" \
  "$(printf '%s\n' "${full[@]}" | median)" "$(printf '%s\n' "${plain[@]}" | median)" \
  "$(printf '%s\n' "${empty[@]}" | median)"
printf 'start to a mapped window, full journal / bare window: %.2f (target %s); empty journal / bare window: %.2f\n' \
  "$(printf '%s\n' "${ratio_full[@]}" | median)" "$target" "$(printf '%s\n' "${ratio_empty[@]}" | median)"
