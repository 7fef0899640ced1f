#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the tool set need.
set -euo pipefail
# clang with its sanitizer and libFuzzer runtimes (libclang-rt-dev) builds the sanitized test
# run and the fuzz targets; llvm brings llvm-symbolizer, which puts file and line into findings.
pkgs=(cmake g++ make pkg-config qt6-base-dev qt6-serialport-dev libqt6serialport6
      libgl-dev libbenchmark-dev clang libclang-rt-dev llvm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
