# The step engine of the walks (PreGameWalk.sh, CharCreateWalk.sh), sourced
# by them: the road walked as a player walks it, under a virtual X display.
# The run command's local realm and client start, then one step after
# another from the walk's table: each is typed or clicked with xdotool,
# awaited by lines of the client's output, and pictured: the window is
# captured until it matches the step's reference picture
# (<references>/<step>.png) within the UI pictures' tolerance
# (Tools/PictureMatch.py) on two captures in a row, or the step's time is
# up. A step that fails says its name and why, and keeps its picture, the
# reference and a picture of the difference in the shots folder.
# HM_WALK_RENEW=1 writes each step's settled picture as its new reference
# instead of comparing (after an intended change of a screen; look at them
# before committing).
#
# A walk script defines walk_steps (its table on standard output), sources
# this file and calls
#   walk_outer <build folder> <shots folder> <display size WxH> [words for the inside]
# outside the display (it runs the script again inside one with --inner),
# then, inside, after "--inner":
#   walk_inner_start <build folder> <shots folder> <home> <references> [client arguments]
#   walk_run [variant]
# Environment the script exports before walk_outer reaches the realm and the
# client (HM_REALM_OPTIONS, HM_UI_...).
#
# The table: one step a row, "name | actions | awaited | flags".
# Actions, separated by ";":
#   type TEXT      typed, with @ACCOUNT@, @PASSWORD@ and @WRONG@ (a wrong
#                  password of the same length as the right one) put in
#   key KEY...     xdotool key names
#   click PLACE    the centre of a control as a screen last logged it
#                  ("<screen>: place PLACE x y", such as "Character select:
#                  place Play 1189 684"); "click PLACE DX DY" clicks that far
#                  from it (window pixels)
#   click X Y      window pixels at 1280 x 720, scaled to the window's size
#   doubleclick PLACE  two clicks at a logged place, as a double click
#   clear N        N backspaces
#   hold KEY SECS  the key held down that long, then let go
#   drag B X Y DX DY  mouse button B (1 left, 3 right) pressed at X Y
#                  (window pixels at 1280 x 720, scaled) and let go DX DY
#                  further, in ten relative moves (a button that holds the
#                  pointer, as mouse-look does, sees only relative motion)
#   dragto B FROM TO  mouse button B pressed at the logged place FROM and
#                  let go at the logged place TO, in ten moves
#   hover X Y      the pointer moved to window pixels X Y at 1280 x 720
#                  (scaled) without a button, and kept there until the
#                  step's picture is taken instead of resting
#   hover PLACE    the same over the centre of a control as a screen last
#                  logged it (as for click)
#   wheel up|down N [X Y]  N notches of the mouse wheel (with the pointer moved to X Y
#                    first; without, where it rests, at the top right)
#   login          the login screen's account and password typed, then Enter
#   slot           the realm adds a character slot (it tells the client with
#                  the answer to the client's next request)
#   offer          the world's merchant offers his services again (-merchant)
#   release        the realm lets the map load it holds go (-holdtravel)
#   await REGEX    waits for a line of the client's output since the step's
#                  actions began (a dialog that must be open before typing)
#   awaitrest REGEX  the same, then waits for the interface to come to rest
#                  after that line (a window that takes clicks only once it
#                  has faded in and stopped moving)
#   mark NAME      notes how far the client's sound recording has come
#                  (walk_sound_mark)
# Awaited: extended regular expressions separated by ";", each matched in
# turn against the lines the client wrote (its log and its terminal) since
# the step's actions began (for a step without actions: since the last
# step's); empty: none (the picture is awaited). Once they are there and
# the client has come to rest after them, the picture is taken.
# (A pattern holds neither "|" nor ";", the separators.)
# Flags: "nopicture" (the step is awaited only), "fleeting" (what the step
# pictures shows only for a few seconds, as a notice does: the picture is
# taken once the client is at rest, without waiting for it to hold still,
# and one capture like the reference passes), "crop=WxH+X+Y" (only that
# rectangle of the window's pixels is pictured, for a step about one small
# control), and variant names: the step is walked only in those variants
# (none: in every variant).

# Seconds a step may take: for its awaited lines, then for its picture.
STEP_WAIT=${HM_WALK_STEP_WAIT:-90}
PICTURE_WAIT=${HM_WALK_PICTURE_WAIT:-30}
# Seconds without a newer rest after which a rest the client logged before
# the walk finished its actions is taken (walk_await_rest).
REST_GRACE=${HM_WALK_REST_GRACE:-3}
# The line the client writes each time its interface has come to rest
# after a change (ten frames without a redraw, fade, dimming or a texture,
# fetch or string file it waits for): "Debug: Ui: at rest N".
WALK_REST_LINE='^Debug: Ui: at rest [0-9]+$'

