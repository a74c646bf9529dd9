#!/usr/bin/env bash
# The shell's counterpart of bench_costcharts, one whole sqlcipher process:
#   bench/shell-costcharts.sh FILE FROM TO
# keys the file (the key goes to the shell's standard input, never on a
# command line), lists the archive's plates, then for each of the ten cost
# tables, the fuel quantity and the registered distance the sums grouped by
# plate and month over FROM..TO.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/datakey.sh"
key=$(datakey)
file=$1 from=$2 to=$3
sum() {  # table column [date column]
  local d=${3:-日期}
  printf "select [车牌号码], substr([%s],1,7), sum([%s]) from [%s] where [%s]>='%s' and [%s]<date('%s','+1 day') group by 1, 2;\n" \
    "$d" "$2" "$1" "$d" "$from" "$d" "$to"
}
{
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" \
    "${key//\'/\'\'}"
  printf "select [车牌号码] from [车辆档案];\n"
  sum 维修费用 合计
  sum 燃料费用 金额
  sum 洗车费用 合计金额
  sum 养路费用 金额
  sum 轮胎费用 合计金额
  sum 保险费用 费用金额
  sum 年审费用 金额
  sum 过路费用 费用金额
  sum 蓬靠费用 合计金额
  sum 其它费用 费用金额
  sum 燃料费用 用油量
  sum 公里数登记 本月里程 登记日期
} | sqlcipher "$file" >/dev/null
