#!/usr/bin/env bash
# Checks the Debian packages that the docs' commands made (docs_test.sh),
# unpacked into ROOT:
#   - each library's version, SONAME and run path ($ORIGIN only), stripped,
#     its debug information in the -dbgsym package, and only names of the
#     installed headers exported (exported_symbols.py);
#   - the files of each package, their dependencies, the shlibs file (a
#     package built against ours depends on this version or later) and the
#     ldconfig trigger;
#   - a C++17 program of another project (through a shared library of its
#     own) built against ROOT and run with an empty environment: the
#     libraries must find one another;
#   - the routines program built through pkg-config and run.
#
# Usage: check_packages.sh DEB_FOLDER ROOT SOURCE_DIR CXX
set -euo pipefail

debs=$1 root=$2 source=$3 cxx=$4
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
version=$(sed -n 's/^project(SearchDialogs VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
major=${version%%.*}
names="codepage text driver platform components editor"
clean_env=(env -i "PATH=/usr/bin:/bin" "HOME=$work" QT_QPA_PLATFORM=offscreen)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(dpkg --print-architecture)
libdir=$root/usr/lib/$multiarch
runtime=$debs/libsearchdialogs${major}_${version}_$arch.deb
devel=$debs/libsearchdialogs-dev_${version}_$arch.deb
dbgsym=$debs/libsearchdialogs${major}-dbgsym_${version}_$arch.ddeb
[ -f "$runtime" ] && [ -f "$devel" ] || fail "missing packages: $(ls "$debs")"
[ -f "$dbgsym" ] || fail "no debug symbols package: $(ls "$debs")"

echo "== versions, SONAMEs, run paths, stripped"
for name in $names; do
    lib=$libdir/libsearchdialogs-$name.so
    [ -f "$lib.$version" ] || fail "no $lib.$version"
    [ "$(readlink "$lib")" = "libsearchdialogs-$name.so.$major" ] || fail "$lib does not link to the SONAME"
    soname=$(readelf -d "$lib.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "libsearchdialogs-$name.so.$major" ] || fail "$lib has SONAME '$soname'"
    [ ! -e "$libdir/libsearchdialogs-$name.a" ] || fail "a static archive was packaged too"
    [[ $(file -L "$lib.$version") == *", stripped"* ]] || fail "$lib.$version is not stripped"
    runpath=$(readelf -d "$lib.$version" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p')
    [ -z "$runpath" ] || [ "$runpath" = '$ORIGIN' ] || fail "$lib has the run path '$runpath'"
done

echo "== the packages' files and dependencies"
files() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$'; }
unexpected=$(files "$runtime" | grep -Ev "^\./usr/(lib/$multiarch/libsearchdialogs-[a-z]+\.so\.$major(\.[0-9]+\.[0-9]+)?|share/doc/libsearchdialogs$major/(copyright|changelog\.gz)|share/lintian/overrides/libsearchdialogs$major)$" || true)
[ -z "$unexpected" ] || fail "the runtime package holds: $unexpected"
[ "$(files "$runtime" | grep -c "\.so\.$version$")" -eq 6 ] || fail "the runtime package lacks a library"
unexpected=$(files "$devel" | grep -Ev "^\./usr/(include/searchdialogs/[a-z]+/[A-Za-z0-9_]+\.h|lib/$multiarch/(libsearchdialogs-[a-z]+\.so|cmake/SearchDialogs/[A-Za-z-]+\.cmake|pkgconfig/searchdialogs(-[a-z]+)?\.pc)|share/searchdialogs/translations/searchdialogs_[A-Za-z_]+\.qm|share/doc/libsearchdialogs-dev/(copyright|changelog\.gz))$" || true)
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

echo "== shlibs, trigger, debug symbols"
shlibs=$(dpkg-deb -I "$runtime" shlibs) || fail "the runtime package has no shlibs file"
for name in $names; do
    grep -qx "libsearchdialogs-$name $major libsearchdialogs$major (>= $version)" <<<"$shlibs" ||
        fail "shlibs lacks libsearchdialogs-$name: $shlibs"
done
[ "$(dpkg-deb -I "$runtime" triggers)" = "activate-noawait ldconfig" ] || fail "no ldconfig trigger"
[ "$(dpkg-deb -c "$dbgsym" | grep -c '/usr/lib/debug/\.build-id/.*\.debug$')" -eq 6 ] ||
    fail "the debug symbols package lacks a library: $(dpkg-deb -c "$dbgsym")"
for package in "$runtime" "$devel"; do
    [ "$(dpkg-deb -f "$package" Maintainer)" != "" ] || fail "$package has no maintainer"
done

echo "== only names of the installed headers are exported"
python3 "$(dirname "$0")/exported_symbols.py" "$root/usr/include/searchdialogs" "$libdir"/libsearchdialogs-*.so."$version" ||
    fail "a shared library exports what no installed header declares"

echo "== a C++17 program of another project, run with an empty environment"
configure_and_build "$source/tests/install/consumer" "$work/consumer" -DCMAKE_PREFIX_PATH="$root/usr" \
    -DCMAKE_CXX_FLAGS="$consumer_flags"
grep -q "NEEDED.*\[libsearchdialogs-components\.so\.$major\]" <<<"$(readelf -d "$work/consumer/libsearch_plugin.so")" ||
    fail "the plugin does not load libsearchdialogs-components.so.$major"
"${clean_env[@]}" "$work/consumer/consumer" >/dev/null 2>"$work/consumer.err" ||
    fail "the consumer did not run: $(cat "$work/consumer.err")"

echo "== the search routines with pkg-config searchdialogs-text"
# shellcheck disable=SC2046  # separate flags
"$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror "$source/tests/install/text-only/text_only.cpp" \
    $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs searchdialogs-text) -Wl,-rpath,"$libdir" \
    -o "$work/text-only" || fail "pkg-config build of the routines"
"$work/text-only"

echo "PASS"
