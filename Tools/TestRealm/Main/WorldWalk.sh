#!/usr/bin/env bash
# The road from Play into the world walked as a player walks it, under a
# virtual X display: the run command's local realm with its world script
# (-worldscene: Play enters the outpost, map 0x2000, with the character at
# the spawn point, a wolf and a second player, the wolf standing still
# ahead of the character, where the walk clicks it (-wolfahead), carrying a
# backpack with a bow, arrows and a shield, with five quests and four
# objectives, and the shrine's blessing on the first chat line and the
# outpost's notices on the second; the district selector's District 2
# travels to the second instance, the wharf, map 0x2001, its loading screen
# showing a snapshot of the outpost left behind, and District 1 back), the login from the response file's account, Mira Ashgrove played,
# then one step after another from the table below (the step engine and the
# table's form: WalkEngine.sh), each pictured against
# TestData/WorldWalk/<variant>/<step>.png.
#
#   WorldWalk.sh <build folder> <shots folder> [variant]
#
# Variants: "plain" (1280 x 720, the default), "small" (800 x 600),
# "largest" (1920 x 1080 with the largest UI size chosen in the client's
# local preferences), "nosound" (the client's -nosound, pictured against
# plain's references), "full" (the client starts with every file of the
# kit already in its archive and walks to the world step, pictured against
# plain's references: the other variants start with an empty archive and
# fetch every file from the realm, so the two show the same login screen
# and the same world), "observer" (1280 x 720, the realm's -observe: the
# outpost entered as an observer, with the observer's elements and without
# the player's; its own short table of steps), "cinematic" (1280 x 720, the
# realm's -entrycinematic: the kit's entry cinematic plays two seconds after
# the entry, its letterbox and subtitle pictured, the skip button pressed
# by the cancel key and disabled after the vote, the second player's vote
# ending it; its own short table of steps), "mobile" (1280 x 720, the
# realm's -feature=MobileHUD: the touch layout with the joystick region, the
# swipe zone, the action cluster and the touch buttons; the client's
# HM_MOUSE_TOUCH=1 makes the walk's mouse drag finger events, so a drag in
# the swipe zone turns the camera, and a window's key opens the touch menu;
# its own short table of steps), "water" (800 x 600, the realm's -watermap:
# Play leads into Glassreed Tarn, map 0x2005, a still water over the
# ground, and the realm's -fireworks 1: a second after the entry a show
# starts over the tarn and two seconds later it stops; its own short table:
# the show's start and end are awaited, the options key (F11) opens the
# options window, reflections are set to 0 on its graphics page and the key
# closes it, and the step reflections pictures the water reflecting the day
# sky only, as before the show), "envfade" (800 x 600, the
# realm's -envfade 0:1: a second after the entry the realm fades the
# outpost's global environment into its dusk zone's, tag 1; its own short
# table: the step env-fade pictures the dusk sky and fog).
#
# Adding a step: one row in walk_steps, awaited by the log line the client
# writes when the step's change is done ("Camera: kind N", "Chat: sent",
# "Window: ... opened"), then HM_WALK_RENEW=1 bash WorldWalk.sh <build
# folder> <shots folder> for its reference (look at it before committing).
# A step that only some variants walk names them in its flags.
#
# After the steps the walk checks the client's log: the agents entered the
# map, none of the realm's agent messages was refused, no error was logged,
# no error box came up and the sound module's sight hook was installed; and
# the realm's log: the client greeted it with the outpost loaded and never
# said a map did not load. The client's resident size in the world is printed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  # The observer (the realm's -observe) watches the outpost: the view makes
  # the observer's elements and none of the player's bars, buttons or chat.
  if [ "${walk_variant:-}" = observer ]; then
    cat <<'STEPS'
login    |                      | Login: the login screen is placed                 | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0           | nopicture
observed |                      | Map: loaded map 0x2000; Map: agents entered the map; Game view: created \(observing\); Game view: observing with ObserveAuto, ObservedPartiesHud; Loading: the loading screen has faded out |
STEPS
    return
  fi
  # The entry cinematic (the realm's -entrycinematic) plays over the
  # outpost: the letterbox bars of 45 pixels with the subtitle on the lower
  # one and the skip button at its right; Escape presses the button, which
  # stays disabled after the vote until the second player's vote ends the
  # cinematic and gives the world back.
  if [ "${walk_variant:-}" = cinematic ]; then
    cat <<'STEPS'
