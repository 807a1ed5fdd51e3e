#!/usr/bin/env bash
# Builds the libraries alone as shared libraries (BUILD_SHARED_LIBS=ON),
# installs them into a temporary prefix and checks each library's version
# and SONAME; then a C++17 program of another project (through a shared
# library of its own) and the routines program (through pkg-config) are
# built against that install and run.
#
# Usage: shared_test.sh SOURCE_DIR CXX MAKE_PROGRAM GENERATOR
set -euo pipefail

source=$1 cxx=$2 make_program=$3 generator=$4
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
prefix=$work/prefix

echo "== build the shared libraries"
configure_and_build "$source" "$work/shared" -DBUILD_SHARED_LIBS=ON -DSD_BUILD_TESTS=OFF \
    -DSD_BUILD_PROGRAM=OFF -DCMAKE_BUILD_TYPE=Release
cmake --install "$work/shared" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'libsearchdialogs-text.so.*' | head -1)")
[ -d "$libdir" ] || fail "no shared libraries installed"
export PKG_CONFIG_PATH=$libdir/pkgconfig

echo "== versions and SONAMEs"
version=$(sed -n 's/^project(SearchDialogs VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
for name in codepage text editor platform components; do
    lib=$libdir/libsearchdialogs-$name.so
    [ -f "$lib.$version" ] || fail "no $lib.$version"
    [ "$(readlink "$lib")" = "libsearchdialogs-$name.so.${version%%.*}" ] || fail "$lib does not link to the SONAME"
    soname=$(readelf -d "$lib.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "libsearchdialogs-$name.so.${version%%.*}" ] || fail "$lib has SONAME '$soname'"
    [ ! -e "$libdir/libsearchdialogs-$name.a" ] || fail "a static archive was installed too"
done

echo "== a C++17 program of another project through find_package(SearchDialogs)"
configure_and_build "$source/tests/install/consumer" "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$consumer_flags"
readelf -d "$work/consumer/libsearch_plugin.so" | grep -q 'NEEDED.*\[libsearchdialogs-components\.so\.1\]' ||
    fail "the plugin does not load libsearchdialogs-components.so.1"
QT_QPA_PLATFORM=offscreen "$work/consumer/consumer" 2>/dev/null || fail "the consumer did not run"

echo "== the search routines with pkg-config searchdialogs-text"
# shellcheck disable=SC2046  # separate flags
"$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror "$source/tests/install/text-only/text_only.cpp" \
    $(pkg-config --cflags --libs searchdialogs-text) -Wl,-rpath,"$libdir" -o "$work/text-only" ||
    fail "pkg-config build of the routines"
"$work/text-only"

echo "PASS"
