# The accessibility bus of the test's own D-Bus session, for the scripts of this folder.
# Sourced after tests/e2e/lib.sh, inside dbus-run-session.

# start_a11y_desktop: an X server, a window manager and the accessibility bus.
start_a11y_desktop() {
    start_x
    start_window_manager
    start_a11y_bus
}

# start_a11y_bus: the bus and its registry, up once the launcher owns its name. A loaded
# machine may take a while.
start_a11y_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y-bus.log" 2>&1 &
    started+=($!)
    within 30 "the accessibility bus is up (launcher: $(cat "$work/a11y-bus.log"))" a11y_bus_owned
}
a11y_bus_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
