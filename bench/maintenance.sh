#!/usr/bin/env bash
# Times backup, restore, compaction and cleanup as whole processes
# (bench_maintenance) beside the sqlcipher shell doing the same steps on
# copies of the same data file, and prints medians and ratios ours/shell.
#   bench/maintenance.sh [build-folder]      (default: build)
# Builds nothing. Environment as for run-benchmarks.sh: RUNS (default 5),
# LUMORA_BENCH_DATA (default <build>/bench-data/car.cld, generated with 500
# vehicles and 100,000 rows per table when missing), LUMORA_DB_KEY. The key
# goes to the shell on its standard input, never on a command line.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bin=$build/bin
data=${LUMORA_BENCH_DATA:-$build/bench-data/car.cld}
runs=${RUNS:-5}
for tool in gensample bench_maintenance; do
  [[ -x $bin/$tool ]] || { echo "maintenance.sh: $bin/$tool missing; build first" >&2; exit 2; }
done
command -v sqlcipher >/dev/null || { echo "maintenance.sh: sqlcipher shell not found" >&2; exit 2; }
. "$root/bench/datakey.sh"
key=$(datakey "$build")
if [[ ! -f $data ]]; then
  mkdir -p "$(dirname "$data")"
  "$bin/gensample" --vehicles 500 --rows 100000 --seed 1 ${LUMORA_INI:+--ini "$LUMORA_INI"} "$data"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lumora-maint.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/backup" "$work/shell" "$work/cp"
tables=(保险费用 出车登记 公里数登记 过路费用 回车登记 轮胎费用 年审费用 蓬靠费用 其它费用 燃料费用
  事故记录 违章记录 维修登记 维修费用 维修取车 洗车费用 养路费用)
q=${key//\'/\'\'}

preamble() { printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" "$q"; }
# The shell's export into a new file keyed alike, with its integrity check.
export_sql() {
  printf "ATTACH DATABASE '%s' AS b KEY '%s';\nPRAGMA b.cipher_page_size=4096;\n" "$1" "$q"
  printf "select sqlcipher_export('b');\nPRAGMA b.integrity_check;\nDETACH DATABASE b;\n"
}
now_ms() { awk -v t="$EPOCHREALTIME" 'BEGIN { printf "%.1f", t * 1000 }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# time_ms PREPARE COMMAND: runs PREPARE untimed, then times COMMAND.
time_ms() {
  eval "$1"
  local t0 t1
  t0=$(now_ms)
  eval "$2" >/dev/null
  t1=$(now_ms)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }'
}
declare -a row_names row_ours row_shell row_floor row_check
run_case() {  # name prepare ours prepare_shell shell [floor_prepare floor]
  local o=() s=() f=() c=() out
  for ((i = 0; i < runs; i++)); do
    eval "$2"
    local t0 t1
    t0=$(now_ms)
    out=$(eval "$3")
    t1=$(now_ms)
    o+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')")
    c+=("$(printf '%s\n' "$out" | awk '$1 == "check_ms" { print $2 }')")
    s+=("$(time_ms "$4" "$5")")
    if [[ -n ${6:-} ]]; then f+=("$(time_ms "$6" "$7")"); fi
  done
  row_names+=("$1")
  row_ours+=("$(median "${o[@]}")")
  row_check+=("$(median "${c[@]}")")
  row_shell+=("$(median "${s[@]}")")
  row_floor+=("$( ((${#f[@]})) && median "${f[@]}" || echo -)")
}

live=$work/data/car.cld
# Backup: the live file is not changed; the previous car.clb is replaced.
cp "$data" "$live"
run_case backup : "'$bin/bench_maintenance' backup '$live' '$work/backup'" \
  "rm -f '$work/shell/car.clb'" "{ preamble; export_sql '$work/shell/car.clb'; } | sqlcipher '$live'" \
  "rm -f '$work/cp/car.clb'" "cp '$live' '$work/cp/car.clb'"
# Restore from that backup.
run_case restore : "'$bin/bench_maintenance' restore '$live' '$work/backup/car.clb'" \
  "rm -f '$work/shell/r.cld'" \
  "cp '$work/backup/car.clb' '$work/shell/r.cld' && { preamble; printf 'PRAGMA integrity_check;\n'; } | sqlcipher '$work/shell/r.cld'"
# Compaction after deleting half of every movement table.
half=$work/half.cld
cp "$data" "$half"
{
  preamble
  printf 'BEGIN;\n'
  for t in "${tables[@]}"; do printf 'delete from [%s] where [编号] %% 2 = 0;\n' "$t"; done
  printf 'COMMIT;\n'
} | sqlcipher "$half" >/dev/null
size_half=$(stat -c %s "$half")
run_case compaction "cp '$half' '$live'" "'$bin/bench_maintenance' compact '$live'" \
  "cp '$half' '$work/shell/h.cld'; rm -f '$work/shell/c.cld'" \
  "{ preamble; export_sql '$work/shell/c.cld'; } | sqlcipher '$work/shell/h.cld'"
size_compacted=$(stat -c %s "$live")
# Cleanup of the seventeen tables.
cleanup_sql=$(printf 'BEGIN;\n'; for t in "${tables[@]}"; do printf 'delete from [%s];\n' "$t"; done; printf 'COMMIT;\n')
run_case cleanup "cp '$data' '$live'" "'$bin/bench_maintenance' cleanup '$live'" \
  "cp '$data' '$work/shell/k.cld'" "{ preamble; printf '%s\n' \"\$cleanup_sql\"; } | sqlcipher '$work/shell/k.cld'"

echo "== data maintenance ($(nproc) CPUs, $(date -I)), $(stat -c %s "$data") bytes, medians of $runs runs"
printf '| command | ours (ms) | checks (ms) | shell (ms) | ours/shell | cp (ms) |\n|---|---:|---:|---:|---:|---:|\n'
for i in "${!row_names[@]}"; do
  awk -v n="${row_names[$i]}" -v o="${row_ours[$i]}" -v c="${row_check[$i]}" -v s="${row_shell[$i]}" \
    -v f="${row_floor[$i]}" 'BEGIN { printf "| %s | %.0f | %.0f | %.0f | %.2f | %s |\n", n, o, c, s, o / s, f }'
done
echo "compaction: $size_half bytes before, $size_compacted after"
