#!/usr/bin/env bash
# Fuzzes the save-file reader for SECONDS; scripts/fuzz.sh runs every target.
set -euo pipefail
exec "$(dirname "$0")/fuzz.sh" "${1:-}" save
