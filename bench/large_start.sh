#!/usr/bin/env bash
# The program on a large Readme.txt, on a private Xvfb display with openbox:
# how long until its main window is on the screen, and how long a SIGTERM
# sent some seconds into the start takes to end it (and that Find.txt is
# then written as a close writes it).
#
#   bench/large_start.sh [PROGRAM...]
#
# Each program (default: build/app/searchdialogs) runs ROUNDS times (3) over
# a generated text of MB megabytes (120) of numbered lines with some
# Japanese; the signal goes TERM_AFTER seconds (3) after the start. Prints
# one line per program with the least and the largest time of each.
set -euo pipefail
cd "$(dirname "$0")/.."
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/app/searchdialogs)
for p in "${programs[@]}"; do
    programs_abs+=("$(realpath "$p")")
done
mb=${MB:-120}
rounds=${ROUNDS:-3}
term_after=${TERM_AFTER:-3}

program=${programs_abs[0]}
# shellcheck source=../tests/e2e/x11-display.sh
source tests/e2e/x11-display.sh
start_display

main_name='^TFindDialogBox & TReplaceDialogBox'
text="$work/Readme.txt"
python3 - "$text" "$mb" <<'EOF'
import sys
path, mb = sys.argv[1], int(sys.argv[2])
line = lambda n: f"line {n:07d} foo bar 検索と置換\r\n".encode("cp932")
block = b"".join(line(n) for n in range(100000))
with open(path, "wb") as out:
    while out.tell() + len(block) <= mb * 1024 * 1024:
        out.write(block)
EOF

now() { date +%s.%N; }
elapsed() { python3 -c "print(f'{$2 - $1:.2f}')"; }

# run_once PROGRAM MODE: prints seconds until the window is mapped (MODE
# show) or from the SIGTERM to the end (MODE term).
run_once() {
    local app="$work/app" start pid end
    rm -rf "$app"
    mkdir "$app"
    cp "$1" "$app/searchdialogs"
    ln "$text" "$app/Readme.txt" 2>/dev/null || cp "$text" "$app/Readme.txt"
    printf 'alpha\nbeta\n' >"$app/Find.txt"
    start=$(now)
    (cd "$app" && exec ./searchdialogs) &
    pid=$!
    if [ "$2" = show ]; then
        until xdotool search --onlyvisible --name "$main_name" >/dev/null 2>&1; do sleep 0.02; done
        end=$(now)
        kill -TERM "$pid"
        wait "$pid" || true
        elapsed "$start" "$end"
    else
        sleep "$term_after"
        start=$(now)
        kill -TERM "$pid"
        wait "$pid" || true
        end=$(now)
        [ "$(od -An -tx1 "$app/Find.txt")" = "$(printf 'alpha\r\nbeta\r\n' | od -An -tx1)" ] ||
            echo "Find.txt after SIGTERM: $(od -An -c "$app/Find.txt")" >&2
        elapsed "$start" "$end"
    fi
}

echo "Readme.txt: $(stat -c %s "$text") bytes; SIGTERM ${term_after} s after the start"
for p in "${programs_abs[@]}"; do
    shows=() terms=()
    for ((i = 0; i < rounds; i++)); do
        shows+=("$(run_once "$p" show)")
        terms+=("$(run_once "$p" term)")
    done
    echo "$p: window on screen after ${shows[*]} s; SIGTERM honoured after ${terms[*]} s"
done
