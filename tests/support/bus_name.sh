# Sourced by the test scripts that start a daemon on a private session bus.
# wait_for_bus_name NAME PID: waits up to ten seconds for NAME to have an owner on the session bus, giving up
# early when the process PID has ended; returns 0 once it has one.
has_bus_owner() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q "boolean true"
}
wait_for_bus_name() {
  for _ in $(seq 1 100); do
    has_bus_owner "$1" && return 0
    if ! kill -0 "$2" 2>/dev/null; then break; fi
    sleep 0.1
  done
  has_bus_owner "$1"
}
