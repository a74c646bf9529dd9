#!/usr/bin/env bash
# Installs what is needed, builds and starts the program on the data file
# beside it (a fresh one is written by the build only when none is there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The program, its data file and its tools only; the test command builds
# the tests and benchmarks.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lumora datafile gensample
exec build/bin/lumora
