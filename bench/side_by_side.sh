#!/usr/bin/env bash
# The level's frame in the window, Kestrova beside X-Moto, in one Xvfb session:
# both at 960x640, a level driven with the accelerator held, pinned to the same
# cores with the same number of llvmpipe threads, the two games alternating for
# a number of rounds. The frames are stamped by the preloaded frame_stamp
# library. Kestrova paces its frames and its frame is the busy part, from the
# return of SDL's event wait to the end of the swap. X-Moto runs twice: uncapped
# (--timedemo), its frame swap to swap, and paced by its own frame cap, its
# frame the busy part too, from the return of its delay to the end of the swap:
# the same measure as Kestrova's (a frame after an idle wait need not cost
# what one of a run of frames back to back does).
#
#   bench/side_by_side.sh [BUILD_DIR]        (default: build)
#
# Settings (environment): CORES (taskset list, default 4-7), LP_NUM_THREADS
# (default 4), ROUNDS (3), RUNS (game starts per round and game, 3), SAMPLE
# (seconds sampled per start, 2.5), XMOTO_LEVEL (_iL20_), KESTROVA_LEVEL (1),
# XMOTO (the X-Moto program), FRAME_STAMP (the stamping library, default
# BUILD_DIR/bench/libframe_stamp.so; any build's will do, for a build of a
# commit that has none), SHOTS (a folder: a screenshot of each window right
# after each sample, to check that a level was being driven).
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
stamp=${FRAME_STAMP:-$build/bench/libframe_stamp.so}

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

# run_game NAME WINDOW_TITLE KEY COLUMN OUT COMMAND...: starts the game pinned
# and stamped, waits for its window, holds KEY, samples SAMPLE seconds and
# appends COLUMN of the frames (1: swap to swap, 2: wait return to swap end)
# to OUT.
run_game() {
  local name=$1 title=$2 key=$3 column=$4 out=$5
  shift 5
  local frames=$work/frames
  rm -f "$frames"
  FRAME_STAMP_FILE=$frames LP_NUM_THREADS=$threads LD_PRELOAD=$stamp \
    taskset -c "$cores" "$@" > "$work/$name.log" 2>&1 &
  local game=$!
  local window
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
  if [ -n "$shots" ]; then import -window "$window" "$shots/$name-$(date +%s%N).png" 2> /dev/null || true; fi
  xdotool keyup "$key"
  kill "$game" 2> /dev/null
  for _ in $(seq 30); do kill -0 "$game" 2> /dev/null || break; sleep 0.1; done
  kill -9 "$game" 2> /dev/null || true
  wait "$game" 2> /dev/null || true
  awk -v column="$column" '$column != "-" { print $column }' "$frames" >> "$out"
}

# run NAME OUT: one start of the game NAME.
run() {
  local xmoto_options=(--configpath "$work/xmoto" --nowww --nosound --noLog -win -res 960x640 -p bench -l "$xmoto_level")
  case $1 in
    xmoto) run_game xmoto "0.6|X-Moto" Up 1 "$2" "$xmoto" "${xmoto_options[@]}" --timedemo ;;
    xmoto-paced) run_game xmoto-paced "0.6|X-Moto" Up 2 "$2" "$xmoto" "${xmoto_options[@]}" ;;
    kestrova)
      local documents
      documents=$(mktemp -d "$work/documents-XXXXXX")
      run_game kestrova Kestrova x 2 "$2" "$kestrova" --level "$kestrova_level" --device phone-hd --documents "$documents"
      ;;
  esac
}

# median_p95 FILE: "<frames> <median> <p95>" of the figures in FILE (nearest rank).
median_p95() {
  sort -g "$1" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print 0, 0, 0; exit }
    printf "%d %.2f %.2f\n", NR, v[int(0.5 * (NR - 1) + 0.5) + 1], v[int(0.95 * (NR - 1) + 0.5) + 1] }'
}

# ratio A B: A / B to two places.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'
}

games=(xmoto xmoto-paced kestrova)
declare -A label=([xmoto]="X-Moto uncapped, swap to swap" [xmoto-paced]="X-Moto paced, busy part"
  [kestrova]="Kestrova paced, busy part")
echo "cores $cores, LP_NUM_THREADS=$threads, $rounds rounds of $runs starts a game, ${sample} s sampled a start"
echo "X-Moto $("$xmoto" --help 2>&1 | head -1 | sed 's/^X-Moto //'), level $xmoto_level, Up held"
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2> /dev/null)
commit=$(git -C "${source:-.}" rev-parse --short HEAD 2> /dev/null || echo "unknown commit")
echo "Kestrova built in $build from $commit, level $kestrova_level, phone-hd, X held"
for game in "${games[@]}"; do : > "$work/$game-all"; done
for round in $(seq "$rounds"); do
  echo "round $round: $(uptime | sed 's/^ *//')"
  for game in "${games[@]}"; do : > "$work/$game-round"; done
  # The order turns from start to start, so a drift in the machine's load weighs alike.
  for run in $(seq "$runs"); do
    for i in 0 1 2; do
      game=${games[$(((round + run + i) % 3))]}
      run "$game" "$work/$game-round" || true
    done
  done
  declare -A medians=() p95s=()
  for game in "${games[@]}"; do
    read -r n median p95 < <(median_p95 "$work/$game-round")
    printf "  %-31s %5d frames  median %6.2f ms  p95 %6.2f ms\n" "${label[$game]}" "$n" "$median" "$p95"
    medians[$game]=$median p95s[$game]=$p95
    cat "$work/$game-round" >> "$work/$game-all"
  done
  echo "  Kestrova / X-Moto uncapped: median $(ratio "${medians[kestrova]}" "${medians[xmoto]}")," \
    "p95 $(ratio "${p95s[kestrova]}" "${p95s[xmoto]}"); / X-Moto paced: median" \
    "$(ratio "${medians[kestrova]}" "${medians[xmoto-paced]}"), p95 $(ratio "${p95s[kestrova]}" "${p95s[xmoto-paced]}")"
done
echo "after: $(uptime | sed 's/^ *//')"

read -r xn xm xp < <(median_p95 "$work/xmoto-all")
read -r pn pm pp < <(median_p95 "$work/xmoto-paced-all")
read -r kn km kp < <(median_p95 "$work/kestrova-all")
echo
echo "All rounds; ratio = Kestrova / X-Moto (uncapped, as the figures were taken before; paced, the same measure as ours)"
echo "| driving frame at 960x640 | X-Moto uncapped | X-Moto paced | Kestrova | ratio to uncapped | ratio to paced |"
echo "|---|---|---|---|---|---|"
echo "| median | $xm ms | $pm ms | $km ms | $(ratio "$km" "$xm") | $(ratio "$km" "$pm") |"
echo "| 95th percentile | $xp ms | $pp ms | $kp ms | $(ratio "$kp" "$xp") | $(ratio "$kp" "$pp") |"
echo "| frames sampled | $xn | $pn | $kn | | |"
