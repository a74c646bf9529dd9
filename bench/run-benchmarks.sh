#!/usr/bin/env bash
# Runs the engine benchmarks and times the same selects in the sqlcipher
# shell on the same data file, printing medians and the ratio ours/shell.
#   bench/run-benchmarks.sh [build-folder]      (default: build)
# Builds nothing. Environment:
#   RUNS               timed runs per case (default 9)
#   LUMORA_BENCH_DATA  data file (default <build>/bench-data/car.cld); generated
#                      with gensample when missing
#   LUMORA_DB_KEY      key of a data file made with another key; by default the
#                      key the program uses (bench/datakey.sh). Never printed.
#   LUMORA_INI         a settings file whose key the generated file gets and the
#                      shell uses
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
[[ -d $build ]] || { echo "run-benchmarks: no build folder $build" >&2; exit 2; }
build=$(cd "$build" && pwd)
bin=$build/bin
data=${LUMORA_BENCH_DATA:-$build/bench-data/car.cld}
runs=${RUNS:-9}

for tool in gensample bench_engine bench_register; do
  [[ -x $bin/$tool ]] || { echo "run-benchmarks: $bin/$tool missing; build first" >&2; exit 2; }
done
command -v sqlcipher >/dev/null || { echo "run-benchmarks: sqlcipher shell not found" >&2; exit 2; }

. "$root/bench/datakey.sh"
key=$(datakey "$build")
[[ -n $key ]] || { echo "run-benchmarks: cannot find the default key" >&2; exit 2; }

if [[ ! -f $data ]]; then
  mkdir -p "$(dirname "$data")"
  "$bin/gensample" --vehicles 500 --rows 100000 --seed 1 ${LUMORA_INI:+--ini "$LUMORA_INI"} "$data"
fi

vehicle_sql='select * from [车辆档案] order by [车牌号码];'
fuel_sql='select * from [燃料费用] order by [日期];'

# The shell reads the key from its standard input (printf is a builtin, so
# the key appears on no command line).
preamble() {
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" \
    "${key//\'/\'\'}"
  printf '.output /dev/null\n'
}

now_ms() { awk -v t="$EPOCHREALTIME" 'BEGIN { printf "%.3f", t * 1000 }'; }

median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

# Whole shell process: open, key, select the vehicle archive.
shell_first_query() {
  local t0 t1
  t0=$(now_ms)
  { preamble; printf '%s\n' "$vehicle_sql"; } | sqlcipher "$data" >/dev/null
  t1=$(now_ms)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}

# The select alone, after the key has been derived, by the shell's own timer.
shell_fuel_select() {
  { preamble; printf 'select count(*) from sqlite_master;\n.timer on\n%s\n' "$fuel_sql"; } |
    sqlcipher "$data" | awk '/^Run Time:/ { printf "%.3f", $4 * 1000 }'
}

echo "== bench_engine ($(nproc) CPUs, $(date -I))"
ours=$("$bin/bench_engine" --runs "$runs" "$data")
printf '%s\n' "$ours"
field() { printf '%s\n' "$ours" | awk -v k="$1:" '$1 == k { print $3 }'; }
ours_first=$(field connect_first_query)
ours_fuel=$(field open_filter_fuel)
ours_open=$(field open_fuel)
echo "== bench_register"
reg=$("$bin/bench_register" --runs "$runs" "$data")
printf '%s\n' "$reg"
rfield() { printf '%s\n' "$reg" | awk -v k="$1:" '$1 == k { print $3 }'; }
ours_reg=$(rfield open_register_fuel)
ours_query=$(rfield query_register_fuel)

echo "== sqlcipher shell, $runs runs each (one warm-up)"
shell_first_query >/dev/null
shell_fuel_select >/dev/null
first=() fuel=()
for ((i = 0; i < runs; i++)); do
  first+=("$(shell_first_query)")
  fuel+=("$(shell_fuel_select)")
done
shell_first=$(median "${first[@]}")
shell_fuel=$(median "${fuel[@]}")

echo "== medians in ms"
awk -v of="$ours_first" -v sf="$shell_first" -v ou="$ours_fuel" -v oo="$ours_open" -v su="$shell_fuel" \
  -v orr="$ours_reg" -v oq="$ours_query" '
  function row(name, o, s) {
    r = o / s
    printf "%-38s %10.2f %10.2f %8.2f  %s\n", name, o, s, r, (r <= 3 ? "within 3x" : "over 3x")
  }
  BEGIN {
    printf "%-38s %10s %10s %8s\n", "case", "ours", "shell", "ratio"
    row("connect + vehicle archive", of, sf)
    row("fuel 100k rows: open + month filter", ou, su)
    row("fuel 100k rows: open alone", oo, su)
    row("register over 100k rows: open", orr, su)
    row("register over 100k rows: query", oq, su)
  }'