login     |                      | Login: the login screen is placed                 | nopicture
select    | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play      | key Return           | Ui: the loading screen shows for map 0           | nopicture
cinematic |                      | Map: loaded map 0x2000; Game view: created; Loading: the loading screen has faded out; Cinematic frame: started \(data 1\); Cinematic frame: bars on; Cinematic frame: a subtitle for 120000 ms |
skipped   | key Escape           | Cinematic frame: the skip button is disabled and the vote sent; Cinematic frame: 1 of 2 voted to skip |
ended     |                      | Cinematic frame: 2 of 2 voted to skip; Cinematic frame: ended |
STEPS
    return
  fi
  # The touch layout (the realm's -feature=MobileHUD): the friends list's
  # key opens it as a page of the touch menu, and a left drag over the
  # swipe zone arrives as a finger's swipe and turns the camera (it starts
  # on the sky, where the mouse's own press finds no ground to walk to).
  # How far a swipe turns depends on the pace of its moves, so its step is
  # awaited by its log lines only.
  if [ "${walk_variant:-}" = mobile ]; then
    cat <<'STEPS'
login     |                      | Login: the login screen is placed                 | nopicture
select    | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play      | key Return           | Ui: the loading screen shows for map 0           | nopicture
world     |                      | Map: loaded map 0x2000; Game view: created \(playing, touch layout\); Loading: the loading screen has faded out; Camera: following agent 100 |
menu      | key o                | Touch menu: page 1 opened with Friends |
closed    | key o                | Game view: the touch menu closed | nopicture
swipe     | drag 1 900 100 200 0 | Camera: a swipe of touch [0-9]+ turns the camera; Camera: turned by the mouse to yaw | nopicture
STEPS
    return
  fi
  # The outpost's day fades into the dusk zone's sky and fog.
  if [ "${walk_variant:-}" = envfade ]; then
    cat <<'STEPS'
login  |                      | Login: the login screen is placed                 | nopicture
select | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play   | key Return           | Ui: the loading screen shows for map 0           | nopicture
env-fade |                    | Map: loaded map 0x2000; Map: agents entered the map; Game view: created; Loading: the loading screen has faded out; Camera: following agent 100; Environment: faded 0 to 1 |
STEPS
    return
  fi
  # The realm's fireworks light the tarn's sky and end again, giving the
  # day sky back. The options key opens the options window; on its graphics
  # page the reflections list is set to its first row, reflections 0, and
  # the key closes the window again: the tarn's water then mirrors the sky
  # alone.
  if [ "${walk_variant:-}" = water ]; then
    cat <<'STEPS'
login  |                      | Login: the login screen is placed                 | nopicture
select | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play   | key Return           | Ui: the loading screen shows for map 0           | nopicture
tarn   |                      | Map: loaded map 0x2005; Map: agents entered the map; Game view: created; Loading: the loading screen has faded out; Camera: following agent 100 | nopicture
fireworks |                   | Environment: fireworks started | nopicture
fireworks-stopped |           | Environment: fireworks stopped | nopicture
sky-only | key F11; awaitrest Options: places logged; click OptionsGraphics; awaitrest Options: place CboReflectQlty; click CboReflectQlty; await Options: place ReflectRow0; click ReflectRow0 | Options: reflections 0 | nopicture
reflections | key F11           | Options: closed |
STEPS
    return
  fi
  cat <<'STEPS'
