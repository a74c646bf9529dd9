#!/usr/bin/env bash
# Fails on an include that crosses the layers: each folder may include only
# the folders listed for it, and the engine and the report renderer no
# widget or printer header.
#   scripts/check-layers.sh [source-root]   (default: the checkout)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

lower="engine logic import platform reports"
subsystems="app records warnings costs operations maintenance"

# The project folders each folder may include (besides itself).
allowed() {
  case "$1" in
    src/engine) echo "engine" ;;
    src/logic) echo "engine logic" ;;
    src/import) echo "import" ;;
    src/platform) echo "platform engine" ;;
    src/reports/render) echo "reports/render engine" ;;
    src/reports) echo "reports engine platform" ;;
    src/kit) echo "kit $lower" ;;
    src/shell) echo "shell kit $lower $subsystems" ;;
    src/*) echo "${1#src/} kit $lower" ;;
    tools) echo "engine logic" ;;
    bench) echo "shell kit $lower $subsystems" ;;
    tests/shell | tests/support) echo "shell kit $lower $subsystems support" ;;
    tests/*) echo "${1#tests/} kit $lower support" ;;
  esac
}

qtinc=$(dirname "$(find /usr/include -path '*/qt6/QtWidgets' -type d -print -quit 2>/dev/null || true)")
failed=0
while IFS= read -r file; do
  dir=$(dirname "$file")
  case "$dir" in
    src/reports/render*) dir=src/reports/render ;;
    src/*/*) dir=src/$(echo "$dir" | cut -d/ -f2) ;;
  esac
  ok=$(allowed "$dir")
  while IFS= read -r line; do
    inc=${line#*\"}
    inc=${inc%\"*}
    top=${inc%%/*}
    [ "$top" = "$inc" ] && continue  # a file beside it
    case "$inc" in reports/render/*) top=reports/render ;; esac
    pass=0
    for a in $ok; do
      if [ "$a" = "$top" ] || { [ "$a" = reports ] && [ "$top" = reports/render ]; }; then pass=1; fi
    done
    if [ "$pass" = 0 ]; then
      echo "$file: includes \"$inc\", which its layer may not use"
      failed=1
    fi
  done < <(grep -E '^\s*#\s*include\s+"' "$file" || true)
  # The project's folders named with angle brackets are refused outright.
  while IFS= read -r line; do
    echo "$file: $line names a project file with <>; use \"\""
    failed=1
  done < <(grep -E '^\s*#\s*include\s+<(engine|logic|platform|reports|kit|shell|support|'"${subsystems// /|}"')/' "$file" || true)
  case "$dir" in
    src/engine | src/logic | src/import | src/reports/render)
      while IFS= read -r line; do
        h=${line#*<}
        h=${h%>*}
        h=${h##*/}
        if [ -n "$qtinc" ] && { [ -e "$qtinc/QtWidgets/$h" ] || [ -e "$qtinc/QtPrintSupport/$h" ]; }; then
          echo "$file: includes <$h>, a widget or printer header"
          failed=1
        fi
      done < <(grep -E '^\s*#\s*include\s+<' "$file" || true)
      ;;
  esac
done < <(find src tools bench tests -name '*.cpp' -o -name '*.h' | sort)

if [ "$failed" != 0 ]; then
  echo "layering check failed"
  exit 1
fi
echo "layering check passed"
