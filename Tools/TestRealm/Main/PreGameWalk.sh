#!/usr/bin/env bash
# The pre-game road walked as a player walks it, under a virtual X display:
# the run command's local realm and client, then one step after another from
# the table below, each typed or clicked with xdotool, awaited by a line of
# the client's output, and pictured: the window is captured until it matches
# the step's reference picture (TestData/PreGameWalk/<variant>/<step>.png)
# within the UI pictures' tolerance (Tools/PictureMatch.py), or the step's
# time is up. A step that fails says its name and why, and keeps its
# picture, the reference and a picture of the difference in the shots folder.
#
#   PreGameWalk.sh <build folder> <shots folder> [variant]
#
# Variants: "plain" (1280 x 720, the default), "nosound" (the client's
# -nosound), "small" (the smallest window the UI takes, 800 x 600).
# HM_WALK_RENEW=1 writes each step's settled picture as its new reference
# instead of comparing (after an intended change of a screen; look at them
# before committing).
#
# A new step is one row of the table: its name, its actions and the line of
# output it waits for.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../TestNeed.sh"
test_need xvfb-run import convert compare xdotool /usr/bin/python3
if ! /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  case "${CI:-}" in
    "" | 0 | false | FALSE | False) echo "skipped: Pillow (python3-pil) is missing" >&2; exit 77 ;;
    *) echo "Pillow (python3-pil) is missing; CI needs it installed (./hm.sh test installs it)" >&2; exit 1 ;;
  esac
fi

# The steps, one a row: name | actions | awaited output | variants.
# Actions, separated by ";": "type TEXT", "key KEY..." (xdotool key names),
# "click X Y" (window pixels at 1280 x 720), with @ACCOUNT@, @PASSWORD@ and
# @WRONG@ (a wrong password of the same length) put in. The awaited text is
# an extended regular expression matched against the client's log and its
# terminal output; empty: none (the picture is awaited). Variants: the ones
# that take the step; empty: every variant (clicks are at the plain size's
# places, so rows with clicks name their variants).
walk_steps() {
  cat <<'STEPS'
login-empty   |                                          | Login: the login screen is placed |
motd-expanded | click 40 193                             |                                   | plain nosound
login-filled  | click 640 288; type @ACCOUNT@; key Tab; type @WRONG@ |                     | plain nosound
login-typed   | type @ACCOUNT@; key Tab; type @WRONG@    |                                   | small
login-refused | key Return                               | Ui: error box for code 242        |
login-again   | key Return; type @PASSWORD@              |                                   |
licence       | key Return                               | Login: the licence text is shown  |
char-select   | key Return                               | Character select: the select screen shows |
sort-by-name  | click 150 614; click 100 637               | Character select: order 1         | plain nosound
char-second   | click 736 320                            | Character select: chose Tobin Reed | plain nosound
delete-asked  | click 536 682; type Tobin Reed           |                                   | plain nosound
char-deleted  | key Return                               | Character select: deleted Tobin Reed | plain nosound
play          | key Return                               | ^Hm: Entered the game server      |
STEPS
}

# Seconds a step may take: for its awaited line, then for its picture.
STEP_WAIT=${HM_WALK_STEP_WAIT:-90}
PICTURE_WAIT=${HM_WALK_PICTURE_WAIT:-30}

