#!/usr/bin/env bash
# The shell's counterparts of bench_operations_process, one whole sqlcipher
# process each (the key goes to the shell's standard input):
#   bench/shell-operations.sh FILE TODAY open
#   bench/shell-operations.sh FILE TODAY register PLATE
#   bench/shell-operations.sh FILE TODAY save
#   bench/shell-operations.sh FILE TODAY lookup SLIP
#   bench/shell-operations.sh FILE TODAY violations PLATE DRIVER
#   bench/shell-operations.sh FILE TODAY returnlist FROM
#   bench/shell-operations.sh FILE TODAY dispatchlist
# open: the default month's select; register: the same, then the month for
# one plate;
# save: the month's select, the duplicate checks, the insert and the select
# again; lookup: the dispatch by slip and the check for a return of it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/datakey.sh"
key=$(datakey)
file=$1 today=$2 what=$3 arg=${4:-} arg2=${5:-}
from="${today:0:8}01"
month="select * from [出车登记] where [出车时间]>='$from' and [出车时间]<='$today 23:59:59' order by [出车时间];"
{
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\nPRAGMA cache_size=-65536;\n" \
    "${key//\'/\'\'}"
  case $what in
    open)
      printf '%s\n' "$month"
      ;;
    register)
      printf '%s\n' "$month"
      printf "select * from [出车登记] where [出车时间]>='%s' and [出车时间]<='%s 23:59:59' and [车牌号码]='%s' collate nocase order by [出车时间];\n" \
        "$from" "$today" "$arg"
      ;;
    save)
      slip="SHELL-$(date +%s%N)"
      printf '%s\n' "$month"
      printf "select [派车单号] from [出车登记] where [派车单号]='%s' collate nocase;\n" "$slip"
      printf "select [派车单号] from [回车登记] where [派车单号]='%s' collate nocase;\n" "$slip"
      printf "insert into [出车登记] ([车牌号码],[派车单号],[出车时间],[出车里程]) values('测A00000','%s','%s 12:00:00',0);\n" \
        "$slip" "$today"
      printf '%s\n' "$month"
      ;;
    violations)
      printf "select * from [违章记录] where [违章日期]>='%s' and [违章日期]<='%s' order by [违章日期];\n" \
        "$from" "$today"
      printf "select * from [违章记录] where [违章日期]>='%s' and [违章日期]<='%s' and [车牌号码]='%s' collate nocase and [驾驶员]='%s' collate nocase order by [违章日期];\n" \
        "$from" "$today" "$arg" "$arg2"
      ;;
    returnlist)
      printf "select * from [回车登记] where [回车时间]>='%s' and [回车时间]<='%s 23:59:59' order by [回车时间];\n" \
        "$arg" "$today"
      printf ".output stdout\nselect sum([本次行程]), sum([费用总额]) from [回车登记] where [回车时间]>='%s' and [回车时间]<='%s 23:59:59';\n.output /dev/null\n" \
        "$arg" "$today"
      ;;
    dispatchlist)
      printf "select * from [出车登记] where [出车时间]>='2000-01-01' and [出车时间]<='%s 23:59:59' order by [出车时间];\n" \
        "$today"
      ;;
    lookup)
      printf "select [派车单号] from [出车登记] where [派车单号]='%s' collate nocase;\n" "$arg"
      printf "select * from [出车登记] where [派车单号]='%s';\n" "$arg"
      printf "select [派车单号] from [回车登记] where [派车单号]='%s' collate nocase;\n" "$arg"
      ;;
  esac
} | sqlcipher -cmd '.output /dev/null' "$file"
