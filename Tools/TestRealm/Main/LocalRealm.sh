#!/usr/bin/env bash
# Runs the client against the local realm: makes the realm's folder (its
# account's password, the content archive, the portal's certificate), starts
# the realm's servers on loopback addresses, points the client at them with
# an empty data archive so that files stream in from the realm's file server,
# and stops the realm when the client ends. The client stops at its login
# screen, where the player types the account and password, unless it is run
# --until-download, which logs in from a response file.
#
#   LocalRealm.sh <build folder> <realm folder> [--player] [--until-download [--shot FILE]] [client arguments]
#
# --player is the run command's: the player is told the account and its
# password on the terminal (the realm's own random password, never a real
# one), the login screen starts with the account filled in, the account
# has a character slot free for a new character, and Play enters the
# outpost of the realm's world script (-worldscene).
# --until-download ends the client once it has logged in, downloaded its
# first file and entered the game server (or failed to), for tests and for
# machines without a display;
# --shot then first waits for the window's first frame (the client's log on
# standard error, HM_LOG_STDERR=1) and takes a screenshot of the display.
#
# Settings (environment):
#   HM_REALM_LOGIN      the account's login name (default "tester@realm.test" at
#                       the login screen, "tester" for the automatic login)
#   HM_REALM_PASSWORD   its password; otherwise the first line of
#                       <realm folder>/password, made at random at set-up
#   HM_REALM_FILE_ADDR  the file server's loopback address (default 127.0.0.2;
#                       it listens on the client port 6112)
#   HM_REALM_GAME_ADDR  the game server's loopback address (default 127.0.0.3;
#                       it listens on the client port too)
#   HM_REALM_WAIT       seconds --until-download waits (default 120)
#   HM_REALM_LOGIN_SCREEN  1: the client shows its login screen (the default
#                       without --until-download); 0: it logs in from the
#                       response file (the default with --until-download)
#   HM_REALM_KEEP_DATA  1: the client's user data folder (its archive with the
#                       files already downloaded, its local preferences) is
#                       kept from the last run instead of made empty
#   HM_REALM_INSPECT    with --until-download, a command run with the client's
#                       process id once it is in the game, before it is stopped
#   HM_REALM_OPTIONS    further options of the realm's program (words), such as
#                       -portalerror
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
realm=$(cd "$2" && pwd)
shift 2
player=0
if [ "${1:-}" = "--player" ]; then
  player=1
  shift
fi
until_download=0
shot=
if [ "${1:-}" = "--until-download" ]; then
  until_download=1
  shift
  if [ "${1:-}" = "--shot" ]; then
    shot=$2
    shift 2
  fi
fi
source_root=$(cd "$(dirname "$0")/../../.." && pwd)
login_screen=${HM_REALM_LOGIN_SCREEN:-$((1 - until_download))}
# The login screen takes account names in e-mail form only.
if [ "$login_screen" = 1 ]; then
  login=${HM_REALM_LOGIN:-tester@realm.test}
else
  login=${HM_REALM_LOGIN:-tester}
fi
file_addr=${HM_REALM_FILE_ADDR:-127.0.0.2}
game_addr=${HM_REALM_GAME_ADDR:-127.0.0.3}
server=$build/Tools/TestRealm/Main/hm_testrealm_server
client=$build/Game/Main/Hm

say() { echo "LocalRealm: $*"; }

umask 077
chmod 700 "$realm"

# The account's password: a setting, never built in.
if [ -n "${HM_REALM_PASSWORD:-}" ]; then
  printf '%s\n' "$HM_REALM_PASSWORD" >"$realm/password"
elif [ ! -s "$realm/password" ]; then
  head -c 18 /dev/urandom | base64 | tr -d '/+=\n' >"$realm/password"
  echo >>"$realm/password"
  say "made a password for the account \"$login\" in $realm/password"
