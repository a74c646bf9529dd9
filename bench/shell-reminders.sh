#!/usr/bin/env bash
# The shell's counterpart of bench_reminders, one whole sqlcipher process:
#   bench/shell-reminders.sh FILE TODAY N [--vehicle PLATE]
# keys the file (the key goes to the shell's standard input, never on a
# command line) and in one transaction empties the list and inserts the
# warnings dated TODAY..TODAY+N (of PLATE alone with --vehicle).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/datakey.sh"
key=$(datakey)
file=$1 today=$2 n=$3
# GNU date reaches year 9999 at most; a larger advance ends there.
end=$(date -d "$today + $n days" +%F 2>/dev/null || echo 9999-12-31)
list='每日提醒' where=''
if [[ ${4:-} == --vehicle ]]; then
  list='车辆今日提醒' where="[车牌号码]='${5//\'/\'\'}' and "
fi
cols='[车牌号码],[驾驶员],[联系电话],[提醒时间],[预警类型]'
{
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" \
    "${key//\'/\'\'}"
  printf 'begin;\ndelete from [%s];\n' "$list"
  printf "insert into [%s] (%s) select %s from [车辆预警] where %s[提醒时间]>='%s' and [提醒时间]<='%s';\n" \
    "$list" "$cols" "$cols" "$where" "$today" "$end"
  printf 'commit;\n'
} | sqlcipher "$file" >/dev/null
