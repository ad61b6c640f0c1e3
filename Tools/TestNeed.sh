# Sourced by the tests' shell scripts before they use their helper programs:
#   test_need <program> ...
# A missing program skips the test (exit 77, which the test's
# SKIP_RETURN_CODE makes a skip in ctest); in continuous integration (CI set
# to anything but "", "0" or "false") the set-up installs every program the
# tests use, so there a missing one fails the test and is named on stderr.
test_need() {
  for program in "$@"; do
    command -v "$program" >/dev/null 2>&1 && continue
    case "${CI:-}" in
      "" | 0 | false | FALSE | False)
        echo "skipped: $program is missing" >&2
        exit 77 ;;
      *)
        echo "$program is missing; CI needs it installed (./hm.sh test installs it)" >&2
        exit 1 ;;
    esac
  done
}