fi
# The file holds it from here on; the programs started below do not get it
# in their environment, where any process of the user could read it.
unset HM_REALM_PASSWORD
password=$(head -n 1 "$realm/password")
case $password in
  *'"'* | *' '*) say "the password may hold neither quotes nor blanks"; exit 2 ;;
esac

# The content archive (shared by every realm of the build folder, made when
# stale); each realm serves a copy of its own.
shared_content=$(bash "$(dirname "$0")/RealmContent.sh" "$build")
content=$realm/Content.dat
if [ ! -s "$content" ] || [ "$shared_content" -nt "$content" ]; then
  cp "$shared_content" "$content.part"
  mv -f "$content.part" "$content"
fi

# The realm's servers; their addresses come back on standard output. The
# player's account has a slot free beside its two characters (the options
# given may say otherwise: they come after).
player_options=()
[ $player = 0 ] || player_options=(-extraslots 1 -worldscene)
rm -f "$realm/realm.out"
"$server" -login "$login" "-passwordfile=$realm/password" "-certs=$realm" "-content=$content" \
  "-characters=$source_root/Content/Realm/Characters.txt" \
  "-store=$source_root/Content/Realm/Store.txt" \
  -fileaddr "$file_addr" -gameaddr "$game_addr" "${player_options[@]}" ${HM_REALM_OPTIONS:-} \
  >"$realm/realm.out" 2>"$realm/realm.log" &
realm_pid=$!
# A script may signal the realm (SIGUSR1: one more character slot).
echo "$realm_pid" >"$realm/realm.pid"
client_pid=
stop() {
  [ -n "$client_pid" ] && kill -TERM "$client_pid" 2>/dev/null && wait "$client_pid" 2>/dev/null
  if kill -TERM "$realm_pid" 2>/dev/null; then
    wait "$realm_pid" 2>/dev/null || true
    say "realm stopped"
  fi
}
trap stop EXIT
trap 'exit 130' INT TERM
# Each wait below has a deadline in seconds (a loaded machine runs its loop
# slowly) and ends early when the process it waits for has ended.
deadline=$((SECONDS + 120))
until grep -q '^ready$' "$realm/realm.out" 2>/dev/null; do
  if ! kill -0 "$realm_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
    say "the realm did not start:"
    cat "$realm/realm.log" >&2
    exit 1
  fi
  sleep 0.1
done
address() { awk -v name="$1" '$1 == name { print $2 }' "$realm/realm.out"; }
auth=$(address auth)
portal=$(address portal)
portal_ca=$(address portal-ca)
file=$(address file)
game=$(address game)
say "authentication server $auth, portal https://$portal, file server $file, game server $game"
if [ $player = 1 ]; then
  # The realm's own test password, made at random for this folder: the
  # player needs it at the login screen.
  say "log in as $login with the password $password (kept in $realm/password)"
else
  say "account \"$login\", password in $realm/password"
fi

# The client's own settings and data: the realm's portal and its authority,
# the file servers' names, an empty archive and the login in a response file
# that only this user can read.
mkdir -p "$realm/config/Hollowmere"
cat >"$realm/config/Hollowmere/Registry.ini" <<INI
[Software\\Ostravel\\Hollowmere]
PortalHost=sz:$portal
PortalCaFile=sz:$portal_ca
DnsBase=sz:realm.test
Hosts=sz:File1.realm.test=${file%:*}
INI
if [ "$login_screen" = 1 ]; then
  # The player logs in at the login screen: the response file names the
  # account only, which the screen's account field then shows (the tests
  # that type it start from an empty field).
  rm -f "$realm/login.rsp"
  [ $player = 0 ] || printf -- '-email "%s"\n' "$login" >"$realm/login.rsp"
else
  printf -- '-email "%s" -password "%s"\n' "$login" "$password" >"$realm/login.rsp"
fi
if [ "${HM_REALM_KEEP_DATA:-0}" != 1 ]; then
  rm -rf "$realm/Documents"
