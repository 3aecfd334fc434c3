#!/usr/bin/env bash
# The level's frame in the window, Kestrova beside X-Moto, in one Xvfb session:
# both at 960x640, a level driven with the accelerator held, pinned to the same
# cores with the same number of llvmpipe threads, the two games alternating for
# a number of rounds. The frames are stamped by the preloaded frame_stamp
# library: X-Moto runs uncapped and its frame is swap to swap; Kestrova paces
# its frames and its frame is the busy part, from the return of SDL's event
# wait to the end of the swap.
#
#   bench/side_by_side.sh [BUILD_DIR]        (default: build)
#
# Settings (environment): CORES (taskset list, default 4-7), LP_NUM_THREADS
# (default 4), ROUNDS (3), RUNS (game starts per round and game, 3), SAMPLE
# (seconds sampled per start, 2.5), XMOTO_LEVEL (_iL20_), KESTROVA_LEVEL (1),
# XMOTO (the X-Moto program), SHOTS (a folder: a screenshot of each window
# right after each sample, to check that a level was being driven).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
cores=${CORES:-4-7}
threads=${LP_NUM_THREADS:-4}
rounds=${ROUNDS:-3}
runs=${RUNS:-3}
sample=${SAMPLE:-2.5}
xmoto_level=${XMOTO_LEVEL:-_iL20_}
kestrova_level=${KESTROVA_LEVEL:-1}
xmoto=${XMOTO:-$(command -v xmoto || echo /usr/games/xmoto)}
shots=${SHOTS:-}
kestrova=$build/app/kestrova
stamp=$build/bench/libframe_stamp.so

for tool in Xvfb xdotool taskset uptime "$xmoto" "$kestrova"; do
  command -v "$tool" > /dev/null || { echo "side_by_side: $tool is missing" >&2; exit 1; }
done
[ -f "$stamp" ] || { echo "side_by_side: $stamp is missing (build the frame_stamp target)" >&2; exit 1; }

work=$(mktemp -d /tmp/side-by-side-XXXXXX)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, chosen by the server.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp > "$work/xvfb.log" 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
[ "$DISPLAY" != ":" ] || { echo "side_by_side: Xvfb did not start" >&2; exit 1; }

# X-Moto builds its level database on its first start: once, unmeasured.
mkdir -p "$work/xmoto"
"$xmoto" --configpath "$work/xmoto" --nowww --nosound -ll > /dev/null 2>&1

# run_game NAME WINDOW_TITLE KEY FRAMES_FILE COMMAND...: starts the game pinned
# and stamped, waits for its window, holds KEY, and samples SAMPLE seconds.
run_game() {
  local name=$1 title=$2 key=$3 frames=$4
  shift 4
  FRAME_STAMP_FILE=$frames LP_NUM_THREADS=$threads LD_PRELOAD=$stamp SDL_AUDIODRIVER=dummy \
    taskset -c "$cores" "$@" > "$work/$name.log" 2>&1 &
  local game=$!
  local window
  rm -f "$frames"
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -1) || true
  if [ -z "$window" ]; then
    echo "side_by_side: no $name window (log: $(tail -3 "$work/$name.log"))" >&2
    kill "$game" 2> /dev/null
    return 1
  fi
  xdotool windowfocus --sync "$window" 2> /dev/null || true
  # The level loads after the window shows; then a moment of driving before
  # the sample, which ends before X-Moto's rider, on the accelerator alone,
  # falls (about 4.7 s into its default level).
  sleep 1
  xdotool keydown "$key"
  sleep 0.75
  if ! kill -USR1 "$game" 2> /dev/null; then
    echo "side_by_side: $name ended before its sample (log: $(tail -3 "$work/$name.log"))" >&2
    return 1
  fi
  sleep "$sample"
  kill -USR2 "$game" 2> /dev/null || true
  sleep 0.3
  [ -n "$shots" ] && import -window "$window" "$shots/$name-$(date +%s%N).png" 2> /dev/null
  xdotool keyup "$key"
  kill "$game" 2> /dev/null
  for _ in $(seq 30); do kill -0 "$game" 2> /dev/null || break; sleep 0.1; done
  kill -9 "$game" 2> /dev/null || true
  wait "$game" 2> /dev/null || true
}

