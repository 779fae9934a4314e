#!/bin/sh
# The figures of this round's speed aims, each with its command and the machine's load before it,
# from a release build (cmake --preset release && cmake --build build/release -j4). Each command
# runs pinned, with medians of five repetitions; a reference build for the go-to-time figure may
# be named in REF_BUILD (a release build of the older tree).
#
#   bench/speed_figures.sh [build/release]
set -eu
build=${1:-build/release}
cores=${CORES:-0,1}
core=${CORE:-0}

run() {
    echo "== $*"
    uptime
    "$@" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
        grep -E '_median' || true
}

# Cancel within 100 ms by every method at every stage.
run taskset -c "$cores" "$build/bench/bench_render_cancel"
# Go-to-time at 10,000 characters, at most 7.8 ms; the older build beside it when given.
run taskset -c "$core" "$build/bench/bench_go_to_time" --benchmark_filter=TitleN
if [ -n "${REF_BUILD:-}" ]; then
    run taskset -c "$core" "$REF_BUILD/bench/bench_go_to_time" --benchmark_filter=TitleN
fi
# The multipass renderer's frame (method 2), at or under 7.1 CPU-s.
echo "== CPU-s of bench_title_render method 2"
uptime
/usr/bin/time -f "user %U s, system %S s, wall %e s" taskset -c "$cores" \
    "$build/bench/bench_title_render" --benchmark_filter='method:2'
# The glass-mirror slider step, under 16 ms of our own time.
run taskset -c "$core" "$build/bench/bench_material_editor" --benchmark_filter='Traced|GlassMirror'