login  |                      | Login: the login screen is placed                 |
select | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play   | key Return           | Ui: the loading screen shows for map 0           | nopicture
world-loaded |                | Map: bloated map 0x2000; Map: loaded map 0x2000 | nopicture plain small largest nosound
world  |                      | Map: loaded map 0x2000; Map: agents entered the map; Game view: created; Loading: the loading screen has faded out; Camera: following agent 100; Party window: opened; Party: places logged |
joined | click BtnAccept      | Party window: opened \(2 players; Party: places logged |
target | click 508 320        | AgentView: target 200 shown | plain largest nosound
target | click 464 318        | AgentView: target 200 shown | small
untarget | key Escape         | AgentView: target 0 shown |
click  | click 900 520        | Walk: move order sent to |
look   | wheel down 2         | Camera: distance 588 |
window | key o                | Window: Friends opened |
closed | key o                | Window: Friends closed |
worldmap | key m              | Map window: world 1, mission rect 800 700 928 828; Window: MapWindow opened | plain nosound
mapdrag | drag 1 640 360 -120 -80 | Map window: centre | plain nosound
mapzoom | drag 3 520 400 0 -120 | Map window: zoom 1\.1 | plain nosound
mapwheel | wheel up 2 640 360 | Map window: zoom | nopicture plain nosound
mapclosed | key m             | Window: MapWindow closed | nopicture plain nosound
inventory | key i; await Inventory: places logged; click Bag1 | Window: Inventory opened; Inventory: place Slot4 |
moved  | dragto 1 Slot1 Slot4 | Inventory: move of item 411 to bag 0 slot 3 sent; Inventory: bag 0 slot 3 shows item 411 |
packed | key i                | Window: Inventory closed | nopicture
quests | key l; await Quest: places logged | Window: Quest opened; Quest: log opened with 5 quests and 4 objectives; Quest: place Abandon |
chosen | click Quest2         | Quest: quest 2 made active | nopicture
abandoned | click Abandon; await Quest: place Yes; click Yes | Quest: abandoning quest 2; Quest: quest 2 left the log |
questsclosed | key l          | Window: Quest closed | nopicture
start-menu | click StartButton; await Start menu: place StartItem4 | Start menu: opened with [0-9]+ entries and 3 separators; Start menu: places logged |
start-entry | click StartItem4 | Start menu: item 4 chosen; Window: Friends opened | nopicture
start-closed | key Escape | Window: Friends closed | nopicture
menu   | key F10              | Game menu: places logged | nopicture
resume | click Resume         | Game menu: closed | nopicture
chat   | key Return; await Chat: the edit line takes the keyboard; type Well met by the lake; key Return | Chat: sent a line on tab 0; Chat: a line arrived | nopicture
effects |                     | Effect bar: effect of skill 312 shown for agent 100; Effect bar: morale 110 shown for agent 100 |
notices | key Return; await Chat: the edit line takes the keyboard; type Is the ferry late; key Return | Chat: sent a line on tab 0; Blurb: shown with 3 lines; Hint 31 shown | fleeting
travel | click District; await District selector: place DistrictRow2; click DistrictRow2; await District selector: place DistrictYes; click DistrictYes | District selector: travel to mission 0, territory [0-9]+, language [0-9]+, instance 2; Loading: a snapshot of the map left behind | plain small
travelled | release            | Map: loaded map 0x2001; Game view: created; Loading: the loading screen has faded out; Party: places logged | nopicture plain small
travel | click District; await District selector: place DistrictRow2; click DistrictRow2; await District selector: place DistrictYes; click DistrictYes | District selector: travel to mission 0, territory [0-9]+, language [0-9]+, instance 2; Map: loaded map 0x2001; Game view: created; Loading: the loading screen has faded out; Party: places logged | nopicture largest nosound
back   | click District; await District selector: place DistrictRow1; click DistrictRow1; await District selector: place DistrictYes; click DistrictYes | District selector: travel to mission 0, territory [0-9]+, language [0-9]+, instance 1; Map: loaded map 0x2000; Game view: created; Loading: the loading screen has faded out | nopicture
walk   | hold w 1.5; hold a 1 | Walk: move order sent from [0-9-]+ [0-9-]+ toward; Walk: stopped at; Walk: turning left | nopicture
leave  | key F10; await Game menu: places logged; click CharSelect | Pre-game: back from the game; the select screen shows; Character select: places logged | nopicture
again  | key Return           | Playing Mira Ashgrove; Map: loaded map 0x2000; Game view: created; Loading: the loading screen has faded out | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  variant=${3:-plain}
  case $variant in
    plain | nosound | full | observer | cinematic | mobile) size=1280x720 ;;
    largest) size=${HM_WALK_SIZE:-1920x1080} ;;
    small | water | envfade) size=800x600 ;;
    *) echo "WorldWalk: unknown variant \"$variant\"" >&2; exit 2 ;;
  esac
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  # The map's clock is held (water, sky and the props' fades stand still),
  # so the pictures repeat; the dusk walk's fade runs on that clock.
  [ "$variant" = envfade ] || export HM_MAP_STEP=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -worldscene"
  # The walks that click the wolf (the target step, and full's world
  # pictured against plain's) have it stand still ahead of the spawn point,
  # where the follow camera shows it.
  case $variant in
    plain | small | largest | nosound | full | envfade) HM_REALM_OPTIONS+=" -wolfahead" ;;
  esac
  # The walks that picture the travel's loading screen have the realm hold
  # the wharf's load until the picture is taken (the step travelled lets it
  # go), so the snapshot of the outpost stays up.
  case $variant in
    plain | small) HM_REALM_OPTIONS+=" -holdtravel" ;;
  esac
  [ "$variant" != observer ] || HM_REALM_OPTIONS+=" -observe"
  [ "$variant" != cinematic ] || HM_REALM_OPTIONS+=" -entrycinematic"
  [ "$variant" != water ] || HM_REALM_OPTIONS+=" -watermap -fireworks 1"
  [ "$variant" != envfade ] || HM_REALM_OPTIONS+=" -envfade 0:1"
  if [ "$variant" = mobile ]; then
    HM_REALM_OPTIONS+=" -feature=MobileHUD"
    export HM_MOUSE_TOUCH=1
  fi
  walk_outer "$1" "$2" "$size" "$variant" || exit $?
  log=$(cd "$2" && pwd)/client.log
  status=0
  if grep -E "Agent: .*(refused|dropped)" "$log"; then
    echo "WorldWalk: the client refused agent messages of the realm" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$log"; then
    echo "WorldWalk: an error box came up" >&2
    status=1
  fi
  # Ambient sounds ask the map whether walls stand between them and the
  # listener.
  if ! grep -q "Map: the sound module's sight hook is installed" "$log"; then
    echo "WorldWalk: the client did not install the sound module's sight hook" >&2
    status=1
  fi
  # The road into the world logs no error: missing files, refused data,
  # dropped messages and failed loads all log at that level.
  errors=$(grep "^Error:" "$log" || true)
  if [ -n "$errors" ]; then
    printf '%s\n' "$errors" | head -n 10
    echo "WorldWalk: the client logged errors" >&2
    status=1
  fi
  # The walk by the keys reached the realm as walks (61) and then a stop (71).
  realm_log=$(cd "$2" && pwd)/realm.log
  if [ "$variant" != full ] && [ "$variant" != observer ] && [ "$variant" != cinematic ] &&
    [ "$variant" != mobile ] && [ "$variant" != water ] && [ "$variant" != envfade ] && ! awk '/TestGame: walk from/ { walked = 1 } walked && /TestGame: stop at/ { found = 1 } END { exit !found }' \
      "$realm_log"; then
    echo "WorldWalk: the realm heard no walk followed by a stop" >&2
    status=1
  fi
  # The realm heard the client greet it with the outpost (the tarn) loaded
  # (after a load the client could not use, it hears "not loaded" instead).
  entered=0x2000
  [ "$variant" != water ] || entered=0x2005
  if ! grep -q "TestGame: greeting with map $entered loaded" "$realm_log"; then
    echo "WorldWalk: the realm heard no greeting with map $entered loaded" >&2
    status=1
  fi
  if grep -m 3 "TestGame: map 0x[0-9a-f]* not loaded" "$realm_log"; then
    echo "WorldWalk: the client told the realm a map did not load" >&2
    status=1
  fi
  # With every file in its archive the client asks the file server for none.
  if [ "$variant" = full ] && grep -m 3 "Test file server: sending file" "$realm_log"; then
    echo "WorldWalk: the client fetched files its archive holds" >&2
    status=1
  fi
  grep -h "^WorldWalk: resident" "$2"/memory.txt 2>/dev/null || true
  exit $status
