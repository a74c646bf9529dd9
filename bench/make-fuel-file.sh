#!/usr/bin/env bash
# Writes a data file with N fuel rows spread evenly over the 730 days up to
# TO (default 2026-12-31), 500 plates, for the register benchmarks:
#   bench/make-fuel-file.sh BUILD N FILE [TO]
# The file starts as the build's fresh data file; the key goes to the shell
# on its standard input.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 n=$2 file=$3 to=${4:-2026-12-31}
[ -e "$file" ] && { echo "$file exists" >&2; exit 1; }
key=$("$build/bin/mkdatafile" --print-key --ini "$build/bin/lumora.INI")  # as the build keyed it
mkdir -p "$(dirname "$file")"
cp "$build/bin/data/car.cld" "$file"
{
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" "$key"
  printf "begin;\n"
  printf "with recursive i(k) as (select 0 union all select k+1 from i where k+1<%d)\n" "$n"
  printf "insert into [燃料费用] ([日期],[车牌号码],[金额],[用油量],[备注])\n"
  printf "select date('%s', '-' || (729 - k * 730 / %d) || ' days'), '测A' || printf('%%05d', k %% 500),\n" "$to" "$n"
  printf "       round(100 + (k %% 400) * 1.25, 2), round(20 + (k %% 60) * 0.5, 2), '' from i;\n"
  printf "commit;\n"
} | sqlcipher "$file" >/dev/null
