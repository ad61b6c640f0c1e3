#!/usr/bin/env bash
# Character creation walked as a player walks it, under a virtual X display:
# the local realm and the client, the login, the select screen's Create,
# then each creation step by keyboard (arrow keys on the cards and in the
# grids, the name typed) and by mouse (the step buttons and the step bar),
# the name the realm says is taken, its error box, a new name, the created
# character and its entry into the world. Each step waits for a line of the
# client's log and then for the window's picture to match the step's
# reference (TestData/CharCreateWalk/<step>.png) within the UI pictures'
# tolerance (Tools/PictureMatch.py). A step that fails says its name and
# why, and keeps its picture, the reference and a picture of the difference
# in the shots folder.
#
#   CharCreateWalk.sh <build folder> <shots folder>
#
# HM_WALK_RENEW=1 writes each step's settled picture as its new reference
# instead of comparing (after an intended change of a screen; look at them
# before committing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../TestNeed.sh"
test_need xvfb-run import compare xdotool /usr/bin/python3
if ! /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  case "${CI:-}" in
    "" | 0 | false | FALSE | False) echo "skipped: Pillow (python3-pil) is missing" >&2; exit 77 ;;
    *) echo "Pillow (python3-pil) is missing; CI needs it installed (./hm.sh test installs it)" >&2; exit 1 ;;
  esac
fi

# The steps, one a row: name | actions | awaited log line | picture (yes/no).
# Actions, separated by ";": "type TEXT", "key KEY..." (xdotool key names),
# "click PLACE" (the centre of a control as the screen last logged it:
# "Character select: place PLACE x y" or "Character create: place PLACE x y"),
# "click X Y" (window pixels),
# "clear N" (N backspaces). The awaited text is an extended regular
# expression matched against the lines the client logged since the step's
# actions began (for a step without actions: since the last step's).
walk_steps() {
  cat <<'STEPS'
select       | login                                   | Character select: places logged                   | no
play-mode    | click CharCreate                        | Character select: creation asked for slot         | yes
chapter      | click 1189 684                          | Character create: places logged                   | no
profession   | key Right; click StateNext              | Character create: step 1                          | yes
sex          | key Right Right; click StateNext        | Character create: step 2                          | yes
appearance   | key Left; click StateNext               | Character create: step 3                          | yes
body         | key Right Down; click StateNext         | Character create: step 4                          | yes
chapter-back | click Step0                             | Character create: step 0                          | yes
name         | click Step5                             | Character create: step 5                          | yes
name-taken   | type Taken Name; click StateCreate | Character create: refused with code 25 | yes
name-again   | key Return; clear 12; type Mira Thorn | Character create: may create | yes
created      | click StateCreate                       | Ui: the created character enters the world        | no
loading      |                                         | Ui: the loading screen shows for map              | no
in-world     |                                         | Ui: connected to the game server                  | no
STEPS
}

# Seconds a step may take: for its awaited line, then for its picture.
STEP_WAIT=${HM_WALK_STEP_WAIT:-90}
PICTURE_WAIT=${HM_WALK_PICTURE_WAIT:-30}

