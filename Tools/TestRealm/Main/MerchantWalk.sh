#!/usr/bin/env bash
# The world's merchant walked as a player meets him, under a virtual X
# display: the run command's local realm with its merchant (-merchant: the
# outpost's world script, and a trader near the spawn point who offers
# buying, selling, customizing and the account's name a second after the
# character enters), the login from the response file's account, Mira
# Ashgrove played; the service window opens with its four tabs, a ware is
# chosen and bought, and the gold shown drops; on the sell page 100 of the
# stack of 250 arrows are sold and the gold shown rises; on the customize
# page the shield is bound for 250 gold; offered again (the
# realm's SIGUSR2), the window opens anew. Each step is pictured against
# TestData/WorldWalk/merchant/<step>.png (the step engine and the table's
# form: WalkEngine.sh).
#
#   MerchantWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the client's log: the purchase and the
# sale went out, and no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need


# Where the second ware and the buy, sell and customize buttons are in the window
# (1280 x 720).
ware_at="150 231"
buy_at="506 593"
sell_at="506 593"
customize_at="491 593"

walk_steps() {
  cat <<STEPS
login    |                      | Login: the login screen is placed  | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0 | nopicture
offered  |                      | Map: loaded map 0x2000; Game view: created; Vendor: page 1 for service 1; Vendor: page 4 for service 0 |
chosen   | click $ware_at       |                                    |
bought   | click $buy_at        | Vendor: item request for service 1; Vendor: service 1 done |
selling  | click 136 138         |                                    |
stack    | click 150 279         |                                    |
sold     | click 142 561; clear 5; type 100; click $sell_at | Vendor: item request for service 11: 0 gold and 1 items for 200 gold and 0 items; Vendor: service 11 done |
binding  | click 200 138         |                                    |
bound    | click $customize_at       | Vendor: item request for service 4: 250 gold and 1 items for 0 gold and 0 items; Vendor: service 4 done |
again    | offer                | Window: Vendor opened; Vendor: page 4 for service 0 | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -merchant"
  walk_outer "$1" "$2" 1280x720 merchant || exit $?
  log=$(cd "$2" && pwd)/client.log
  status=0
  if ! grep -qE "Vendor: item request for service 1: [0-9]+ gold and 0 items for 0 gold and 1 items" "$log"; then
    echo "MerchantWalk: no purchase went out" >&2
    status=1
  fi
  if ! grep -qE "Vendor: item request for service 11: 0 gold and 1 items for 200 gold and 0 items" "$log"; then
    echo "MerchantWalk: the sale of 100 arrows did not go out" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$log"; then
    echo "MerchantWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/merchant"
walk_run merchant
walk_stop_client
exit 0
