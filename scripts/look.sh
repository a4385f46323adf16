#!/usr/bin/env bash
# Saves a picture of the virtual display that scripts/run.sh started when
# there was no display: build/look.png (or the file given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/look.png}
[ -s build/run-display ] || { echo "No program runs on a virtual display (start it with scripts/run.sh)." >&2; exit 1; }
scripts/ensure-packages.sh look
import -display "$(cat build/run-display)" -window root "$out"
echo "wrote $out"
