# Shared by the install tests: a work folder removed at the end, fail, and
# configure_and_build. Source it with $cxx set, and $generator and
# $make_program for another generator than CMake's default.
# shellcheck shell=bash

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# configure_and_build SOURCE BINARY [CMAKE ARGS...]: a quiet build whose log
# is shown when it fails. CMAKE_CXX_COMPILER_LAUNCHER (ccache) passes through
# the environment.
configure_and_build() {
    local src=$1 bin=$2
    shift 2
    local generator_args=()
    [ -z "${generator:-}" ] || generator_args=(-G "$generator" -DCMAKE_MAKE_PROGRAM="$make_program")
    cmake -S "$src" -B "$bin" "${generator_args[@]}" -DCMAKE_CXX_COMPILER="$cxx" "$@" >"$bin.log" 2>&1 ||
        { cat "$bin.log"; fail "configuring $src"; }
    cmake --build "$bin" >>"$bin.log" 2>&1 || { cat "$bin.log"; fail "building $src"; }
}

# The consumer's flags: warnings shown, never errors (its main has one).
consumer_flags="-Wall -Wextra"
