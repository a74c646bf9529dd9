#!/usr/bin/env bash
# Writes a data file of schema version VERSION with N dispatches spread
# evenly over the 730 days up to TO (default 2026-12-31), 500 plates, for
# the dispatch register's benchmarks:
#   bench/make-dispatch-file.sh BUILD VERSION N FILE [TO]
# The file is written by the build's mkdatafile; the key goes to the shell
# on its standard input.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 version=$2 n=$3 file=$4 to=${5:-2026-12-31}
[ -e "$file" ] && { echo "$file exists" >&2; exit 1; }
key=$("$build/bin/mkdatafile" --print-key)  # the key it writes the file with
mkdir -p "$(dirname "$file")"
"$build/bin/mkdatafile" --version "$version" "$file" >/dev/null
{
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" "$key"
  printf "begin;\n"
  printf "with recursive i(k) as (select 0 union all select k+1 from i where k+1<%d)\n" "$n"
  printf "insert into [出车登记] ([车牌号码],[派车单号],[用车部门],[出车时间],[用车人],[随行人员],\n"
  printf "  [驾驶员],[目的地],[出车原因],[出车里程],[预计回车],[出车备注])\n"
  printf "select '测A' || printf('%%05d', k %% 500), 'PC' || printf('%%08d', k), '运输部',\n"
  printf "       datetime('%s', '-' || (729 - k * 730 / %d) || ' days', '+' || (k %% 600) || ' minutes'),\n" "$to" "$n"
  printf "       '张' || (k %% 50), '', '李' || (k %% 80), '目的地' || (k %% 30), '公务', k %% 100000,\n"
  printf "       datetime('%s', '-' || (728 - k * 730 / %d) || ' days'), '' from i;\n" "$to" "$n"
  printf "commit;\n"
} | sqlcipher "$file" >/dev/null
