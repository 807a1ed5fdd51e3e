#!/usr/bin/env bash
# Checks an installed static prefix (the docs' library-only install) by
# building against it alone:
#   - the installed headers compile together in their installed layout, as
#     C++17 and as C++20;
#   - a C++17 program of another project that links them into a shared
#     library of its own (the archives are position independent), run;
#   - examples/find-owner through find_package(SearchDialogs);
#   - the same program through pkg-config (searchdialogs);
#   - a program on the search routines through find_package(... COMPONENTS
#     Text) with Qt hidden from CMake, and through pkg-config
#     (searchdialogs-text), which must name no Qt; both are run;
#   - a small C++17 Qt program on sd::EditorSearch that checks itself and
#     closes its main window with a dialog open: it must end, with nothing
#     on stderr, under a real X server (Xvfb), in code page 932 and again
#     having chosen UTF-8; and a shared library that links the binding;
#   - the same program's dialogs titled in the language LANG names (English,
#     German, Japanese), and the compiled catalogs installed.
# (examples/qt-editor is built by the docs' own commands, docs_test.sh.)
#
# Usage: check_prefix.sh PREFIX SOURCE_DIR CXX
set -euo pipefail

prefix=$1 source=$2 cxx=$3
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid"; rm -rf "$work"' EXIT
strict="-Wall -Wextra -Wpedantic -Werror"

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
    # shellcheck disable=SC2046,SC2086  # separate flags
    "$cxx" -std=$standard $strict -fsyntax-only -I"$prefix/include/searchdialogs" $(pkg-config --cflags Qt6Widgets) \
        "$work/all_headers.cpp" || fail "the installed headers do not compile as $standard"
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
! grep -q ' Q[A-Z]' <<<"$(nm -C "$work/text-only-pc")" || fail "the routines program holds Qt symbols"

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== a C++17 Qt program and a shared library on the binding"
configure_and_build "$source/tests/install/qt-binding" "$work/qt-binding" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$strict"
[ -f "$work/qt-binding/libsearch-plugin.so" ] || fail "no shared library"
# A real X server: the offscreen platform itself warns about fixed sizes.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
for page in cp932 utf8; do
    DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb timeout 30 "$work/qt-binding/adopter" "$page" \
        >"$work/adopter.out" 2>"$work/adopter.err" ||
        fail "the adopter program ($page) ended with $?: $(cat "$work/adopter.out" "$work/adopter.err")"
    [ ! -s "$work/adopter.err" ] || fail "the adopter program ($page) wrote to stderr: $(cat "$work/adopter.err")"
done
# The dialogs speak the locale's language; Japanese is what they are written in.
while read -r lang find replace; do
    DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb LANG=$lang LC_ALL= LC_MESSAGES= timeout 30 \
        "$work/qt-binding/adopter" utf8 "$find" "$replace" >"$work/adopter.out" 2>"$work/adopter.err" ||
        fail "the adopter program ($lang) ended with $?: $(cat "$work/adopter.out" "$work/adopter.err")"
done <<'TITLES'
en_US.UTF-8 Find Replace
de_DE.UTF-8 Suchen Ersetzen
ja_JP.UTF-8 検索 置換
TITLES
for lang in en de fr es zh_CN ko; do
    [ -s "$prefix/share/searchdialogs/translations/searchdialogs_$lang.qm" ] ||
        fail "no catalog installed for $lang"
done

echo "PASS"
