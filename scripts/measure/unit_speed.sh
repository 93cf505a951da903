#!/usr/bin/env bash
# The instructions the host executes (callgrind's Ir) for one run of the
# unit's CPU over each program of bench/chip/unit_bench.cpp, counted inside
# sim::cpu_run only: a figure that does not move with the machine's load,
# for comparing two builds. Needs valgrind.
#   scripts/measure/unit_speed.sh BUILD_DIR/unit_bench
set -euo pipefail
bench="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for program in tight_loop mixed_program; do
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='sim::cpu_run(*' \
    "$bench" --benchmark_filter="unit_cpu/$program\$" --benchmark_min_time=0.000001 \
    >/dev/null 2>&1
  echo "$program $(sed -n 's/^summary: //p' "$out")"
done
