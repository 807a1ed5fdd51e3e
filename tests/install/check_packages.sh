#!/usr/bin/env bash
# Builds the libraries alone as shared libraries (BUILD_SHARED_LIBS=ON) in
# Release with clang, warnings as errors (a configuration the other builds
# do not cover), for the prefix /usr as a package is, then:
#   - installs them into a temporary prefix and checks each library's
#     version, SONAME and run path ($ORIGIN only), and that each exports only
#     names declared in the installed headers (exported_symbols.py);
#   - builds a C++17 program of another project (through a shared library of
#     its own) against that prefix and runs it with an empty environment: no
#     LD_LIBRARY_PATH, so the libraries must find one another;
#   - builds the routines program through pkg-config and runs it;
#   - makes the Debian packages with cpack, checks their files and
#     dependencies, unpacks them (dpkg-deb -x, no system install) and builds
#     and runs examples/qt-editor against the unpacked tree.
#
# Usage: shared_test.sh SOURCE_DIR CXX MAKE_PROGRAM GENERATOR
set -euo pipefail

source=$1 make_program=$3 generator=$4
cxx=$2
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
prefix=$work/prefix
library_cxx=$cxx
command -v clang++-14 >/dev/null && library_cxx=clang++-14
version=$(sed -n 's/^project(SearchDialogs VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
major=${version%%.*}
names="codepage text driver platform components editor"
clean_env=(env -i "PATH=/usr/bin:/bin" "HOME=$work" QT_QPA_PLATFORM=offscreen)

echo "== build the shared libraries with $library_cxx"
cxx=$library_cxx configure_and_build "$source" "$work/shared" -DBUILD_SHARED_LIBS=ON -DSD_BUILD_TESTS=OFF \
    -DSD_BUILD_PROGRAM=OFF -DCMAKE_BUILD_TYPE=Release -DSD_WARNINGS_AS_ERRORS=ON -DCMAKE_INSTALL_PREFIX=/usr
cmake --install "$work/shared" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'libsearchdialogs-text.so.*' | head -1)")
[ -d "$libdir" ] || fail "no shared libraries installed"
export PKG_CONFIG_PATH=$libdir/pkgconfig

echo "== versions, SONAMEs and run paths"
for name in $names; do
    lib=$libdir/libsearchdialogs-$name.so
    [ -f "$lib.$version" ] || fail "no $lib.$version"
    [ "$(readlink "$lib")" = "libsearchdialogs-$name.so.$major" ] || fail "$lib does not link to the SONAME"
    soname=$(readelf -d "$lib.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "libsearchdialogs-$name.so.$major" ] || fail "$lib has SONAME '$soname'"
    [ ! -e "$libdir/libsearchdialogs-$name.a" ] || fail "a static archive was installed too"
    runpath=$(readelf -d "$lib.$version" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p')
    [ -z "$runpath" ] || [ "$runpath" = '$ORIGIN' ] || fail "$lib has the run path '$runpath'"
done

echo "== only names of the installed headers are exported"
python3 "$(dirname "$0")/exported_symbols.py" "$prefix/include/searchdialogs" "$libdir"/libsearchdialogs-*.so."$version" ||
    fail "a shared library exports what no installed header declares"

echo "== a C++17 program of another project, run with an empty environment"
configure_and_build "$source/tests/install/consumer" "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$consumer_flags"
grep -q "NEEDED.*\[libsearchdialogs-components\.so\.$major\]" <<<"$(readelf -d "$work/consumer/libsearch_plugin.so")" ||
    fail "the plugin does not load libsearchdialogs-components.so.$major"
"${clean_env[@]}" "$work/consumer/consumer" >/dev/null 2>"$work/consumer.err" ||
    fail "the consumer did not run: $(cat "$work/consumer.err")"

echo "== the search routines with pkg-config searchdialogs-text"
# shellcheck disable=SC2046  # separate flags
"$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror "$source/tests/install/text-only/text_only.cpp" \
    $(pkg-config --cflags --libs searchdialogs-text) -Wl,-rpath,"$libdir" -o "$work/text-only" ||
    fail "pkg-config build of the routines"
"$work/text-only"

echo "== Debian packages"
(cd "$work/shared" && cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
runtime=$work/debs/libsearchdialogs${major}_${version}_$arch.deb
devel=$work/debs/libsearchdialogs-dev_${version}_$arch.deb
[ -f "$runtime" ] && [ -f "$devel" ] || fail "missing packages: $(ls "$work/debs")"
[ "$(ls "$work/debs"/*.deb | wc -l)" -eq 2 ] || fail "more packages than two: $(ls "$work/debs")"

files() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$'; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
unexpected=$(files "$runtime" | grep -Ev "^\./usr/lib/$multiarch/libsearchdialogs-[a-z]+\.so\.$major(\.[0-9]+\.[0-9]+)?$" || true)
[ -z "$unexpected" ] || fail "the runtime package holds: $unexpected"
[ "$(files "$runtime" | grep -c "\.so\.$version$")" -eq 6 ] || fail "the runtime package lacks a library"
unexpected=$(files "$devel" | grep -Ev "^\./usr/(include/searchdialogs/[a-z]+/[A-Za-z0-9_]+\.h|lib/$multiarch/(libsearchdialogs-[a-z]+\.so|cmake/SearchDialogs/[A-Za-z-]+\.cmake|pkgconfig/searchdialogs(-[a-z]+)?\.pc)|share/searchdialogs/translations/searchdialogs_[A-Za-z_]+\.qm)$" || true)
[ -z "$unexpected" ] || fail "the development package holds: $unexpected"
for wanted in include/searchdialogs/editor/EditorSearch.h include/searchdialogs/editor/editor_export.h \
    share/searchdialogs/translations/searchdialogs_de.qm \
    "lib/$multiarch/cmake/SearchDialogs/SearchDialogsConfig.cmake" "lib/$multiarch/pkgconfig/searchdialogs-editor.pc" \
    "lib/$multiarch/libsearchdialogs-editor.so"; do
    grep -qx "\./usr/$wanted" <<<"$(files "$devel")" || fail "the development package lacks $wanted"
done
depends=$(dpkg-deb -f "$devel" Depends)
[[ $depends == *"libsearchdialogs$major (= $version)"* ]] || fail "the development package depends on: $depends"
depends=$(dpkg-deb -f "$runtime" Depends)
for package in libc6 libstdc++6 libqt6widgets6; do
    [[ $depends == *"$package "* ]] || fail "the runtime package does not depend on $package: $depends"
done

echo "== examples/qt-editor against the unpacked packages, run with an empty environment"
dpkg-deb -x "$runtime" "$work/root"
dpkg-deb -x "$devel" "$work/root"
configure_and_build "$source/examples/qt-editor" "$work/qt-editor" -DCMAKE_PREFIX_PATH="$work/root/usr" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror"
# Matched on captured output: with pipefail, grep -q leaving early would fail the pipe.
loaded=$(ldd "$work/qt-editor/qt-editor")
grep -q "libsearchdialogs-editor.so.$major => $work/root" <<<"$loaded" ||
    fail "qt-editor does not load the unpacked library: $loaded"
printf 'first line\nsecond 検索 line\n' >"$work/notes.txt"
found=$("${clean_env[@]}" XDG_CONFIG_HOME="$work/config" "$work/qt-editor/qt-editor" "$work/notes.txt" \
    --find 検索 --quit 2>/dev/null) || fail "qt-editor failed"
[ "$found" = "Found at line 2, column 8" ] || fail "qt-editor did not find: $found"

echo "PASS"
