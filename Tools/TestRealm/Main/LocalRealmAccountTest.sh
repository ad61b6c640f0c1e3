#!/usr/bin/env bash
# The account dialogs and screens of the running client against the local
# realm, under a virtual X display, walked with the walks' step engine
# (WalkEngine.sh: each step typed or clicked with xdotool, awaited by lines
# of the client's log, and pictured against its reference in
# Game/Ui/Account/TestData/Session within the UI pictures' tolerance).
#
# The realm asks for what each dialog needs: -portalotp a one-time code,
# -gamealias a second game account behind the login, -mailstatus 2 a
# rejected e-mail address, -relogin the login again before the first Play.
# The session opens the creation wizard from the login screen (its pages
# and a refused creation: the servers offer no creation), logs in through
# the one-time code (the address trusted, as the dialog offers, so later
# logins need none) and the choice of game account, changes the rejected
# address through the realm, logs in with the new address and goes on past
# the notice, opens the account edit screen from character select, logs in
# again when the servers ask, and enters the game.
#
#   LocalRealmAccountTest.sh <build folder> <shots folder>
#
# HM_WALK_RENEW=1 writes each step's settled picture as its new reference
# instead of comparing (after an intended change of a screen; look at them
# before committing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

# The portal's one-time code is 246810.
walk_steps() {
  cat <<'STEPS'
login-screen    |                                             | Login: the login screen is placed           | nopicture
create-start    | click LoginCreate                           | Account: place CreateNew                    |
create-email    | click CreateNew; click CreateNext           | Account: place CreateEmail                  |
create-filled   | click CreateEmail; type new@realm.test; click CreateEmailAgain; type new@realm.test; click CreatePassword; type seven77; click CreatePasswordAgain; type seven77 | |
create-refused  | click CreateSubmit                          | Ui: error box for code 022                  |
create-closed   | key Return; click CreatePrev; await Account: place CreateCancel; click CreateCancel | Account: place LoginCreate | nopicture
one-time-code   | type tester@realm.test; key Tab; type @PASSWORD@; key Return | Account: place OtpCode |
choose-account  | type 246810; key Return                     | Account: place ChooseConfirm                |
choose-tester   | click ChooseItem0                           |                                             |
validation      | click ChooseConfirm                         | Account: place ValidationChange             |
change-email    | click ValidationChange                      | Account: place EmailNew                     |
change-filled   | click EmailNew; type moved@realm.test; click EmailAgain; type moved@realm.test; click EmailPassword; type @PASSWORD@ | |
email-changed   | click EmailSubmit                           | Account: place ChangedOk                    |
new-address     | key Return; await Account: place LoginCreate; type moved@realm.test; key Tab; type @PASSWORD@; key Return | Account: place ValidationGoOn | nopicture
select          | click ValidationGoOn                        | Character select: places logged             | nopicture
account-edit    | click EditAcct                              | Account: place EditNext                     |
edit-address    | click EditAddress; click EditNext           | Login: web page 17 asked for                | nopicture
edit-closed     | click EditBack                              | Character select: place EditAcct            | nopicture
relogin         | key Right; await Character select: chose Tobin Reed; key Return | Ui: the servers ask for the login again |
relogged        | type @PASSWORD@; key Return                 | Login: logged in again                      | nopicture
play            | key Return                                  | ^Hm: Entered the game server                | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  export HM_REALM_OPTIONS="-eulaversion=25 -relogin -portalotp -mailstatus 2 -gamealias Second"
  # Pictures that do not change with the day or the chosen card's border.
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  # A password made here, of a fixed length so that its masked fields look
  # the same in every run; the realm keeps it in its folder.
  password=$(od -An -tx1 -N8 /dev/urandom | tr -d ' \n')
  export HM_REALM_PASSWORD=$password
  unset password
  walk_outer "$1" "$2" 1280x720 || exit $?
  # The password is in no line the client or the realm wrote.
  if grep -qF "$(head -n 1 "$walk_home/realm/password")" "$walk_home/realm.out" "$walk_home/realm.err" \
    "$walk_home/realm/realm.log"; then
    echo "LocalRealmAccountTest: the password appears in the output"
    exit 1
  fi
  exit 0
fi

walk_inner_start "$2" "$3" "$4" "$here/../../../Game/Ui/Account/TestData/Session"
walk_run
walk_stop_client
exit 0
