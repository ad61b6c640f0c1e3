#!/usr/bin/env bash
# Character creation walked as a player walks it, under a virtual X display:
# the local realm and the client, the login, the select screen's Create,
# then each creation step by keyboard (arrow keys on the cards and in the
# grids, the name typed) and by mouse (the step buttons and the step bar),
# the name the realm says is taken, its error box, a new name, the created
# character and its entry into the world. Back on the first creation step
# (Escape in the smallest and largest sizes) leaves the creation map: the
# play-mode choice shows again, its Back (Escape) returns to the select
# screen, and Create starts creation afresh. On the way a colour picked for
# the head (where the body step logs its picker) still lets the character
# be created. The plain road is also heard: the client's mix
# is recorded (HM_SOUND_RECORD) and must hold the road's theme at the login
# screen, the interface's click on the play-mode choice's Next, the creation
# theme from the profession step on and a card's sound as the arrow key
# moves the profession cards' choice (SoundRecordCheck.py). Each
# step waits for lines of the client's log and then for the window's
# picture to match the step's reference (TestData/CharCreateWalk/<step>.png);
# the step engine and the table's form: WalkEngine.sh.
#
#   CharCreateWalk.sh <build folder> <shots folder> [variant]
#
# Variants: "plain" (the default); "slotsfull": the realm's creation map
# finds no character slot free, so the new character is refused with error
# 41 ("The account has no character slot free."); the walk closes the error
# box and the creation screen carries on with the name kept; "largest": the
# plain road on a 1920 x 1080 display with the largest UI size chosen in the
# client's local preferences (as PreGameWalk.sh's; HM_WALK_UI_SCALE_INDEX
# chooses another size by its index, 0 to 5, and HM_WALK_SIZE another
# display, for trying sizes by hand), its pictures in
# TestData/CharCreateWalk/largest; "small": the plain road in the smallest
# window the UI takes, 800 x 600 (TestData/CharCreateWalk/small).
#
# HM_WALK_RENEW=1 writes each step's settled picture as its new reference
# instead of comparing (after an intended change of a screen; look at them
# before committing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

# A new creation step's controls are placed a few frames after it shows,
# so a step awaits their places too.
walk_steps() {
  cat <<'STEPS'
login        |                                         | Login: the login screen is placed                 | nopicture
music        |                                         | Pre-game: sound 134812 started                    | nopicture plain
select       | mark login; click 640 288; login        | Character select: places logged                   | nopicture plain slotsfull
select       | login                                   | Character select: places logged                   | nopicture largest small
play-mode    | click CharCreate                        | Character select: creation asked for slot         |
chapter      | click 1189 684; await Pre-game: sound 175328 started; mark click | Character create: places logged                   | nopicture
creation-left | click StateCancel                      | Pre-game: creation left; the play-mode choice shows again | plain slotsfull
creation-left | key Escape                             | Pre-game: creation left; the play-mode choice shows again | small largest
select-again | click 91 684                            | Character select: places logged                   | nopicture plain slotsfull
select-again | key Escape                              | Character select: places logged                   | nopicture small largest
create-again | click CharCreate                        | Character select: creation asked for slot         | nopicture
chapter-again | click 1189 684                         | Character create: places logged                   | nopicture
profession   | mark creation; key Right; click StateNext | Character create: step 1; Character create: places logged |
sex          | key Right Right; click StateNext        | Character create: step 2; Character create: places logged |
appearance   | key Left; click StateNext               | Character create: step 3; Character create: places logged |
body         | key Right Down; click StateNext         | Character create: step 4; Character create: places logged |
body-dyed    | click HeadColors                        |                                                   |
chapter-back | click Step0                             | Character create: step 0; Character create: places logged |
name         | click Step5                             | Character create: step 5; Character create: places logged |
name-taken   | type Taken Name; click StateCreate      | Character create: refused with code 25            | plain largest small
name-again   | key Return; clear 12; type Mira Thorn   | Character create: may create                      | plain largest small
created      | click StateCreate                       | Ui: the created character enters the world        | nopicture plain largest small
loading      |                                         | Ui: the loading screen shows for map              | nopicture plain largest small
in-world     |                                         | Ui: connected to the game server                  | nopicture plain largest small
slots-full   | type Mira Thorn; await Character create: may create; click StateCreate | Character create: refused with code 41; Ui: error box for code 041 | slotsfull
slots-full-closed | key Return                         |                                                   | slotsfull
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already, so the login leads straight to the
  # select screen, and a slot is free for the new character.
  export HM_REALM_OPTIONS="-eulaversion=25 -extraslots 1"
  variant=${3:-plain}
  size=1280x720
  case $variant in
    plain) ;;
    slotsfull) HM_REALM_OPTIONS+=" -slotsfull" ;;
    largest) size=${HM_WALK_SIZE:-1920x1080} ;;
    small) size=800x600 ;;
    *) echo "CharCreateWalk: unknown variant \"$variant\"" >&2; exit 2 ;;
  esac
  # The creation screen's random start (sex, looks, dye) is the same in
  # every run, and so are its pictures.
  export HM_UI_CREATE_SEED=52
  # The chosen card's border stands still, so that the card screens settle.
  export HM_UI_BORDER_PHASE=0
  walk_outer "$1" "$2" "$size" "$variant"
  exit $?
fi

# Inside the virtual display.
references=$here/TestData/CharCreateWalk
if [ "$5" = largest ]; then
  # The largest UI size in the client's local preferences (PreGameWalk.sh).
  mkdir -p "$4/realm/Documents/Hollowmere"
  "$2/Tools/TestRealm/Main/hm_walk_prefs" "$4/realm/Documents/Hollowmere" UiScale=${HM_WALK_UI_SCALE_INDEX:-5}
  export HM_REALM_KEEP_DATA=1
fi
[ "$5" = plain ] || [ "$5" = slotsfull ] || references=$references/$5
# The plain road is heard too: the client's mix goes to a recording.
[ "$5" != plain ] || export HM_SOUND_RECORD=$3/session.wav
walk_inner_start "$2" "$3" "$4" "$references"
walk_run "$5"
walk_stop_client
if [ "$5" = plain ]; then
  # The road's theme at the login screen, the interface's click (900 Hz)
  # on the play-mode choice's Next (marked once the client started it), the
  # creation theme once the profession step set creation's music state (its
  # file comes from the file server first), and the profession cards' sounds
  # as the arrow key moves their choice (the highlight's 1320 Hz, which the
  # chosen card's pluck on E4 shares as its fourth harmonic; nothing else on
  # the road sounds there). The windows are wide: a loaded machine delays the
  # sounds, never their content.
  /usr/bin/python3 "$here/SoundRecordCheck.py" "$HM_SOUND_RECORD" "$3/sound-marks.txt" \
    login:196,294:0:20 click:900:-0.5:3 creation:440,554:0:40 creation:1320:0:10 ||
    { echo "CharCreateWalk: the recording misses a sound it should hold" >&2; exit 1; }
fi
# The profession's creation theme went to the music scripts.
grep -qE "Character create: music state 4 with key 0x[0-9a-f]+" "$4/realm.err" ||
  { echo "CharCreateWalk: the profession's music state was not set" >&2; exit 1; }
exit 0
