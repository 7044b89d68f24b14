#!/usr/bin/env bash
# Runs a window test program under an X server of its own.
#
# Now and then LeakSanitizer's own tracer crashes while it stops the toolkit's
# threads at the end of a run ("LeakSanitizer has encountered a fatal error",
# after every test passed). That says nothing of the program, and the leak
# check did not happen, so such a run is made once more; any other failure
# stands as it is.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
for attempt in 1 2; do
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@" >"$log" 2>&1
  status=$?
  cat "$log"
  if [ "$status" -eq 0 ] || ! grep -q "LeakSanitizer has encountered a fatal error" "$log"; then
    break
  fi
  if [ "$attempt" -eq 1 ]; then
    echo "The leak checker crashed by itself; the tests run once more."
  fi
done
exit "$status"