fi
mkdir -p "$realm/Documents"
export XDG_CONFIG_HOME="$realm/config" XDG_DOCUMENTS_DIR="$realm/Documents"

login_args=()
[ ! -e "$realm/login.rsp" ] || login_args=("@$realm/login.rsp")
say "starting the client: $client -authsrv $auth ${login_args[*]} $*"
if [ $until_download = 0 ]; then
  "$client" -authsrv "$auth" "${login_args[@]}" "$@" &
  client_pid=$!
  status=0
  wait "$client_pid" || status=$?
  client_pid=
  exit $status
fi

# Until the client has logged in and downloaded its first file.
"$client" -authsrv "$auth" "${login_args[@]}" "$@" >"$realm/client.out" 2>"$realm/client.log" &
client_pid=$!
deadline=$((SECONDS + ${HM_REALM_WAIT:-120}))
until grep -q -e '^Hm: Entered the game server' -e '^Hm: Login failed' -e '^Hm: Not logging in' \
  -e '^Hm: Character selection failed' -e '^Hm: Game server connection failed' "$realm/client.out"; do
  if ! kill -0 "$client_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
    break
  fi
  sleep 0.1
done
# The sound category file is asked for at the game's start; when the log
# shows the request or a sound device (its lines on standard error), its
# arrival is awaited too: on a loaded machine the request can come after
# the game server's line.
if grep -q -e "Sound: requesting the category file" -e 'Sound: device "' "$realm/client.log" 2>/dev/null; then
  deadline=$((SECONDS + 30))
  until grep -q "Sound: category file [0-9]* loaded" "$realm/client.log"; do
    if ! kill -0 "$client_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      break
    fi
    sleep 0.1
  done
fi
cat "$realm/client.out"
if [ -n "$shot" ] && grep -q '^Hm: Downloaded' "$realm/client.out"; then
  deadline=$((SECONDS + 120))
  until grep -q "Ui: first frame shown" "$realm/client.log"; do
    if ! kill -0 "$client_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      say "the client showed no frame"
      break
    fi
    sleep 0.1
  done
  # The window may be mapped after the frame that was logged, so the display
  # can still be black there, and the start screen's title waits for its
  # font files from the file server: the screenshot is taken again until the
  # window's inside shows something and the panel holds the light pixels of
  # the title (at least 50), or the client has ended (at most 90 seconds).
  deadline=$((SECONDS + 90))
  while import -window root "$shot"; do
    pixel=$(convert "$shot" -format "%[hex:p{100,100}]" info: 2>/dev/null | cut -c1-6)
    # The window covers the display (borderless by default); the panel
    # sits in its middle.
    crop=$(convert "$shot" -format "340x100+%[fx:round(w/2-170)]+%[fx:round(h/2-50)]" info: 2>/dev/null)
    text=$(convert "$shot" -crop "${crop:-340x100+342+334}" -threshold 50% -format "%[fx:round(mean*w*h)]" info: 2>/dev/null)
    if { [ "$pixel" != "000000" ] && [ "${text:-0}" -ge 50 ]; } || ! kill -0 "$client_pid" 2>/dev/null ||
      [ $SECONDS -ge $deadline ]; then
      say "screenshot in $shot"
      break
    fi
    sleep 0.2
  done
fi
# A test may look into the running client before it is stopped: the
# command, given the client's process id, fails the run when it fails.
inspected=0
if [ -n "${HM_REALM_INSPECT:-}" ] && kill -0 "$client_pid" 2>/dev/null; then
  $HM_REALM_INSPECT "$client_pid" || inspected=1
fi
status=0
if kill -TERM "$client_pid" 2>/dev/null; then
  wait "$client_pid" || status=$?
else
  wait "$client_pid" || status=$?
  say "the client ended on its own (exit code $status):"
  tail -n 20 "$realm/client.log" >&2
fi
client_pid=
grep -q '^Hm: Downloaded' "$realm/client.out" || exit 1
[ $inspected = 0 ] || exit 1
exit $status
