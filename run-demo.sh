#!/usr/bin/env bash
# Installs what the build needs, builds the project and starts the demo.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build build -j"$(nproc)"
echo "Built the platform layer (drawing, palettes, bitmaps, kernel services)."
echo "The slide-show program is not part of the build yet; run ./run-tests.sh to exercise what is built."
