#!/usr/bin/env bash
# The shell's counterpart of bench_costtotals, one whole sqlcipher process:
#   bench/shell-costtotals.sh FILE FROM TO
# keys the file (the key goes to the shell's standard input, never on a
# command line), then in one transaction empties 费用合计 and fills it with
# one insert ... select of the thirteen columns for every archive vehicle
# from the grouped sums of the eleven tables over FROM..TO.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/datakey.sh"
key=$(datakey)
file=$1 from=$2 to=$3
sum() {  # table column alias
  printf "left join (select [车牌号码] p, sum([%s]) s from [%s] where [日期]>='%s' and [日期]<=date('%s') group by [车牌号码]) %s on %s.p=v.[车牌号码]\n" \
    "$2" "$1" "$from" "$to" "$3" "$3"
}
{
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" \
    "${key//\'/\'\'}"
  printf "begin;\ndelete from [费用合计];\n"
  printf "insert into [费用合计] select v.[车牌号码], ifnull(a.s,0), ifnull(b.s,0), ifnull(c.s,0),"
  printf " ifnull(d.s,0), ifnull(e.s,0), ifnull(f.s,0), ifnull(g.s,0), ifnull(h.s,0), ifnull(i.s,0),"
  printf " ifnull(j.s,0), ifnull(a.s,0)+ifnull(b.s,0)+ifnull(c.s,0)+ifnull(d.s,0)+ifnull(e.s,0)"
  printf "+ifnull(f.s,0)+ifnull(g.s,0)+ifnull(h.s,0)+ifnull(i.s,0)+ifnull(j.s,0),"
  printf " case when ifnull(m.s,0)=0 then '0.00' else printf('%%.2f', ifnull(q.s,0)*100.0/m.s) end"
  printf " from [车辆档案] v\n"
  sum 维修费用 合计 a
  sum 燃料费用 金额 b
  sum 洗车费用 合计金额 c
  sum 养路费用 金额 d
  sum 轮胎费用 合计金额 e
  sum 保险费用 费用金额 f
  sum 年审费用 金额 g
  sum 过路费用 费用金额 h
  sum 蓬靠费用 合计金额 i
  sum 其它费用 费用金额 j
  sum 燃料费用 用油量 q
  printf "left join (select [车牌号码] p, sum([本月里程]) s from [公里数登记] where [登记日期]>='%s' and [登记日期]<=date('%s') group by [车牌号码]) m on m.p=v.[车牌号码];\n" "$from" "$to"
  printf "commit;\nselect count(*) from [费用合计];\n"
} | sqlcipher "$file" >/dev/null
