#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds against that
# install alone:
#   - the installed headers compile together in their installed layout, as
#     C++17 and as C++20;
#   - a C++17 program of another project that links them into a shared
#     library of its own (the archives are position independent), run;
#   - examples/find-owner through find_package(SearchDialogs);
#   - the same program through pkg-config (searchdialogs);
#   - a program on the search routines through find_package(... COMPONENTS
#     Text) with Qt hidden from CMake, and through pkg-config
#     (searchdialogs-text), which must name no Qt; both are run.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR CXX MAKE_PROGRAM GENERATOR
set -euo pipefail

build=$1 source=$2 cxx=$3 make_program=$4 generator=$5
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
prefix=$work/prefix
strict="-Wall -Wextra -Wpedantic -Werror"

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
pc_dir=$(dirname "$(find "$prefix" -name searchdialogs-text.pc)")
[ -f "$pc_dir/searchdialogs.pc" ] || fail "no searchdialogs.pc"
export PKG_CONFIG_PATH=$pc_dir

echo "== the installed headers find what they include"
# One translation unit with every header, the components' first, so that a
# header that includes one that was not installed, or by a path that does not
# hold below include/searchdialogs, fails here. (Each header compiling on its
# own is checked by the build, where every source includes its header first.)
headers=$(cd "$prefix/include/searchdialogs" && ls components/*.h editor/*.h text/*.h codepage/*.h platform/*.h)
[ -n "$headers" ] || fail "no headers installed"
for name in $headers; do echo "#include \"$name\""; done >"$work/all_headers.cpp"
for standard in c++17 c++20; do
    # shellcheck disable=SC2086
    "$cxx" -std=$standard $strict -fsyntax-only -I"$prefix/include/searchdialogs" "$work/all_headers.cpp" ||
        fail "the installed headers do not compile as $standard"
done

echo "== a C++17 shared library of another project links the static archives"
configure_and_build "$source/tests/install/consumer" "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$consumer_flags"
QT_QPA_PLATFORM=offscreen "$work/consumer/consumer" 2>/dev/null || fail "the consumer did not run"

echo "== examples/find-owner with find_package(SearchDialogs)"
configure_and_build "$source/examples/find-owner" "$work/find-owner" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$strict"
[ -x "$work/find-owner/find-owner" ] || fail "no find-owner program"

echo "== examples/find-owner with pkg-config searchdialogs"
# shellcheck disable=SC2046,SC2086  # separate flags
"$cxx" -std=c++20 $strict "$source/examples/find-owner/main.cpp" \
    $(pkg-config --cflags --libs searchdialogs) -o "$work/find-owner-pc" || fail "pkg-config build"

echo "== the search routines without Qt, with find_package(... COMPONENTS Text)"
configure_and_build "$source/tests/install/text-only" "$work/text-only" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$strict" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
"$work/text-only/text-only"

echo "== the search routines without Qt, with pkg-config searchdialogs-text"
flags=$(pkg-config --cflags --libs searchdialogs-text)
[[ $flags != *Qt* ]] || fail "searchdialogs-text names Qt: $flags"
# shellcheck disable=SC2086
"$cxx" -std=c++20 $strict "$source/tests/install/text-only/text_only.cpp" $flags \
    -o "$work/text-only-pc" || fail "pkg-config build of the routines"
"$work/text-only-pc"
! nm -C "$work/text-only-pc" | grep -q ' Q[A-Z]' || fail "the routines program holds Qt symbols"

echo "PASS"
