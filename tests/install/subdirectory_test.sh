#!/usr/bin/env bash
# Another project adds the source tree as a subdirectory of its own build (as
# FetchContent would) with flags of its own and no warnings as errors (here
# build type None with the flags of Debian's own package builds, hardening
# on: -O2, _FORTIFY_SOURCE, the stack protector, -z relro -z now), and
# links SearchDialogs::Components and SearchDialogs::Text into a shared
# library of its own: the libraries are built, nothing else (no program,
# tests or GoogleTest; tests/install/consumer checks the targets), and no
# install rules come with them.
#
# Usage: subdirectory_test.sh SOURCE_DIR CXX MAKE_PROGRAM GENERATOR
set -euo pipefail

source=$1 cxx=$2 make_program=$3 generator=$4
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

echo "== the consumer with the libraries as a subdirectory"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
ldflags=$(dpkg-buildflags --get LDFLAGS)
configure_and_build "$source/tests/install/consumer" "$work/consumer" -DSEARCHDIALOGS_SOURCE_DIR="$source" \
    -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $consumer_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
QT_QPA_PLATFORM=offscreen "$work/consumer/consumer" 2>/dev/null || fail "the consumer did not run"
[ ! -e "$work/consumer/searchdialogs/tests" ] || fail "the subdirectory build has tests"
# (Debian's own -Werror=format-security is the consumer's choice.)
! grep -Eq -- '-Werror( |$)' "$work/consumer/build.ninja" 2>/dev/null || fail "-Werror in the build"

echo "== installing the parent installs none of ours"
cmake --install "$work/consumer" --prefix "$work/prefix" >/dev/null
[ -z "$(find "$work/prefix" -name '*searchdialogs*' 2>/dev/null)" ] || fail "the subdirectory installed files"

echo "PASS"
