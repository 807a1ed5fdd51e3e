#!/bin/sh
# place-sample.sh SOURCE TARGET: writes the UTF-8 sample SOURCE as TARGET in
# code page 932 with CR LF line ends, but only when TARGET is absent, so
# that a rebuild never overwrites a user's text or find history.
set -eu
source=$1
target=$2
[ -e "$target" ] && exit 0
sed 's/$/\r/' "$source" | iconv -f UTF-8 -t CP932 > "$target.tmp"
mv "$target.tmp" "$target"
