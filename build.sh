#!/usr/bin/env bash
# One entry for newcomers and CI.
#   ./build.sh test   install what is missing, build everything, run every test (sanitizers on)
#   ./build.sh run    install what is missing, build the program and start it
#   ./build.sh build  build the release tree only
#   ./build.sh package  build the release tree and its Debian package, and check the package
#   ./build.sh fuzz [seconds]  build the fuzz targets (clang, sanitizers on) and run each for
#                     the given time (60 s unless told); new inputs and crashes land in build-fuzz/
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-test}
# PTL_JOBS caps the parallel build and test jobs (all cores unless set).
jobs=${PTL_JOBS:-$(nproc)}
# Warnings are errors in the test mode (CI), in both trees.
werror=OFF
[[ $mode == test ]] && werror=ON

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
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPTL_BUILD_TESTS=OFF -DPTL_WERROR=$werror
  cmake --build build -j "$jobs"
}

build_checked() {
  cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPTL_SANITIZE=ON -DPTL_BUILD_BENCH=OFF -DPTL_WERROR=$werror
  cmake --build build-check -j "$jobs"
}

# The test suite runs once under each of these locales; the ones the system lacks are built from
# the sources of the "locales" package into a folder of the build tree, which only the locale runs
# are given (LOCPATH): glibc keeps a few bytes of such a path for good, which the fuzz replay's leak
# check would report.
test_locales=(tr_TR.UTF-8 de_DE.UTF-8)
locale_env=()
ensure_test_locales() {
  local name missing=0
  for name in "${test_locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}" || missing=1
  done
  ((missing)) || return 0
  local folder=$PWD/build-check/locales
  locale_env=(LOCPATH="$folder")
  mkdir -p "$folder"
  for name in "${test_locales[@]}" C.UTF-8; do
    [[ -d $folder/$name ]] || localedef -i "${name%%.*}" -f UTF-8 "$folder/$name" >/dev/null 2>&1 ||
      [[ $name == C.UTF-8 ]] || { echo "cannot build the locale $name" >&2; exit 1; }
  done
}

build_fuzz() {
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPTL_SANITIZE=ON -DPTL_FUZZ=ON -DPTL_BUILD_TESTS=OFF -DPTL_BUILD_BENCH=OFF -DPTL_WERROR=$werror
  cmake --build build-fuzz -j "$jobs" --target fuzz_targets
}

# Runs every fuzz target for $1 seconds, a few at a time: each starts from its committed corpus
# and keeps what it finds in build-fuzz/corpus/<name>; a crash leaves its input in
# build-fuzz/crashes/. Fails when any target found one.
run_fuzz() {
  local seconds=$1 target name failed=0 running=0
  local -a names=()
  mkdir -p build-fuzz/crashes
  for target in build-fuzz/fuzz_*; do
    [[ -x $target ]] || continue
    name=${target#build-fuzz/fuzz_}
    names+=("$name")
    mkdir -p "build-fuzz/corpus/$name"
    rm -f "build-fuzz/$name.rc"
    ( "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="build-fuzz/crashes/$name-" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
        >"build-fuzz/$name.log" 2>&1
      echo $? >"build-fuzz/$name.rc" ) &
    if ((++running >= 6)); then wait -n || true; ((running--)) || true; fi
  done
  wait
  for name in "${names[@]}"; do
    if [[ $(cat "build-fuzz/$name.rc" 2>/dev/null) == 0 ]]; then
      echo "fuzz $name: clean, $(grep -ao 'Done [0-9]* runs' "build-fuzz/$name.log" | tail -1)"
    else
      echo "fuzz $name: FOUND A FAULT, see build-fuzz/$name.log and build-fuzz/crashes/" >&2
      failed=1
    fi
  done
  return $failed
}

# The Debian package of the release tree (build/package/ptl_*.deb), checked as Debian checks its
# own: lintian fails on any error or warning that packaging/lintian-overrides does not explain,
# and on any hardening a binary lacks; no binary names the folders it was built in; the manual
# page and the AppStream metadata pass their own checks.
build_package() {
  rm -rf build/package
  (cd build && cpack -G DEB -B package >/dev/null)
  local deb
  deb=$(echo build/package/ptl_*.deb)
  [[ -f $deb ]] || { echo "no package in build/package" >&2; return 1; }
  local report=build/package/lintian.txt
  lintian -EIL +pedantic --fail-on error,warning "$deb" >"$report" 2>&1 ||
    { cat "$report" >&2; echo "lintian: the package has errors or warnings" >&2; return 1; }
  if grep -q 'hardening-' "$report"; then
    cat "$report" >&2; echo "lintian: a binary lacks hardening" >&2; return 1
  fi
  grep -v 'running with root privileges' "$report" || true
  local unpacked=build/package/root
  dpkg-deb -x "$deb" "$unpacked"
  local built
  for built in "$PWD" "$(cd build && pwd -P)"; do
    if grep -rlF -- "$built" "$unpacked/usr/bin" "$unpacked/usr/lib"; then
      echo "these binaries name the build folder $built" >&2; return 1
    fi
  done
  appstreamcli validate --no-net --strict "$unpacked"/usr/share/metainfo/*.metainfo.xml
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/ptl.1.gz" 2>&1 >/dev/null)
  [[ -z $warnings ]] || { echo "$warnings" >&2; echo "man: the manual page has faults" >&2; return 1; }
  echo "package $deb: lintian, appstreamcli and man find no fault"
}

# The tree's own rules, checked before the tests: every C and C++ file in the repository's format
# (.clang-format), no include circle between folders and no source compiled into two targets.
check_tree() {
  local -a files
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
  else
    mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
  fi
  clang-format --dry-run --Werror "${files[@]}"
  python3 tools/layout_check/check_layout.py . build-check
  python3 tools/layout_check/check_sizes.py .
}

# The sanitizers of the test and fuzz runs. The leak check does not follow __tls_get_addr: its
# guess at the size of a block of dynamic thread storage can read far past the block and crash the
# check after a passing test (clang's runtime does not follow it unless told).
asan_options=detect_leaks=1:abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0
ubsan_options=halt_on_error=1:print_stacktrace=1

install_packages
case "$mode" in
  test)
    build_release
    build_package
    build_checked
    check_tree
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=$ubsan_options
    build_fuzz
    ensure_test_locales
    for name in "${test_locales[@]}"; do
      echo "Testing under the locale $name"
      env "${locale_env[@]}" LANG=$name LC_ALL=$name ctest --test-dir build-check --output-on-failure -j "$jobs"
    done
    # Every fuzz target over its committed corpus.
    ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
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
  package)
    build_release
    build_package
    ;;
  fuzz)
    build_fuzz
    export ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=$ubsan_options
    export QT_QPA_PLATFORM=offscreen
    run_fuzz "${2:-60}"
    ;;
  *)
    echo "usage: $0 test|run|build|package|fuzz [seconds]" >&2
    exit 2
    ;;
esac