walk_name=$(basename "$0" .sh)

# The programs a walk needs (a missing one skips it, or fails it in CI).
walk_need() {
  . "$walk_here/../../TestNeed.sh"
  test_need xvfb-run import xdotool /usr/bin/python3
  if ! /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
    case "${CI:-}" in
      "" | 0 | false | FALSE | False) echo "skipped: Pillow (python3-pil) is missing" >&2; exit 77 ;;
      *) echo "Pillow (python3-pil) is missing; CI needs it installed (./hm.sh test installs it)" >&2; exit 1 ;;
    esac
  fi
}
walk_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Outside the display: a private home, the realm's loopback addresses at
# random, then the script again inside a virtual display of the size
# given. Returns the inside's status; on a failure the terminal output and
# the client's last lines are shown. The client's and the realm's logs stay
# beside the pictures.
walk_outer() {
  local build shots size=$3
  build=$(cd "$1" && pwd)
  mkdir -p "$2"
  shots=$(cd "$2" && pwd)
  shift 3
  rm -f "$shots"/*.png "$shots"/*.txt
  walk_home=$(mktemp -d)
  trap 'rm -rf "$walk_home"' EXIT
  mkdir -m 700 "$walk_home/run"
  export HOME="$walk_home" XDG_RUNTIME_DIR="$walk_home/run" XDG_DATA_HOME="$walk_home/data" \
    XDG_CONFIG_DIRS="$walk_home/none" HM_LOG_STDERR=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    ALSOFT_DRIVERS=null
  # (The X and Mesa libraries keep allocations until exit.)
  export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  # A virtual display that fails to come up (two walks starting together
  # can race for one display number) never starts the realm: such a start
  # is tried again on another number.
  local status=0 attempt
  for attempt in 1 2 3; do
    status=0
    xvfb-run -a -n $((100 + ($$ + 1700 * attempt) % 5000)) -s "-screen 0 ${size}x24" \
      bash "$0" --inner "$build" "$shots" "$walk_home" "$@" || status=$?
    [ $status != 0 ] && [ ! -e "$walk_home/realm.out" ] || break
    echo "$walk_name: the virtual display did not start (status $status); trying again" >&2
  done
  cp "$walk_home/realm.err" "$shots/client.log" 2>/dev/null || true
  cp "$walk_home/realm/realm.log" "$shots/realm.log" 2>/dev/null || true
  if [ $status != 0 ]; then
    echo "--- terminal"; cat "$walk_home/realm.out" 2>/dev/null || true
    echo "--- client log (last lines)"
    grep -E "Character (create|select)|Login:|Loading:|Ui:|Error" "$walk_home/realm.err" 2>/dev/null |
      grep -v " place " | tail -n 40 || true
  fi
  return $status
}

# Inside the display: the realm and the client (their output in the home
# folder), stopped when the script ends.
walk_inner_start() {
  walk_build=$1 walk_shots=$2 walk_home=$3 walk_references=$4
  shift 4
  walk_realm=$walk_home/realm
  # The display answers once its server is up (a loaded machine starts it
  # slowly).
  local deadline=$((SECONDS + 30)) geometry
  until geometry=$(xdotool getdisplaygeometry 2>/dev/null) && [ -n "$geometry" ]; do
    [ $SECONDS -lt $deadline ] || { echo "$walk_name: the display $DISPLAY does not answer" >&2; exit 1; }
    sleep 0.2
  done
  read -r walk_width walk_height <<<"$geometry"
  bash "$walk_here/LocalRealm.sh" "$walk_build" "$walk_realm" "$@" \
    >"$walk_home/realm.out" 2>"$walk_home/realm.err" &
  walk_pid=$!
  trap walk_stop_client EXIT
}

# The client's sound recording (HM_SOUND_RECORD, a WAV of 16-bit stereo
# after its 44-byte header) has grown to this many frames: noted as
# "NAME FRAMES" in the shots folder's sound-marks.txt.
walk_sound_mark() {
  local bytes=0
  [ -z "${HM_SOUND_RECORD:-}" ] || [ ! -f "$HM_SOUND_RECORD" ] || bytes=$(stat -c %s "$HM_SOUND_RECORD")
  [ "$bytes" -ge 44 ] || bytes=44
  echo "$1 $(((bytes - 44) / 4))" >>"$walk_shots/sound-marks.txt"
}

walk_stop_client() {
  kill -TERM $walk_pid 2>/dev/null || true
  wait $walk_pid 2>/dev/null || true
}

walk_fail() {
  import -window root "$walk_shots/$step.failed.png" 2>/dev/null || true
  echo "$walk_name: step $step: $*" >&2
  exit 1
}

# Where the client's two outputs stand now ("log-lines terminal-lines"): a
# step waits for lines after.
walk_mark() {
  echo "$(wc -l <"$walk_home/realm.err") $(wc -l <"$walk_home/realm.out")"
}

# The number of the first log line after the mark that matches the pattern
# (0 for a line of the terminal output after the mark); nothing when none
# does yet.
walk_find() {
  local err=${1% *} out=${1#* }
  WALK_PATTERN=$2 awk -v from="$err" 'BEGIN { p = ENVIRON["WALK_PATTERN"] }
    NR > from && $0 ~ p { print NR; exit }' "$walk_home/realm.err"
  WALK_PATTERN=$2 awk -v from="$out" 'BEGIN { p = ENVIRON["WALK_PATTERN"] }
    NR > from && $0 ~ p { print 0; exit }' "$walk_home/realm.out"
}

# Waits until a line after the mark matches the pattern; prints the number
# of the log line that matched (0: a terminal line).
walk_await() {
  local from=$1 pattern=$2 deadline=$((SECONDS + STEP_WAIT)) found
  while :; do
    found=$(walk_find "$from" "$pattern" | head -n 1)
    [ -z "$found" ] || { echo "$found"; return; }
    kill -0 $walk_pid 2>/dev/null || walk_fail "the client ended while waiting for \"$pattern\""
    [ $SECONDS -lt $deadline ] || walk_fail "no \"$pattern\" within $STEP_WAIT s"
    sleep 0.1
  done
}

# Once the client logs when its interface comes to rest, a picture waits
# for a rest logged after the first log line given (the later of the step's
# last action and its last awaited line). The client logs a rest once per
# stillness, ten frames after the last change: when that came before the
# walk could count the log's lines after its actions (a loaded machine), no
# later rest comes. So a rest logged after the second line given (the later
# of the step's start and its last awaited line) stands for it once
# REST_GRACE seconds pass without a later one; the picture is taken only
# once it holds still all the same.
walk_await_rest() {
  grep -qE -- "$WALK_REST_LINE" "$walk_home/realm.err" 2>/dev/null || return 0
  local after=$1 floor=$2 deadline=$((SECONDS + STEP_WAIT)) grace=$((SECONDS + REST_GRACE)) found
  while :; do
    found=$(walk_find "$after $(wc -l <"$walk_home/realm.out")" "$WALK_REST_LINE" | head -n 1)
    [ -z "$found" ] || return 0
    if [ $SECONDS -ge $grace ]; then
      found=$(walk_find "$floor 999999999" "$WALK_REST_LINE" | head -n 1)
      [ -z "$found" ] || return 0
    fi
    kill -0 $walk_pid 2>/dev/null || walk_fail "the client ended while waiting for \"$WALK_REST_LINE\""
    [ $SECONDS -lt $deadline ] || walk_fail "no \"$WALK_REST_LINE\" within $STEP_WAIT s"
    sleep 0.1
  done
}

# The centre of a control as a screen last logged it.
walk_place() {
  { grep -E ": place $1 [0-9]+ [0-9]+$" "$walk_home/realm.err" || true; } | tail -n 1 |
    awk '{print $(NF-1), $NF}'
}

walk_secret() {
  case $1 in
    @PASSWORD@) head -n 1 "$walk_realm/password" ;;
    @WRONG@) od -An -tx1 -N8 /dev/urandom | tr -d ' \n' | tr 0-9a-f g-v; echo ;;
    @ACCOUNT@) awk '/account "/ { sub(/.*account "/, ""); sub(/".*/, ""); print; exit }' "$walk_home/realm.out" ;;
    *) printf '%s\n' "$1" ;;
  esac
}

