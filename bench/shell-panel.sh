#!/usr/bin/env bash
# The shell's counterpart of bench_panel, one whole sqlcipher process:
#   bench/shell-panel.sh FILE TODAY FROM PLATE [N]
# keys the file (the key goes to the shell's standard input), reads the
# vehicle, its dispatch, fuel and repair rows of FROM..TODAY through the
# plate-and-date indexes, and in one transaction replaces 车辆今日提醒 by
# its warnings dated TODAY..TODAY+N (default 3).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/datakey.sh"
key=$(datakey)
file=$1 today=$2 from=$3 plate=${4//\'/\'\'} n=${5:-3}
{
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" \
    "${key//\'/\'\'}"
  printf "select * from [车辆档案] where [车牌号码]='%s';\n" "$plate"
  printf "select * from [出车登记] where [车牌号码]='%s' and [出车时间]>='%s 00:00:00' and [出车时间]<='%s 23:59:59' order by [出车时间];\n" "$plate" "$from" "$today"
  printf "select * from [燃料费用] where [车牌号码]='%s' and [日期]>='%s' and [日期]<=date('%s') order by [日期];\n" "$plate" "$from" "$today"
  printf "select * from [维修登记] where [车牌号码]='%s' and [送修日期]>='%s' and [送修日期]<=date('%s') order by [送修日期];\n" "$plate" "$from" "$today"
  printf "begin;\ndelete from [车辆今日提醒];\n"
  printf "insert into [车辆今日提醒] select [车牌号码],[驾驶员],[联系电话],[提醒时间],[预警类型] from [车辆预警] where [车牌号码]='%s' and [提醒时间]>='%s' and [提醒时间]<=date('%s','+%d days');\n" "$plate" "$today" "$today" "$n"
  printf "commit;\nselect * from [车辆今日提醒] order by [提醒时间];\n"
} | sqlcipher "$file" >/dev/null
