#!/usr/bin/env bash
# Installs the Debian packages CanalSweep builds and tests with, or says how to.
set -euo pipefail
packages=(build-essential cmake pkg-config git libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev
  libbox2d-dev librecast-dev nlohmann-json3-dev libstb-dev libtinygltf-dev fonts-dejavu-core fonts-material-design-icons-iconfont
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "CanalSweep needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