walk_act() {
  [ $# -gt 0 ] || return 0
  local verb=$1 at
  shift
  case $verb in
    type) xdotool type --delay 15 -- "$(walk_secret "$*")" ;;
    key) xdotool key --delay 60 "$@" ;;
    clear) xdotool key --delay 20 --repeat "$1" BackSpace ;;
    hold)
      xdotool keydown "$1"
      sleep "$2"
      xdotool keyup "$1"
      ;;
    drag)
      local x=$(($2 * walk_width / 1280)) y=$(($3 * walk_height / 720)) i
      xdotool mousemove "$x" "$y"
      xdotool mousedown "$1"
      for i in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.05
        xdotool mousemove_relative -- "$(($4 / 10))" "$(($5 / 10))"
      done
      xdotool mouseup "$1"
      ;;
    dragto)
      local from_at to_at fx fy tx ty i
      from_at=$(walk_place "$2")
      to_at=$(walk_place "$3")
      [ -n "$from_at" ] || walk_fail "no place logged for $2"
      [ -n "$to_at" ] || walk_fail "no place logged for $3"
      read -r fx fy <<<"$from_at"
      read -r tx ty <<<"$to_at"
      xdotool mousemove "$fx" "$fy"
      xdotool mousedown "$1"
      for i in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.05
        xdotool mousemove "$((fx + (tx - fx) * i / 10))" "$((fy + (ty - fy) * i / 10))"
      done
      sleep 0.1
      xdotool mouseup "$1"
      ;;
    hover)
      if [[ $1 =~ ^[0-9]+$ ]]; then
        walk_pointer_held="$(($1 * walk_width / 1280)) $(($2 * walk_height / 720))"
      else
        walk_pointer_held=$(walk_place "$1")
        [ -n "$walk_pointer_held" ] || walk_fail "no place logged for $1"
      fi
      # shellcheck disable=SC2086
      xdotool mousemove $walk_pointer_held
      ;;
    wheel)
      local button=4
      [ "$1" = up ] || button=5
      [ -z "${3:-}" ] || xdotool mousemove $(($3 * walk_width / 1280)) $(($4 * walk_height / 720))
      xdotool click --repeat "$2" --delay 150 "$button"
      ;;
    click)
      if [[ $1 =~ ^[0-9]+$ ]]; then
        at="$(($1 * walk_width / 1280)) $(($2 * walk_height / 720))"
      else
        at=$(walk_place "$1")
        [ -n "$at" ] || walk_fail "no place logged for $1"
        [ $# -lt 3 ] || at="$((${at% *} + $2)) $((${at#* } + $3))"
      fi
      # shellcheck disable=SC2086
      xdotool mousemove $at click 1
      ;;
    doubleclick)
      at=$(walk_place "$1")
      [ -n "$at" ] || walk_fail "no place logged for $1"
      # shellcheck disable=SC2086
      xdotool mousemove $at click --repeat 2 --delay 120 1
      ;;
    login)
      xdotool type --delay 15 -- "$(walk_secret @ACCOUNT@)"
      xdotool key Tab
      xdotool type --delay 15 -- "$(walk_secret @PASSWORD@)"
      xdotool key Return
      ;;
    slot) kill -USR1 "$(cat "$walk_realm/realm.pid")" ;;
    offer) kill -USR2 "$(cat "$walk_realm/realm.pid")" ;;
    release) kill -s RTMIN "$(cat "$walk_realm/realm.pid")" ;;
    mark) walk_sound_mark "$1" ;;
    await) walk_await "$from" "$*" >/dev/null ;;
    awaitrest)
      at=$(walk_await "$from" "$*")
      [ "$at" != 0 ] || at=$(wc -l <"$walk_home/realm.err")
      walk_await_rest "$at" "$at"
      ;;
    *) walk_fail "unknown action \"$verb\"" ;;
  esac
}