if [ "${1:-}" != --inner ]; then
  build=$(cd "$1" && pwd)
  mkdir -p "$2"
  shots=$(cd "$2" && pwd)
  rm -f "$shots"/*.png
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_DIRS="$home/none" \
    HM_LOG_STDERR=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ALSOFT_DRIVERS=null
  export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already, so the login leads straight to the
  # select screen, and a slot is free for the new character.
  export HM_REALM_OPTIONS="-eulaversion=25 -extraslots 1"
  # The creation screen's random start (sex, looks, dye) is the same in
  # every run, and so are its pictures.
  export HM_UI_CREATE_SEED=52
  status=0
  xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x720x24" \
    bash "$0" --inner "$build" "$shots" "$home" || status=$?
  if [ $status != 0 ]; then
    cp "$home/realm.err" "$shots/client.log" 2>/dev/null || true
    cp "$home/realm/realm.log" "$shots/realm.log" 2>/dev/null || true
    echo "--- terminal"; cat "$home/realm.out" 2>/dev/null || true
    echo "--- client log (last lines)"
    grep -E "Character (create|select)|Ui:|MissionCli|Error" "$home/realm.err" 2>/dev/null | tail -n 40 || true
  fi
  exit $status
fi

# Inside the virtual display.
shift
build=$1 shots=$2 home=$3
realm=$home/realm
references=$here/TestData/CharCreateWalk
renew=${HM_WALK_RENEW:-0}
match() { /usr/bin/python3 "$here/../../PictureMatch.py" "$@"; }

bash "$here/LocalRealm.sh" "$build" "$realm" >"$home/realm.out" 2>"$home/realm.err" &
pid=$!
stop_client() {
  kill -TERM $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
}
trap stop_client EXIT

fail() {
  import -window root "$shots/$step.failed.png" 2>/dev/null || true
  echo "CharCreateWalk: step $step: $*"
  exit 1
}

# Lines of the client's log so far: a step waits for lines after them.
mark() { wc -l <"$home/realm.err"; }

# Waits until a line after the mark matches the pattern.
await() {
  local from=$1 pattern=$2 deadline=$((SECONDS + STEP_WAIT))
  until tail -n +$((from + 1)) "$home/realm.err" | grep -qE -- "$pattern"; do
    kill -0 $pid 2>/dev/null || fail "the client ended while waiting for \"$pattern\""
    [ $SECONDS -lt $deadline ] || fail "no \"$pattern\" within $STEP_WAIT s"
    sleep 0.1
  done
}

# The centre of a control as the screens last logged it.
place() {
  grep -E "Character (select|create): place $1 " "$home/realm.err" | tail -n 1 | awk '{print $(NF-1), $NF}'
}

act() {
  [ $# -gt 0 ] || return 0
  local verb=$1
  shift
  case $verb in
    login)
      await 0 "Login: the login screen is placed"
      xdotool mousemove 640 288 click 1
      xdotool type --delay 15 "tester@realm.test"
      xdotool key Tab
      xdotool type --delay 15 "$(head -n 1 "$realm/password")"
      xdotool key Return
      ;;
    type) xdotool type --delay 15 -- "$*" ;;
    key) xdotool key --delay 60 "$@" ;;
    clear) xdotool key --delay 20 --repeat "$1" BackSpace ;;
    click)
      local at=${2:+$1 $2}
      [ -n "$at" ] || at=$(place "$1")
      [ -n "$at" ] || fail "no place logged for $1"
      # shellcheck disable=SC2086
      xdotool mousemove $at click 1
      ;;
    *) fail "unknown action \"$verb\"" ;;
  esac
}

# The window's picture for the step: compared until it matches the
# reference, or, when renewing, taken until it holds still.
picture() {
  local shot=$shots/$step.png reference=$references/$step.png
  local deadline=$((SECONDS + PICTURE_WAIT))
  if [ "$renew" = 1 ]; then
    # Settled: the same picture for two seconds but for a blinking caret.
    mkdir -p "$references"
    local last=$shots/$step.last.png same=0
    import -window root "$last"
    while [ $same -lt 4 ]; do
      sleep 0.5
      import -window root "$shot"
      if [ "$(compare -metric AE "$last" "$shot" null: 2>&1 | cut -d' ' -f1)" -le 64 ] 2>/dev/null; then
        same=$((same + 1))
      else
        same=0
        mv "$shot" "$last"
      fi
      [ $SECONDS -lt $deadline ] || fail "the window did not hold still within $PICTURE_WAIT s"
    done
    rm -f "$last"
    cp "$shot" "$reference"
    echo "CharCreateWalk: step $step: reference renewed"
    return
  fi
  [ -f "$reference" ] || fail "no reference picture $reference (HM_WALK_RENEW=1 makes one)"
  while :; do
    import -window root "$shot"
    if match "$reference" "$shot" "$shots/$step.difference.png" >"$shots/$step.match.txt"; then
      rm -f "$shots/$step.difference.png" "$shots/$step.match.txt"
      echo "CharCreateWalk: step $step: matches its reference"
      return
    fi
    if [ $SECONDS -ge $deadline ] || ! kill -0 $pid 2>/dev/null; then
      cp "$reference" "$shots/$step.reference.png"
      fail "the window is unlike its reference within $PICTURE_WAIT s: $(cat "$shots/$step.match.txt")" \
        "(kept: $shot, $shots/$step.reference.png, $shots/$step.difference.png;" \
        "after an intended change of the screen: HM_WALK_RENEW=1 bash $0 <build folder> /tmp/create)"
    fi
    sleep 0.2
  done
}

# The pointer rests where no control of the creation screen reacts to it.
rest() { xdotool mousemove 1240 40; }
while IFS='|' read -r step actions awaited pictured; do
  step=$(echo $step)
  awaited=$(echo "$awaited" | sed 's/^ *//; s/ *$//')
  [ -n "$step" ] || continue
  # A step without actions awaits what the last step's actions led to.
  [ -z "$(echo $actions)" ] || from=$(mark)
  IFS=';' read -ra list <<<"$actions"
  for action in "${list[@]}"; do
    # shellcheck disable=SC2086
    act $action
  done
  rest
  [ -z "$awaited" ] || await "$from" "$awaited"
  # A new step's controls are placed a few frames after it shows.
  case $awaited in "Character create: step"*) await "$from" "Character create: places logged" ;; esac
  [ "$(echo $pictured)" != yes ] || picture
  echo "CharCreateWalk: step $step done"
done < <(walk_steps)
stop_client
exit 0
