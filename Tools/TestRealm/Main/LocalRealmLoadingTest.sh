#!/usr/bin/env bash
# The loading screen between the select screen's Play and the world, under
# a virtual X display: the realm's map names its files, the client fetches
# them behind the loading screen while its progress climbs to 100 %, tells
# the realm, which loads the map and sets the character up; the client takes
# that as the world being ready and the loading screen fades out into the
# world screen. Each step waits for lines of the client's log (the step
# engine: WalkEngine.sh); afterwards the order of the progress lines is
# checked.
#
#   LocalRealmLoadingTest.sh <build folder> <shots folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  cat <<'STEPS'
login   |                      | Login: the login screen is placed              | nopicture
select  | click 640 288; login | Character select: the select screen shows      | nopicture
play    | key Return           | Ui: the loading screen shows for map 0         | nopicture
loaded  |                      | ^Debug: Loading: 100 %$                        | nopicture
ready   |                      | Loading: the world is ready                    | nopicture
faded   |                      | Loading: the loading screen has faded out; Ui: entered the world | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25"
  walk_outer "$1" "$2" 1280x720
  status=$?
  [ $status = 0 ] || exit $status
  # The progress only climbs, reaches 100 % before the world is ready, and
  # the loading screen fades only after that.
  log=$(cd "$2" && pwd)/client.log
  awk '
    /Ui: the loading screen shows for map/ { shown = NR }
    /^Debug: Loading: [0-9]+ %$/ {
      if (!shown) { print "progress before the loading screen: " $0; bad = 1 }
      if ($3 + 0 < last) { print "progress went back: " last " then " $3; bad = 1 }
      last = $3 + 0; if (last == 100 && !full) full = NR
    }
    /Loading: the world is ready/ { ready = NR }
    /Loading: the loading screen has faded out/ { faded = NR }
    END {
      if (!full || !ready || !faded) { print "missing: 100 % " full ", ready " ready ", faded " faded; exit 1 }
      if (!(full < ready && ready < faded)) { print "out of order: 100 % at " full ", ready at " ready ", faded at " faded; exit 1 }
      exit bad
    }' "$log" || { echo "LocalRealmLoadingTest: the loading screen's lines are wrong ($log)"; exit 1; }
  echo "LocalRealmLoadingTest: passed"
  exit 0
fi

# Inside the virtual display.
walk_inner_start "$2" "$3" "$4" "$here/TestData/LocalRealmLoading"
walk_run
walk_stop_client
exit 0
