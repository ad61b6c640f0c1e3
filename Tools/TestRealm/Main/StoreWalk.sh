#!/usr/bin/env bash
# The in-game store walked as a player walks it, under a virtual X display:
# the run command's local realm (its store: Content/Realm/Store.txt) and the
# client, the login from the response file's account; on character select
# the store panel's Buy opens the store on its promotion page; the logo
# leads to the start page, its upgrades header to the upgrades, the tab to
# the campaigns; a campaign's tile shows its details, Add to Cart puts it in
# the cart, whose popup opens; back on the upgrades, a skill tome goes into
# the cart too and its quantity is typed into the popup's field (3 of the 8
# an account may have); the popup's checkout shows the order, Buy Now sends
# it, the realm's answer brings the confirmation, and closing the store
# leads back to character select. Every page shows over the store's
# backdrop (its models, colour and panel). Each step is pictured against
# TestData/StoreWalk/<step>.png (the step engine and the table's form:
# WalkEngine.sh).
#
#   StoreWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the client's log: the checkout went out
# and was answered, and no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  cat <<STEPS
login       |                      | Login: the login screen is placed  | nopicture
select      | click 640 288; login | Character select: the select screen shows; Character select: store promotion; Character select: places logged | nopicture
promotion   | click 1114 189       | Store: catalogue of [0-9]+ items; CStore::UpdateState: STORE_STATE_PROMO |
start       | click 145 43         | CStore::UpdateState: STORE_STATE_DISPLAY |
upgrades    | click 60 297         | CStore::UpdateState: STORE_STATE_STORE_UPGRADE |
campaigns   | click 452 47         | CStore::UpdateState: STORE_STATE_STORE_CAMPAIGN |
details     | click 104 273        |                                    |
added       | click 375 206        | IUi::Store::CStore::OnCartChanged  |
uptab       | click 505 47         | CStore::UpdateState: STORE_STATE_STORE_UPGRADE |
tome        | click 104 321        |                                    |
tomeadded   | click 375 206        | IUi::Store::CStore::OnCartChanged  |
typed       | click 1107 220; clear 2; type 3 | Store: item 87 typed as 3, in the cart 3 |
checkout    | click 1214 153       | CStore::UpdateState: STORE_STATE_CHECKOUT |
confirmed   | click 1189 697       | CStore::UpdateState: STORE_STATE_CONFIRMATION |
left        | click 698 527        | Character select: places logged    |
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25"
  walk_outer "$1" "$2" 1280x720 store || exit $?
  log=$(cd "$2" && pwd)/client.log
  status=0
  if ! grep -q "Gc::GcTransShopCheckout" "$log"; then
    echo "StoreWalk: no checkout went out" >&2
    status=1
  fi
  if ! grep -q "NET_SUCCESS" "$log"; then
    echo "StoreWalk: the checkout was not answered with success" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$log"; then
    echo "StoreWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/StoreWalk"
walk_run store
walk_stop_client
exit 0
