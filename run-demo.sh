#!/usr/bin/env bash
# Installs what the build needs, builds the project and starts the demo in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build build -j"$(nproc)" --target pltdemo peltrano-help help-documents sample-show
exec build/bin/pltdemo
