#!/usr/bin/env bash
# Times the printed dispatch and fuel lists from the end of their
# register's query to the preview's first page (bench_printed_list) beside
# the same page drawn by a bare loop from the same rows (--bare), as pairs
# of whole processes in turn, and prints the medians, the ratios and each
# process's peak memory; a second, shorter range shows whether memory grows
# with the rows.
#   bench/printed-lists.sh [build-folder] [FILE]     (default: build)
# Builds nothing. RUNS (default 7) pairs per case; TODAY (default
# 2026-12-15) and FROM (default 2025-12-15, the shorter range) as for
# gensample --today. FILE defaults to <build>/bench-data/car.cld, written
# with gensample --vehicles 500 --rows 100000 --seed 1 --today $TODAY when
# missing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bin=$build/bin
data=${2:-$build/bench-data/car.cld}
runs=${RUNS:-7}
today=${TODAY:-2026-12-15}
half=${FROM:-2025-12-15}
[[ -x $bin/bench_printed_list ]] || { echo "printed-lists.sh: build first" >&2; exit 2; }
if [[ ! -f $data ]]; then
  mkdir -p "$(dirname "$data")"
  "$bin/gensample" --vehicles 500 --rows 100000 --seed 1 --today "$today" "$data"
fi

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
field() { awk -v k="$1" '$1 == k { print $2 }'; }

echo "== printed lists, $(nproc) CPUs, $(date -I), medians of $runs pairs"
echo "| list | from | rows | pages | ours (ms) | bare (ms) | ours/bare | ours peak (MiB) | bare peak (MiB) | ours/bare |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
for list in dispatch fuel; do
  for from in 2000-01-01 "$half"; do
    o=() b=() ratios=() po=() pb=() rows=0 pages=0
    for ((i = 0; i < runs; i++)); do
      ours=$("$bin/bench_printed_list" "$data" "$today" "$list" --from "$from" 2>/dev/null)
      bare=$("$bin/bench_printed_list" "$data" "$today" "$list" --from "$from" --bare 2>/dev/null)
      o+=("$(field first_page_ms <<<"$ours")")
      b+=("$(field first_page_ms <<<"$bare")")
      ratios+=("$(awk -v a="${o[-1]}" -v c="${b[-1]}" 'BEGIN { printf "%.3f", a / c }')")
      po+=("$(field peak_kib <<<"$ours")")
      pb+=("$(field peak_kib <<<"$bare")")
      rows=$(field rows <<<"$ours")
      pages=$(field pages <<<"$ours")
    done
    awk -v l="$list" -v f="$from" -v r="$rows" -v p="$pages" -v o="$(median "${o[@]}")" \
      -v b="$(median "${b[@]}")" -v q="$(median "${ratios[@]}")" -v mo="$(median "${po[@]}")" \
      -v mb="$(median "${pb[@]}")" 'BEGIN { printf "| %s | %s | %d | %d | %.1f | %.1f | %.2f | %.1f | %.1f | %.2f |\n",
        l, f, r, p, o, b, q, mo / 1024, mb / 1024, mo / mb }'
  done
done