run_xmoto() {
  local out=$1
  run_game xmoto "0.6|X-Moto" Up "$work/frames" \
    "$xmoto" --configpath "$work/xmoto" --nowww --nosound --noLog -win -res 960x640 --timedemo \
    -p bench -l "$xmoto_level" && cut -d' ' -f1 "$work/frames" >> "$out"
}

run_kestrova() {
  local out=$1 documents
  documents=$(mktemp -d "$work/documents-XXXXXX")
  run_game kestrova Kestrova x "$work/frames" \
    "$kestrova" --level "$kestrova_level" --device phone-hd --documents "$documents" &&
    awk '$2 != "-" { print $2 }' "$work/frames" >> "$out"
}

# median_p95 FILE: "<frames> <median> <p95>" of the figures in FILE (nearest rank).
median_p95() {
  sort -g "$1" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print 0, 0, 0; exit }
    printf "%d %.2f %.2f\n", NR, v[int(0.5 * (NR - 1) + 0.5) + 1], v[int(0.95 * (NR - 1) + 0.5) + 1] }'
}

echo "cores $cores, LP_NUM_THREADS=$threads, $rounds rounds of $runs starts a game, ${sample} s sampled a start"
echo "X-Moto $("$xmoto" --help 2>&1 | head -1 | sed 's/^X-Moto //') level $xmoto_level, uncapped, swap to swap, Up held"
echo "Kestrova $(git -C "$(dirname "$0")" rev-parse --short HEAD 2>/dev/null) level $kestrova_level, phone-hd, event wait to swap end, X held"
: > "$work/xmoto-all"
: > "$work/kestrova-all"
for round in $(seq "$rounds"); do
  echo "round $round: $(uptime | sed 's/^ *//')"
  : > "$work/xmoto-round"
  : > "$work/kestrova-round"
  # The order alternates from round to round, so a drift in the machine's load weighs alike.
  for run in $(seq "$runs"); do
    if [ $(((round + run) % 2)) -eq 0 ]; then
      run_xmoto "$work/xmoto-round"
      run_kestrova "$work/kestrova-round"
    else
      run_kestrova "$work/kestrova-round"
      run_xmoto "$work/xmoto-round"
    fi
  done
  read -r xn xm xp < <(median_p95 "$work/xmoto-round")
  read -r kn km kp < <(median_p95 "$work/kestrova-round")
  printf "  X-Moto   %5d frames  median %6.2f ms  p95 %6.2f ms\n" "$xn" "$xm" "$xp"
  printf "  Kestrova %5d frames  median %6.2f ms  p95 %6.2f ms\n" "$kn" "$km" "$kp"
  cat "$work/xmoto-round" >> "$work/xmoto-all"
  cat "$work/kestrova-round" >> "$work/kestrova-all"
done
echo "after: $(uptime | sed 's/^ *//')"

read -r xn xm xp < <(median_p95 "$work/xmoto-all")
read -r kn km kp < <(median_p95 "$work/kestrova-all")
echo
echo "| figure (all rounds) | X-Moto | Kestrova | ratio |"
echo "|---|---|---|---|"
awk -v xm="$xm" -v km="$km" -v xp="$xp" -v kp="$kp" -v xn="$xn" -v kn="$kn" 'BEGIN {
  printf "| driving frame at 960x640, median | %.2f ms | %.2f ms | %.2f |\n", xm, km, (xm > 0 ? km / xm : 0)
  printf "| the same, 95th percentile | %.2f ms | %.2f ms | %.2f |\n", xp, kp, (xp > 0 ? kp / xp : 0)
  printf "| frames sampled | %d | %d | |\n", xn, kn }'