# The window's picture for the step: compared until it matches the
# reference on two captures in a row, or, when renewing, taken until it
# holds still (for a fleeting step: one capture).
walk_capture() {
  if [ -n "${walk_crop:-}" ]; then
    import -window root -crop "$walk_crop" +repage "$1"
  else
    import -window root "$1"
  fi
}

# Whether the connection indicator's download icon is hidden (the last line
# it logged about it, if any, says so).
walk_downloads_quiet() {
  [ "$({ grep -E '^Debug: ConnStatus: download icon (shown|hidden)$' "$walk_home/realm.err" || true; } | tail -n 1)" != \
    "Debug: ConnStatus: download icon shown" ]
}

walk_picture() {
  local shot=$walk_shots/$step.png reference=$walk_references/$step.png
  local deadline=$((SECONDS + PICTURE_WAIT)) needed=2
  [[ "${flags:-}" != *" fleeting "* ]] || needed=1
  if [ "${HM_WALK_RENEW:-0}" = 1 ] && [ $needed = 1 ]; then
    mkdir -p "$walk_references"
    walk_capture "$shot"
    cp "$shot" "$reference"
    echo "$walk_name: step $step: reference renewed"
    return
  fi
  if [ "${HM_WALK_RENEW:-0}" = 1 ]; then
    # Settled: the same picture, within the pictures' tolerance, for two
    # seconds (a blinking caret or a running border stays within it; files
    # arriving from the file server change more until then), with the
    # connection indicator's download icon hidden: it shows while files
    # arrive and for 3 s after, and is in no reference.
    mkdir -p "$walk_references"
    local last=$walk_shots/$step.last.png same=0
    walk_capture "$last"
    while [ $same -lt 4 ]; do
      sleep 0.5
      walk_capture "$shot"
      if walk_downloads_quiet && /usr/bin/python3 "$walk_here/../../PictureMatch.py" "$last" "$shot" >/dev/null; then
        same=$((same + 1))
      else
        same=0
        mv "$shot" "$last"
      fi
      [ $SECONDS -lt $deadline ] || walk_fail "the window did not hold still within $PICTURE_WAIT s"
    done
    rm -f "$last"
    cp "$shot" "$reference"
    echo "$walk_name: step $step: reference renewed"
    return
  fi
  [ -f "$reference" ] || walk_fail "no reference picture $reference (HM_WALK_RENEW=1 makes one)"
  local matched=0
  while :; do
    walk_capture "$shot"
    if /usr/bin/python3 "$walk_here/../../PictureMatch.py" "$reference" "$shot" "$walk_shots/$step.difference.png" \
      >"$walk_shots/$step.match.txt"; then
      matched=$((matched + 1))
      if [ $matched -ge $needed ]; then
        rm -f "$walk_shots/$step.difference.png" "$walk_shots/$step.match.txt"
        echo "$walk_name: step $step: matches its reference"
        return
      fi
    else
      matched=0
    fi
    if [ $SECONDS -ge $deadline ] || ! kill -0 $walk_pid 2>/dev/null; then
      cp "$reference" "$walk_shots/$step.reference.png"
      walk_fail "the window is unlike its reference within $PICTURE_WAIT s: $(cat "$walk_shots/$step.match.txt")" \
        "(kept: $shot, $walk_shots/$step.reference.png, $walk_shots/$step.difference.png;" \
        "after an intended change of the screen: HM_WALK_RENEW=1 bash $0 <build folder> <shots folder> ${walk_variant:-})"
    fi
    sleep 0.2
  done
}