fi

variant=$5
client_args=()
[ "$variant" = nosound ] && client_args+=(-nosound)
if [ "$variant" = largest ]; then
  mkdir -p "$4/realm/Documents/Hollowmere"
  "$2/Tools/TestRealm/Main/hm_walk_prefs" "$4/realm/Documents/Hollowmere" UiScale=${HM_WALK_UI_SCALE_INDEX:-5}
  export HM_REALM_KEEP_DATA=1
fi
if [ "$variant" = full ]; then
  mkdir -p "$4/realm/Documents/Hollowmere"
  cp "$(bash "$here/RealmContent.sh" "$2")" "$4/realm/Documents/Hollowmere/Hm.dat"
  export HM_REALM_KEEP_DATA=1 WALK_LAST_STEP=world
fi
references=$here/TestData/WorldWalk/$variant
[ "$variant" != nosound ] && [ "$variant" != full ] || references=$here/TestData/WorldWalk/plain
walk_inner_start "$2" "$3" "$4" "$references" "${client_args[@]}"
walk_run "$variant"
# The client's resident size in the world, after the walk.
client=$(pgrep -P "$walk_pid" -x Hm || true)
if [ -n "$client" ] && [ -r "/proc/$client/status" ]; then
  awk '/^VmRSS:/ { printf "WorldWalk: resident size in the world %d MB\n", $2 / 1024 }' \
    "/proc/$client/status" >"$3/memory.txt"
fi
walk_stop_client
exit 0