if [ "${1:-}" != --inner ]; then
  build=$(cd "$1" && pwd)
  mkdir -p "$2"
  shots=$(cd "$2" && pwd)
  variant=${3:-plain}
  case $variant in
    plain | nosound) size=1280x720 ;;
    small) size=800x600 ;;
    *) echo "PreGameWalk: unknown variant \"$variant\"" >&2; exit 2 ;;
  esac
  rm -f "$shots"/*.png
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_DIRS="$home/none" \
    HM_LOG_STDERR=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ALSOFT_DRIVERS=null
  # (The X and Mesa libraries keep allocations until exit.)
  export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  # The message of the day's calendar stands still on a Monday without a
  # yearly event, so its pictures do not change with the week.
  export HM_UI_CALENDAR_SECONDS=1767614400
  # A password made here, of a fixed length so that its masked field looks
  # the same in every run; the realm keeps it in its folder.
  password=$(od -An -tx1 -N8 /dev/urandom | tr -d ' \n')
  export HM_REALM_PASSWORD=$password
  unset password
  status=0
  xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 ${size}x24" \
    bash "$0" --inner "$build" "$shots" "$variant" "$home" || status=$?
  # The client's log stays beside the pictures for a look.
  cp "$home/realm.err" "$shots/client.log" 2>/dev/null || true
  if [ $status != 0 ]; then
    echo "--- terminal"; cat "$home/realm.out" 2>/dev/null || true
    echo "--- client log (last lines)"; grep -v '^Perf' "$home/realm.err" 2>/dev/null | tail -n 30 || true
    exit $status
  fi
  # The password is in no line the client or the realm wrote.
  if grep -qF "$(head -n 1 "$home/realm/password")" "$home/realm.out" "$home/realm.err" "$home/realm/realm.log"; then
    echo "PreGameWalk: the password appears in the output"
    exit 1
  fi
  exit 0
fi

# Inside the virtual display.
shift
build=$1 shots=$2 variant=$3 home=$4
realm=$home/realm
# Without sound the road looks as it does with it.
references=$here/TestData/PreGameWalk/${variant/nosound/plain}
renew=${HM_WALK_RENEW:-0}
match() { /usr/bin/python3 "$here/../../PictureMatch.py" "$@"; }
read -r width height < <(xdotool getdisplaygeometry)

client_args=()
[ "$variant" = nosound ] && client_args+=(-nosound)
bash "$here/LocalRealm.sh" "$build" "$realm" "${client_args[@]}" >"$home/realm.out" 2>"$home/realm.err" &
pid=$!
stop_client() {
  kill -TERM $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
}
trap stop_client EXIT

fail() {
  echo "PreGameWalk: step $step: $*"
  exit 1
}

# Waits until the client's output holds a line matching the pattern.
await() {
  local deadline=$((SECONDS + STEP_WAIT))
  until grep -qE -- "$1" "$home/realm.err" "$home/realm.out" 2>/dev/null; do
    kill -0 $pid 2>/dev/null || fail "the client ended while waiting for \"$1\""
    [ $SECONDS -lt $deadline ] || fail "no \"$1\" within $STEP_WAIT s"
    sleep 0.1
  done
}

secret() {
  case $1 in
    @PASSWORD@) head -n 1 "$realm/password" ;;
    @WRONG@) od -An -tx1 -N8 /dev/urandom | tr -d ' \n' | tr 0-9a-f g-v; echo ;;
    @ACCOUNT@) awk '/account "/ { sub(/.*account "/, ""); sub(/".*/, ""); print; exit }' "$home/realm.out" ;;
    *) printf '%s\n' "$1" ;;
  esac
}

act() {
  [ $# -gt 0 ] || return 0
  local verb=$1
  shift
  case $verb in
    type) xdotool type --delay 15 -- "$(secret "$*")" ;;
    key) xdotool key --delay 30 "$@" ;;
    click)
      xdotool mousemove $(($1 * width / 1280)) $(($2 * height / 720)) click 1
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
    # Settled: the same picture for two seconds but for a blinking caret
    # (at most 64 pixels apart; files arriving from the file server change
    # more until then).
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
    echo "PreGameWalk: step $step: reference renewed"
    return
  fi
  [ -f "$reference" ] || fail "no reference picture $reference (HM_WALK_RENEW=1 makes one)"
  while :; do
    import -window root "$shot"
    if match "$reference" "$shot" "$shots/$step.difference.png" >"$shots/$step.match.txt"; then
      rm -f "$shots/$step.difference.png" "$shots/$step.match.txt"
      echo "PreGameWalk: step $step: matches its reference"
      return
    fi
    if [ $SECONDS -ge $deadline ] || ! kill -0 $pid 2>/dev/null; then
      cp "$reference" "$shots/$step.reference.png"
      fail "the window is unlike its reference within $PICTURE_WAIT s: $(cat "$shots/$step.match.txt")" \
        "(kept: $shot, $shots/$step.reference.png, $shots/$step.difference.png;" \
        "after an intended change of the screen: HM_WALK_RENEW=1 bash $0 <build folder> /tmp/walk $variant)"
    fi
    sleep 0.2
  done
}

# The pointer rests where no screen of the road has anything to hover (it
# must be over the window, which then has the keyboard on a bare server).
rest() { xdotool mousemove $((1000 * width / 1280)) $((150 * height / 720)); }
while IFS='|' read -r step actions awaited variants; do
  step=$(echo $step)
  awaited=$(echo "$awaited" | sed 's/^ *//; s/ *$//')
  [ -n "$step" ] || continue
  if [ -n "$(echo $variants)" ] && ! [[ " $(echo $variants) " == *" $variant "* ]]; then
    continue
  fi
  rest
  IFS=';' read -ra list <<<"$actions"
  for action in "${list[@]}"; do
    # shellcheck disable=SC2086
    act $action
  done
  rest
  [ -z "$awaited" ] || await "$awaited"
  picture
done < <(walk_steps)
stop_client
exit 0
