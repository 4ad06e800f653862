#!/usr/bin/env bash
# Installs what the build needs, builds the programs (the demo, its help viewer and help
# documents, the renderer) and starts the demo in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build build -j"$(nproc)" --target pltdemo peltrano-help peltrano-render help-documents sample-show
exec build/bin/pltdemo
