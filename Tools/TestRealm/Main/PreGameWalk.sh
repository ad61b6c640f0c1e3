#!/usr/bin/env bash
# The pre-game road walked as a player walks it, under a virtual X display:
# the run command's local realm and client, then one step after another from
# the table below (the step engine and the table's form: WalkEngine.sh),
# each pictured against TestData/PreGameWalk/<variant>/<step>.png.
#
#   PreGameWalk.sh <build folder> <shots folder> [variant]
#
# Variants: "plain" (1280 x 720, the default), "nosound" (the client's
# -nosound), "small" (the smallest window the UI takes, 800 x 600),
# "largest" (1920 x 1080 with the largest UI size chosen in the client's
# local preferences before it starts, as a player's earlier run leaves it:
# the client uses the largest size whose screen still holds its layout;
# HM_WALK_UI_SCALE_INDEX chooses another size by its index, 0 to 5, and
# HM_WALK_SIZE another display, for trying sizes by hand).
# HM_WALK_RENEW=1 writes each step's settled picture as its new reference
# instead of comparing (after an intended change of a screen; look at them
# before committing).
#
# The login screen's Options button opens the options window; its pages
# are walked by their tabs (the sound page names the device, so only with
# sound), and the window's close button closes it: the login screen is as
# before. At the plain size the button also closes the window it opened.
#
# Escape on the open order list closes the list, and the select screen stays
# (the same picture as before the list opened).
#
# The pointer over the connection indicator in the corner opens its tooltip,
# awaited by the line it logs and not pictured: its first line is the frame
# rate, which differs from run to run. (The indicator shows nothing while no
# latency is measured and no files arrive, so it is in no picture once the
# downloads are over.)
#
# The realm asks for Tobin Reed to be renamed before he plays, the account
# has a bought rename left (but in the smallest window), and the realm
# refuses the first delete (error 43, "The character could not be
# deleted."): the walk renames him when Play opens the rename, tries to
# delete him, closes the error box, renames him again with the bought
# rename and deletes him.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

