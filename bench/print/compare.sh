#!/usr/bin/env bash
# One print benchmark with the code before a change and with this code, in turns in one session,
# so that the load of a shared machine falls on both alike. Prints the median over the turns of
# each one's processor time, the median of the turns' ratios and the target.
#
# Usage: bench/print/compare.sh <bench_print built from the code before> [<bench_print of this code>]
# Settings: BENCH=toPdf/10 (the benchmark), TURNS=7, TARGET=0.40 (after / before).
# Build the code before in a folder of its own, e.g.:
#   git worktree add --detach /tmp/before <commit> && cmake -S /tmp/before -B /tmp/before/build -G Ninja \
#     && cmake --build /tmp/before/build --target bench_print
set -euo pipefail
before=${1:?"usage: $0 <bench_print of the code before> [<bench_print of this code>]"}
after=${2:-$(dirname "$0")/../../build/bench/print/bench_print}
bench=${BENCH:-toPdf/10}
turns=${TURNS:-7}
target=${TARGET:-0.40}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# Processor milliseconds per iteration of the benchmark, from its CSV report: the fastest of three
# repetitions (their median where the benchmark computes no minimum). Processor time and the
# fastest run are the least disturbed by other work on a shared machine.
measure() {
  "$1" --benchmark_filter="^${bench}(/repeats:[0-9]+)?\$" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_out="$out" --benchmark_out_format=csv >/dev/null 2>&1
  awk -F, -v name="$bench" 'index($1, "\"" name) == 1 && $1 ~ /_min"$/ { least = $4 }
    index($1, "\"" name) == 1 && $1 ~ /_median"$/ { middle = $4 }
    END { print (least != "") ? least : middle }' "$out"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

times_before=()
times_after=()
ratios=()
for ((turn = 1; turn <= turns; ++turn)); do
  b=$(measure "$before")
  a=$(measure "$after")
  times_before+=("$b")
  times_after+=("$a")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')")
  printf 'turn %d: before %.1f ms, after %.1f ms\n' "$turn" "$b" "$a"
done
mb=$(printf '%s\n' "${times_before[@]}" | median)
ma=$(printf '%s\n' "${times_after[@]}" | median)
mr=$(printf '%s\n' "${ratios[@]}" | median)
printf '%s: before %.1f ms, after %.1f ms (medians of %d turns); after / before %.2f (target %s)\n' \
  "$bench" "$mb" "$ma" "$turns" "$mr" "$target"
