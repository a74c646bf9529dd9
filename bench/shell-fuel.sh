#!/usr/bin/env bash
# The shell's counterpart of bench_fuel, one whole sqlcipher process:
#   bench/shell-fuel.sh FILE FROM TO [--save]
# keys the file (the key goes to the shell's standard input, never on a
# command line), reads the fuel rows FROM..TO through the date index in the
# register's order; --save first inserts one row, then runs the same select.
# TABLE=维修费用 (or another cost table) reads that table instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/datakey.sh"
key=$(datakey)
file=$1 from=$2 to=$3
table=${TABLE:-燃料费用}
select="select * from [$table] where [日期]>='$from' and [日期]<=date('$to') order by [日期];"
{
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" \
    "${key//\'/\'\'}"
  if [[ ${4:-} == --save ]]; then
    printf "insert into [燃料费用] ([日期],[车牌号码],[金额]) values('%s','测A00000',1.0);\n" "$from"
  fi
  printf '%s\n' "$select"
} | sqlcipher "$file" >/dev/null
