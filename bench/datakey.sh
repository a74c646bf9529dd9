# The key of the benchmarks' data files, for the scripts that give it to the
# sqlcipher shell on its standard input. Sourced:
#   . bench/datakey.sh; key=$(datakey [BUILD])
# $LUMORA_DB_KEY when set; else the key the program uses, printed by the
# build's mkdatafile (BUILD, else $LUMORA_BUILD, else build/ of this
# checkout), from the settings file $LUMORA_INI when set. Never printed on
# a terminal.
datakey() {
  if [[ -n ${LUMORA_DB_KEY:-} ]]; then
    printf '%s\n' "$LUMORA_DB_KEY"
    return
  fi
  local build=${1:-${LUMORA_BUILD:-$(dirname "${BASH_SOURCE[0]}")/../build}}
  local tool=$build/bin/mkdatafile
  [[ -x $tool ]] || { echo "datakey: $tool missing; build first" >&2; return 2; }
  if [[ -n ${LUMORA_INI:-} ]]; then
    "$tool" --print-key --ini "$LUMORA_INI"
  else
    "$tool" --print-key
  fi
}
