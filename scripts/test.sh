#!/usr/bin/env bash
# Builds everything with address and undefined-behaviour sanitizers and runs the whole test suite.
# Installs missing Debian packages first. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
gc_ensure_deps

build="$root/build/test"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DGC_SANITIZE=ON -DGC_WERROR=ON -DGC_BUILD_TESTS=ON -DGC_BUILD_BENCH=ON -DGC_SHARED_LIBS=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300)

# The real secret-store test, against an unlocked keyring of its own (a throwaway password in a
# temporary home) on a private session bus.
keyhome="$(mktemp -d)"
HOME="$keyhome" XDG_DATA_HOME="$keyhome/data" XDG_RUNTIME_DIR="$keyhome" GC_REQUIRE_SECRET_SERVICE=1 \
  dbus-run-session -- bash -c 'printf throwaway | gnome-keyring-daemon --unlock --components=secrets > /dev/null &&
    "$0" --gtest_filter="SecureStore.SecretService*"' "$build/tests/test_engine_platform"
rm -rf "$keyhome"

# Fuzz targets run for a short while when clang is available.
if [ -f "$root/fuzz/CMakeLists.txt" ] && command -v clang++ >/dev/null 2>&1; then
  fbuild="$root/build/fuzz"
  CC=clang CXX=clang++ cmake -S "$root" -B "$fbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGC_BUILD_FUZZ=ON -DGC_BUILD_TESTS=OFF -DGC_BUILD_BENCH=OFF
  mapfile -t targets < <(cmake --build "$fbuild" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p')
  for t in "${targets[@]}"; do
    cmake --build "$fbuild" -j "$jobs" --target "$t"
    echo "Fuzzing $t for ${GC_FUZZ_SECONDS:-30} s"
    mkdir -p "$fbuild/corpus/$t"
    seeds=()
    [ -d "$root/fuzz/seeds/$t" ] && seeds=("$root/fuzz/seeds/$t")
    # Seeds the build writes (fuzz_screens: the recorded server messages).
    [ -d "$fbuild/fuzz/seeds/$t" ] && seeds+=("$fbuild/fuzz/seeds/$t")
    "$fbuild/fuzz/$t" -max_total_time="${GC_FUZZ_SECONDS:-30}" -print_final_stats=1 "$fbuild/corpus/$t" "${seeds[@]}"
  done
fi
