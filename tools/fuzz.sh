#!/bin/sh
# Builds the libFuzzer targets (fuzz/, the fuzz preset: clang with ASan and UBSan) and runs each
# for SECONDS (default 60), as many at once as there are cores, from a seed corpus made of the
# shipped assets and fuzz/seeds/. Prints the executions and findings of each target; exits 1
# when any target found a fault (crash, sanitizer report, leak, timeout, out of memory).
#
#   tools/fuzz.sh [SECONDS]
#
# Under build/fuzz/: work/corpus/TARGET (the inputs found so far, kept between runs),
# work/findings/TARGET (the inputs that fail; replay one with build/fuzz/fuzz/TARGET_fuzzer FILE)
# and work/logs/TARGET.log.
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets="scene tap_script rich_text encrypted_prefs level_record"
work=build/fuzz/work
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
python3 tools/fuzz_seeds.py "$work" >/dev/null

rm -rf "$work/findings" "$work/logs"
mkdir -p "$work/logs"
for t in $targets; do mkdir -p "$work/corpus/$t" "$work/findings/$t"; done

echo "fuzz: $targets for $seconds s each, $jobs at a time"
# One target: the corpus folder first (new inputs go there), the seeds second (read only).
# -timeout: an input that takes this long counts as a hang.
printf '%s\n' $targets | xargs -P "$jobs" -I{} sh -c '
  t={}; w='"$work"'
  dict=""; [ "$t" = scene ] && dict="-dict=$w/scene.dict"
  build/fuzz/fuzz/${t}_fuzzer -max_total_time='"$seconds"' -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$w/findings/$t/" $dict "$w/corpus/$t" "$w/seeds/$t" >"$w/logs/$t.log" 2>&1 || true
' || true

failed=0
printf '%-16s %12s %8s  %s\n' target execs corpus findings
for t in $targets; do
  log="$work/logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  corpus=$(find "$work/corpus/$t" -type f | wc -l)
  findings=$(find "$work/findings/$t" -type f | wc -l)
  if [ -z "$execs" ] && [ "$findings" -eq 0 ]; then
    findings="did not finish (see $log)"
    failed=1
  elif [ "$findings" -ne 0 ]; then
    failed=1
  fi
  printf '%-16s %12s %8s  %s\n' "$t" "${execs:-?}" "$corpus" "$findings"
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: faults found; each input is under $work/findings/TARGET, its report in $work/logs/TARGET.log" >&2
  find "$work/findings" -type f | sed 's|^|  |' >&2
  exit 1
fi
echo "fuzz: no findings"
