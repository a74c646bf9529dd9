#!/usr/bin/env bash
# Installs what is needed, builds and starts the program on the data file
# beside it (a fresh one is written by the build only when none is there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec build/bin/lumora