# The pointer rests where no screen of the road has anything to hover (it
# must be over the window, which then has the keyboard on a bare server),
# unless the step's hover action holds it elsewhere.
walk_rest_pointer() {
  if [ -n "${walk_pointer_held:-}" ]; then
    # shellcheck disable=SC2086
    xdotool mousemove $walk_pointer_held
    return
  fi
  xdotool mousemove $((1240 * walk_width / 1280)) $((40 * walk_height / 720))
}

# Walks the table's steps for the variant.
walk_run() {
  walk_variant=${1:-}
  local actions awaited flags list action pattern last floor from=0
  from="0 0"
  while IFS='|' read -r step actions awaited flags; do
    step=$(echo $step)
    [ -n "$step" ] || continue
    flags=" $(echo $flags) "
    local variants=${flags// nopicture / }
    variants=${variants// fleeting / }
    walk_crop=$(grep -oE 'crop=[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' <<<"$flags" | cut -d= -f2 || true)
    [ -z "$walk_crop" ] || variants=${variants// crop=$walk_crop / }
    if [ -n "$(echo $variants)" ] && [[ "$variants" != *" $walk_variant "* ]]; then
      continue
    fi
    # A step without actions awaits what the last step's actions led to.
    [ -z "$(echo $actions)" ] || from=$(walk_mark)
    walk_pointer_held=
    walk_rest_pointer
    IFS=';' read -ra list <<<"$actions"
    for action in "${list[@]}"; do
      # shellcheck disable=SC2086
      walk_act $action
    done
    walk_rest_pointer
    # The interface comes to rest after what the actions changed (a step
    # without actions: after what the last step's actions led to).
    last=${from% *}
    floor=$last
    [ -z "$(echo $actions)" ] || last=$(wc -l <"$walk_home/realm.err")
    IFS=';' read -ra list <<<"$awaited"
    for pattern in "${list[@]}"; do
      pattern=$(echo "$pattern" | sed 's/^ *//; s/ *$//')
      [ -n "$pattern" ] || continue
      local at
      at=$(walk_await "$from" "$pattern")
      [ "$at" = 0 ] || [ "$at" -le "$last" ] || last=$at
      [ "$at" = 0 ] || [ "$at" -le "$floor" ] || floor=$at
    done
    if [[ "$flags" != *" nopicture "* ]]; then
      walk_await_rest "$last" "$floor"
      walk_picture
    fi
    echo "$walk_name: step $step done"
    # A walk that covers only its first steps ends after WALK_LAST_STEP.
    [ "$step" != "${WALK_LAST_STEP:-}" ] || break
  done < <(walk_steps)
}
