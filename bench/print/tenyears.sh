#!/usr/bin/env bash
# The ten-year print to PDF as a whole process, timed from outside: this build's program with
# --export-pdf on the last ten years of a full journal (20,480 days, plain), in turns with the
# code before the first speed work (commit 0c5e775) doing the same job (tenyears_before.cpp, built
# in a copy of that code). Prints the median of the turns' ratios of this build's time to the
# code before's, and the target.
#
# Usage: bench/print/tenyears.sh [build folder]   (default build; it needs the benchmarks built)
# Settings: TURNS=15, BEFORE=<commit> (default 0c5e775), TARGET=0.45. The code before is built
# once in <build folder>/bench/print/before-<commit>.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
turns=${TURNS:-15}
before=${BEFORE:-0c5e775}
target=${TARGET:-0.45}
program=$build/src/rallo-vimsa
writer=$build/bench/startup/bench_full_journal
for binary in "$program" "$writer"; do
  [ -x "$binary" ] || { echo "missing $binary: build the project with the benchmarks first" >&2; exit 1; }
done

# The code before, taken from git without touching any work tree, with the driver added.
old=$build/bench/print/before-$before
driver=$old/build/bench/print/tenyears_before
if [ ! -x "$driver" ]; then
  rm -rf "$old"
  mkdir -p "$old/source"
  git -C "$(git -C "$here" rev-parse --show-toplevel)" archive "$before" | tar -x -C "$old/source"
  cp "$here/tenyears_before.cpp" "$old/source/bench/print/"
  printf '\nadd_executable(tenyears_before tenyears_before.cpp)\ntarget_link_libraries(tenyears_before PRIVATE rallo_core)\n' \
    >>"$old/source/bench/print/CMakeLists.txt"
  cmake -S "$old/source" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$old/build" -j4 --target tenyears_before >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime" "$work/data"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
export QT_QPA_PLATFORM=offscreen
journal=$work/datasource.rvk
"$writer" "$journal" plain
from=2015-01-01
to=2024-12-31

# Milliseconds from start to end of one process.
timed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) / 1e6 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One of each first, untimed, so that both find their libraries and fonts cached.
"$driver" "$journal" "$from" "$to" "$work/before.pdf" >/dev/null 2>&1
"$program" --export-pdf "$from" "$to" "$work/now.pdf" --journal "$journal" >/dev/null 2>&1
befores=() nows=() ratios=()
for ((turn = 1; turn <= turns; ++turn)); do
  b=$(timed "$driver" "$journal" "$from" "$to" "$work/before.pdf")
  n=$(timed "$program" --export-pdf "$from" "$to" "$work/now.pdf" --journal "$journal")
  befores+=("$b")
  nows+=("$n")
  ratios+=("$(awk -v a="$n" -v b="$b" 'BEGIN { print a / b }')")
  printf 'turn %2d: before %7.1f ms, now %7.1f ms\n' "$turn" "$b" "$n"
done
mb=$(printf '%s\n' "${befores[@]}" | median)
mn=$(printf '%s\n' "${nows[@]}" | median)
mr=$(printf '%s\n' "${ratios[@]}" | median)
printf '\nten years to PDF, whole process (medians of %d turns): before %.1f ms, now %.1f ms; now / before %.2f (target %s) %s\n' \
  "$turns" "$mb" "$mn" "$mr" "$target" "$(awk -v r="$mr" -v t="$target" 'BEGIN { print (r <= t) ? "ok" : "over" }')"
