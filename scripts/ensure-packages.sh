#!/usr/bin/env bash
# Installs the Debian packages that a command needs, only when one of them is
# missing, so a second run is quick.
#
#   ensure-packages.sh run    building and running the program
#   ensure-packages.sh test   also the tests: compilers and sanitizer runtime,
#                             the lld linker, GoogleTest, Google Benchmark, a window manager
#                             and the X tools of the window tests, ImageMagick,
#                             gputils (a PIC assembler for the firmware reader)
#   ensure-packages.sh look   taking a picture of a virtual display
set -euo pipefail

run=(
  cmake ninja-build g++
  qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev
  xvfb x11-utils fonts-dejavu-core fonts-liberation
)
case "${1:-}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" clang libclang-rt-14-dev lld libgtest-dev libgmock-dev libbenchmark-dev
                  openbox imagemagick gputils) ;;
  look) packages=(x11-utils imagemagick) ;;
  *) echo "usage: $0 run|test|look" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