# Clicks at fixed places are at the plain size's pixels, so rows with them
# name their variants; the keyboard and the logged places serve every size.
# The options window opened a second time is awaited by its logged places,
# not pictured: it settles in one of two layouts (its general page's scroll
# bar and version line differ), so either can be the held picture.
walk_steps() {
  cat <<'STEPS'
login-empty    |                                          | Login: the login screen is placed |
options-open   | click LoginOptions                       | Options: places logged            |
options-graphics | click OptionsGraphics                  |                                   |
options-sound  | click OptionsSound                       |                                   | plain small largest
options-gamepad | click OptionsGamepad                    |                                   |
options-open   | click OptionsGeneral                     |                                   |
login-empty    | click OptionsClose                       | Options: closed                   |
options-again  | click LoginOptions                       | Options: places logged            | plain nosound nopicture
login-empty    | click LoginOptions                       | Options: closed                   | plain nosound
motd-expanded  | click 40 193                             |                                   | plain nosound
login-filled   | click 640 288; type @ACCOUNT@; key Tab; type @WRONG@ |                     | plain nosound
login-typed    | type @ACCOUNT@; key Tab; type @WRONG@    |                                   | small largest
login-refused  | key Return                               | Ui: error box for code 242        |
login-again    | key Return; type @PASSWORD@              |                                   |
licence        | key Return                               | Login: the licence text is shown  |
char-select    | key Return                               | Character select: the select screen shows; Character select: store promotion; Character select: places logged |
indicator      | hover DnStat                             | ConnStatus: the tooltip shows [(]frame rate | nopicture
sort-open      | click Sort                               |                                   |
char-select    | key Escape                               |                                   |
sort-open      | click Sort                               |                                   | plain nosound
sort-by-name   | click 100 637                            | Character select: order 1         | plain nosound
sort-by-name   | key F3                                   | Character select: order 1         | small largest
char-second    | click 736 320                            | Character select: chose Tobin Reed | plain nosound
char-second    | key Right                                | Character select: chose Tobin Reed | small largest
rename-forced  | key Return; await Character select: place RenameAccept; type tobin vale | |
renamed        | key Return                               | Character select: renamed Tobin Reed to Tobin Vale |
delete-asked   | click CharDelete; await Character select: place DeleteAccept; type Tobin Vale | |
delete-refused | key Return                               | Ui: error box for code 043        |
delete-closed  | key Return                               |                                   |
rename-paid    | click CharRename; await Character select: place RenameField5; type Tobin Vale; key Tab; type Tobin Gale; key Return; await Character select: place ConfirmYes | | plain nosound largest
renamed-paid   | key Return                               | Character select: renamed Tobin Vale to Tobin Gale | plain nosound largest
delete-again   | click CharDelete; await Character select: place DeleteAccept; type Tobin Gale | | nopicture plain nosound largest
delete-again   | click CharDelete; await Character select: place DeleteAccept; type Tobin Vale | | nopicture small
char-deleted   | key Return                               | Character select: deleted Tobin [GV]ale |
play           | key Return                               | ^Hm: Entered the game server      |
STEPS
}

if [ "${1:-}" != --inner ]; then
  variant=${3:-plain}
  case $variant in
    plain | nosound) size=1280x720 ;;
    largest) size=${HM_WALK_SIZE:-1920x1080} ;;
    small) size=800x600 ;;
    *) echo "PreGameWalk: unknown variant \"$variant\"" >&2; exit 2 ;;
  esac
  # The message of the day's calendar stands still on a Monday without a
  # yearly event, so its pictures do not change with the week.
  export HM_UI_CALENDAR_SECONDS=1767614400
  export HM_REALM_OPTIONS="-renamerequired=Tobin_Reed -deleteerror 43"
  # A bought rename (every login reports one of two used); the smallest
  # window walks the forced rename only.
  [ "$variant" = small ] || HM_REALM_OPTIONS+=" -paidrenames 2"
  # The chosen card's border stands still, so that the card screens settle.
  export HM_UI_BORDER_PHASE=0
  # A password made here, of a fixed length so that its masked field looks
  # the same in every run; the realm keeps it in its folder.
  password=$(od -An -tx1 -N8 /dev/urandom | tr -d ' \n')
  export HM_REALM_PASSWORD=$password
  unset password
  walk_outer "$1" "$2" "$size" "$variant" || exit $?
  # The password is in no line the client or the realm wrote.
  if grep -qF "$(head -n 1 "$walk_home/realm/password")" "$walk_home/realm.out" "$walk_home/realm.err" \
    "$walk_home/realm/realm.log"; then
    echo "PreGameWalk: the password appears in the output"
    exit 1
  fi
  exit 0
fi

# Inside the virtual display.
variant=$5
client_args=()
[ "$variant" = nosound ] && client_args+=(-nosound)
if [ "$variant" = largest ]; then
  # The largest UI size (the preference's last choice, index 5) in the data
  # archive the client opens, which the run keeps.
  mkdir -p "$4/realm/Documents/Hollowmere"
  "$2/Tools/TestRealm/Main/hm_walk_prefs" "$4/realm/Documents/Hollowmere" UiScale=${HM_WALK_UI_SCALE_INDEX:-5}
  export HM_REALM_KEEP_DATA=1
fi
# Without sound the road is silent: the client's mix goes to a recording
# all the same, which must hold nothing but zeros.
[ "$variant" != nosound ] || export HM_SOUND_RECORD=$3/session.wav
# Without sound the road looks as it does with it.
walk_inner_start "$2" "$3" "$4" "$here/TestData/PreGameWalk/${variant/nosound/plain}" "${client_args[@]}"
walk_run "$variant"
walk_stop_client
# The scene's sounds: the ambient sound and the music at once, the cards'
# sounds at select; without sound none of them.
log=$4/realm.err
if [ "$variant" = nosound ]; then
  if grep -q "Pre-game: sound " "$log"; then
    echo "PreGameWalk: a sound was started with -nosound" >&2
    exit 1
  fi
  /usr/bin/python3 "$here/SoundRecordCheck.py" "$HM_SOUND_RECORD" --silent ||
    { echo "PreGameWalk: the recording with -nosound is not silent" >&2; exit 1; }
else
  for sound in "Pre-game: sound 96693 started" "Pre-game: sound 134812 started" \
    "Pre-game: sound 17532[46] started"; do
    grep -qE "$sound" "$log" || { echo "PreGameWalk: no \"$sound\" in the client's log" >&2; exit 1; }
  done
fi
exit 0
