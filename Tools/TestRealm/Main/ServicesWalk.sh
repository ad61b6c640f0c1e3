#!/usr/bin/env bash
# The merchant's other services walked as a player meets them, under a
# virtual X display: the run command's local realm with its merchant and
# his services (-services: a trader of materials by tens, a collector, a
# crafter, a trainer and hero and skill unlock vendors beside his own four
# pages), the login from the response file's account, Mira Ashgrove
# played; the service window opens with its ten tabs, the trader's tab is
# chosen, a ware is chosen and its price asked, the trader's quote shows in
# the detail, and the purchase at the quote completes. Each step is
# pictured against TestData/WorldWalk/services/<step>.png (the step engine
# and the table's form: WalkEngine.sh).
#
#   ServicesWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the client's log: the price question and
# the purchase at the quoted price went out, and no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

# Where the trader's tab, his second ware and the ask-price and buy buttons
# are in the window (1280 x 720).
trader_at="292 138"
ware_at="150 231"
quote_at="449 593"
buy_at="507 593"

walk_steps() {
  cat <<STEPS
login    |                      | Login: the login screen is placed  | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0 | nopicture
offered  |                      | Map: loaded map 0x2000; Game view: created; Vendor: page 5 for service 12; Vendor: page 10 for service 16 |
trader   | click $trader_at    |                                    |
chosen   | click $ware_at       |                                    |
quoted   | click $quote_at      | Vendor: price question for service 12: 0 items given, 1 items taken; Vendor: the trader quotes 300 gold for item 431 |
bought   | click $buy_at        | Vendor: item request for service 12: 300 gold and 0 items for 0 gold and 1 items; Vendor: service 12 done |
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -services"
  walk_outer "$1" "$2" 1280x720 services || exit $?
  log=$(cd "$2" && pwd)/client.log
  status=0
  if ! grep -qE "Vendor: the trader quotes 300 gold for item 431" "$log"; then
    echo "ServicesWalk: no quote came" >&2
    status=1
  fi
  if ! grep -qE "Vendor: item request for service 12: 300 gold and 0 items for 0 gold and 1 items" "$log"; then
    echo "ServicesWalk: no purchase at the quote went out" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$log"; then
    echo "ServicesWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/services"
walk_run services
walk_stop_client
exit 0
