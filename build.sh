#!/usr/bin/env bash
# One entry for newcomers and CI.
#   ./build.sh test   install what is missing, build everything, run every test (sanitizers on)
#   ./build.sh run    install what is missing, build the program and start it
#   ./build.sh build  build the release tree only
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-test}
jobs=$(nproc)

install_packages() {
  local missing=() p
  while read -r p; do
    [[ -z $p || $p == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done < deps/debian-packages.txt
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_release() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPTL_BUILD_TESTS=OFF
  cmake --build build -j "$jobs"
}

build_checked() {
  cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPTL_SANITIZE=ON -DPTL_BUILD_BENCH=OFF
  cmake --build build-check -j "$jobs"
}

# The test suite runs once under each of these locales; the ones the system lacks are built from
# the sources of the "locales" package into a folder of the build tree (LOCPATH).
test_locales=(tr_TR.UTF-8 de_DE.UTF-8)
ensure_test_locales() {
  local name missing=0
  for name in "${test_locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}" || missing=1
  done
  ((missing)) || return 0
  export LOCPATH=$PWD/build-check/locales
  mkdir -p "$LOCPATH"
  for name in "${test_locales[@]}" C.UTF-8; do
    [[ -d $LOCPATH/$name ]] || localedef -i "${name%%.*}" -f UTF-8 "$LOCPATH/$name" >/dev/null 2>&1 ||
      [[ $name == C.UTF-8 ]] || { echo "cannot build the locale $name" >&2; exit 1; }
  done
}

install_packages
case "$mode" in
  test)
    build_release
    build_checked
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    ensure_test_locales
    for name in "${test_locales[@]}"; do
      echo "Testing under the locale $name"
      LANG=$name LC_ALL=$name ctest --test-dir build-check --output-on-failure -j "$jobs"
    done
    ;;
  run)
    build_release
    if [[ -x build/ptl ]]; then exec build/ptl "${@:2}"; fi
    echo "The program is not part of this build yet." >&2
    exit 1
    ;;
  build)
    build_release
    ;;
  *)
    echo "usage: $0 test|run|build" >&2
    exit 2
    ;;
esac
