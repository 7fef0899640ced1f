#!/usr/bin/env bash
# Builds the tool set with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (benchmarks left out) and runs every test there. Any memory error, undefined
# behaviour or leak stops the test that met it and fails the run; a clang warning fails the
# build. Arguments go to ctest, e.g.
#   bash scripts/test-sanitized.sh -R tst_numbers
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS="-O1 -Werror $sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
      -DHVX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" "$@"
