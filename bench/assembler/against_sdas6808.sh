#!/usr/bin/env bash
# quillmor-asm (--listing, --srec) against sdas6808 (-l -o: listing and
# object) on the same program in both syntaxes, 2 KB and 80 KB of source:
# the median wall time of interleaved runs and the host instructions of one
# run under callgrind (exact, untouched by the other work on the machine).
# Several quillmor-asm binaries (e.g. an older build) are run side by side.
#   bench/assembler/against_sdas6808.sh build/write_bench_program \
#       build/quillmor-asm [OTHER-quillmor-asm ...]
# ROUNDS (21 unless set) runs of each, in turn.
set -euo pipefail
writer="$(realpath "$1")"
shift
asms=()
for asm in "$@"; do asms+=("$(realpath "$asm")"); done
rounds="${ROUNDS:-21}"
dir="$(mktemp -d /tmp/quillmor-asm-vs-sdas-XXXXXX)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"

run_ours() { "$1" bench.src --quiet --listing bench.asm --srec bench.s19; }
run_theirs() { sdas6808 -l -o bench.s; }

# Microseconds the command takes.
micros() {
    local start="$EPOCHREALTIME"
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    local end="$EPOCHREALTIME"
    echo $(( (${end/./} - ${start/./}) ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Host instructions of one run under callgrind.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}

for bytes in 2048 80000; do
    "$writer" "$bytes" "$dir"
    declare -A times=()
    for _ in $(seq 1 "$rounds"); do
        times[sdas]+="$(micros run_theirs) "
        for i in "${!asms[@]}"; do times[$i]+="$(micros run_ours "${asms[$i]}") "; done
    done
    sdas_us="$(tr ' ' '\n' <<<"${times[sdas]}" | grep . | median)"
    sdas_ir="$(instructions sdas6808 -l -o bench.s)"
    echo "source $bytes bytes: sdas6808 ${sdas_us} us, ${sdas_ir} instructions"
    for i in "${!asms[@]}"; do
        us="$(tr ' ' '\n' <<<"${times[$i]}" | grep . | median)"
        ir="$(instructions "${asms[$i]}" bench.src --quiet --listing bench.asm --srec bench.s19)"
        awk -v name="${asms[$i]}" -v us="$us" -v ir="$ir" -v sus="$sdas_us" -v sir="$sdas_ir" \
            'BEGIN { printf "  %s: %d us (%.2fx sdas6808), %d instructions (%.2fx)\n", name, us, us / sus, ir, ir / sir }'
    done
    unset times
done
