#!/usr/bin/env bash
# Times "导入" of N fuel rows (bench_import, one whole process) beside the
# sqlcipher shell inserting the same rows in one transaction, each on a
# copy of the same fresh data file, and prints the medians and the ratio.
#   bench/import.sh [build-folder]      (default: build)
# Builds nothing. ROWS (default 100000), RUNS (default 5), LUMORA_DB_KEY as
# for the other scripts; the key goes to the shell on its standard input.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bin=$build/bin
rows=${ROWS:-100000}
runs=${RUNS:-5}
for tool in mkdatafile bench_import; do
  [[ -x $bin/$tool ]] || { echo "import.sh: $bin/$tool missing; build first" >&2; exit 2; }
done
command -v sqlcipher >/dev/null || { echo "import.sh: sqlcipher shell not found" >&2; exit 2; }
if [[ -n ${LUMORA_DB_KEY:-} ]]; then
  key=$LUMORA_DB_KEY
else
  key=$(sed -n '/Settings::defaultDatabaseKey() {/,/^}/ s/.*QStringLiteral("\([^"]*\)").*/\1/p' \
    "$root/src/logic/settings.cpp" | head -n 1)
fi
q=${key//\'/\'\'}
preamble() { printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" "$q"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lumora-import.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bin/mkdatafile" "$work/fresh.cld" >/dev/null
# 50 vehicles; the rows refer to them.
{
  preamble
  for i in $(seq 1 50); do printf "insert into [车辆档案] ([车牌号码]) values('京A%05d');\n" "$i"; done
} | sqlcipher "$work/fresh.cld" >/dev/null

# The same rows as the register's CSV export and as the shell's statements.
awk -v n="$rows" 'BEGIN {
  printf "\xef\xbb\xbf日期,车牌号码,金额,用油量,备注\r\n" > "'"$work"'/fuel.csv"
  print "BEGIN;" > "'"$work"'/fuel.sql"
  for (i = 0; i < n; i++) {
    d = sprintf("2026-%02d-%02d", 1 + i % 12, 1 + i % 28)
    p = sprintf("京A%05d", 1 + i % 50)
    a = sprintf("%d.%02d", i % 1000, i % 100)
    v = sprintf("%d.5", i % 60)
    r = sprintf("第%d次加油", i)
    printf "%s,%s,%s,%s,%s\r\n", d, p, a, v, r > "'"$work"'/fuel.csv"
    printf "insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量],[备注]) values(\x27%s\x27,\x27%s\x27,%s,%s,\x27%s\x27);\n", d, p, a, v, r > "'"$work"'/fuel.sql"
  }
  print "COMMIT;" > "'"$work"'/fuel.sql"
}'

ms() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
ours=() shell=() preview=()
for r in $(seq 1 "$runs"); do
  cp "$work/fresh.cld" "$work/ours.cld"
  t0=$(ms); "$bin/bench_import" "$work/ours.cld" "$work/fuel.csv" >/dev/null; t1=$(ms)
  ours+=($(((t1 - t0) / 1000000)))
  cp "$work/fresh.cld" "$work/prev.cld"
  t0=$(ms); "$bin/bench_import" "$work/prev.cld" "$work/fuel.csv" --preview >/dev/null; t1=$(ms)
  preview+=($(((t1 - t0) / 1000000)))
  cp "$work/fresh.cld" "$work/shell.cld"
  t0=$(ms); { preamble; cat "$work/fuel.sql"; } | sqlcipher "$work/shell.cld" >/dev/null; t1=$(ms)
  shell+=($(((t1 - t0) / 1000000)))
done
o=$(printf '%s\n' "${ours[@]}" | median)
p=$(printf '%s\n' "${preview[@]}" | median)
s=$(printf '%s\n' "${shell[@]}" | median)
echo "rows: $rows, runs: $runs"
echo "import (ms): $o   with the preview's pass: $p   shell (ms): $s"
awk -v o="$o" -v p="$p" -v s="$s" 'BEGIN { printf "ours/shell: %.2f   with preview: %.2f\n", o / s, p / s }'
