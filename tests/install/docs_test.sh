#!/usr/bin/env bash
# Runs the commands of docs/install.md as they are written, in a fresh copy
# of the source tree, with CMake's default generator, then checks what they
# made. One route per run, so that ctest can run the two side by side:
#
#   static    "The libraries alone" (Release, static, library only) and its
#             install; examples/qt-editor built against it by the commands
#             of "Using the installed package" (find_package and
#             pkg-config) and run; then check_prefix.sh on the install.
#   packages  "Debian packages": the shared build for /usr, cpack, and
#             lintian on both packages (an E: line fails); the packages
#             "installed" (apt's own simulation resolves their
#             dependencies, dpkg-deb unpacks them into a folder); the
#             commands of "Using the installed package" against that
#             folder; then check_packages.sh.
#
# What the test changes in the commands, and only that: the install prefix
# /opt/searchdialogs becomes a folder of the test's, and `sudo apt install`
# becomes the simulation plus unpacking above. A changed page changes the
# test; a section without commands, or without the prefix, fails it.
#
# Usage: docs_test.sh static|packages SOURCE_DIR CXX
set -euo pipefail

route=$1 source=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
page=docs/install.md
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
export CXX=$cxx

echo "== a fresh copy of the source tree"
# What git tracks, and new files it does not ignore: no build folders.
tree=$work/tree
mkdir "$tree"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
        tar --null -T - -cf -) | tar -xf - -C "$tree"
else
    # A tree from a tarball: everything but the build folders.
    tar -C "$source" --exclude='./build*' -cf - . | tar -xf - -C "$tree"
fi
[ -f "$tree/$page" ] || fail "the copy has no $page"
cd "$tree"

# run_section SECTION [--replace OLD NEW]...: the section's commands, echoed
# as they run, stopping at the first that fails.
run_section() {
    local section=$1
    shift
    python3 "$here/doc_commands.py" "$page" "$section" "$@" >"$work/commands.sh" ||
        fail "no commands to run in '$section'"
    echo "-- $section:"
    sed 's/^/   /' "$work/commands.sh"
    bash -euo pipefail "$work/commands.sh" >"$work/commands.log" 2>&1 ||
        { tail -n 40 "$work/commands.log"; fail "a command of '$section' failed"; }
}

# check_qt_editor PROGRAM: it finds a word, offscreen, and keeps its history.
check_qt_editor() {
    local config=$work/config-$RANDOM
    mkdir -p "$config/SearchDialogs"
    printf '[General]\nfindHistory=検索, 😀\n' >"$config/SearchDialogs/qt-editor.conf"
    printf 'first line\nsecond 検索 line\n' >"$work/notes.txt"
    local found
    found=$(XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen "$1" "$work/notes.txt" --find 検索 --quit 2>/dev/null) ||
        fail "$1 failed"
    [ "$found" = "Found at line 2, column 8" ] || fail "$1 did not find: $found"
    grep -qx 'findHistory=検索, 😀' "$config/SearchDialogs/qt-editor.conf" ||
        fail "$1 did not keep its history: $(cat "$config/SearchDialogs/qt-editor.conf")"
}

# The consumer's commands, on the prefix given, with warnings as errors
# wherever the page leaves the flags to the environment.
use_installed() {
    local usr=$1 pkgconfig=$2
    rm -rf build-qt-editor qt-editor
    CXXFLAGS="-Wall -Wextra -Wpedantic -Werror" run_section "Using the installed package" \
        --replace "/opt/searchdialogs/lib/pkgconfig" "$pkgconfig" --replace "/opt/searchdialogs" "$usr"
    [ -x build-qt-editor/qt-editor ] || fail "no build-qt-editor/qt-editor"
    [ -x qt-editor ] || fail "no qt-editor from the pkg-config command"
    check_qt_editor "$tree/build-qt-editor/qt-editor"
    check_qt_editor "$tree/qt-editor"
}

case $route in
static)
    prefix=$work/opt/searchdialogs
    run_section "The libraries alone" --replace "/opt/searchdialogs" "$prefix"
    [ -f "$prefix/include/searchdialogs/editor/EditorSearch.h" ] || fail "nothing installed in $prefix"
    [ -z "$(find "$prefix" -name '*.so*')" ] || fail "a static build installed shared libraries"
    echo "== the example editor against the install"
    use_installed "$prefix" "$prefix/lib/pkgconfig"
    echo "== checks on the install"
    bash "$here/check_prefix.sh" "$prefix" "$tree" "$cxx"
    ;;
packages)
    root=$work/root
    mkdir -p "$root"
    apt_install() {
        apt-get install --simulate --no-install-recommends "$@" >"$root/apt.log" 2>&1 ||
            { cat "$root/apt.log"; return 1; }
        local deb
        for deb in "$@"; do dpkg-deb -x "$deb" "$root"; done
    }
    export -f apt_install
    export root
    run_section "Debian packages" --replace "sudo apt install" "apt_install"
    debs=(build-deb/*.deb)
    [ "${#debs[@]}" -eq 2 ] || fail "not two packages: ${debs[*]}"
    echo "== lintian"
    lintian --tag-display-limit 0 "${debs[@]}" >"$work/lintian.log" 2>&1 || true
    cat "$work/lintian.log"
    ! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    echo "== the example editor against the unpacked packages"
    LD_LIBRARY_PATH=$root/usr/lib/$multiarch use_installed "$root/usr" "$root/usr/lib/$multiarch/pkgconfig"
    echo "== checks on the packages"
    bash "$here/check_packages.sh" "$tree/build-deb" "$root" "$tree" "$cxx"
    ;;
*)
    fail "no route '$route'"
    ;;
esac

echo "PASS"
