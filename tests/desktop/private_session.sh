#!/bin/sh
# Runs a test with a home, a runtime directory and a session bus of its own, so that the
# accessibility bus it starts, and everything those two directories hold, is its alone.
set -eu
home=$(mktemp -d)
runtime=$(mktemp -d)
trap 'rm -rf "$home" "$runtime"' EXIT
chmod 700 "$runtime"
HOME=$home XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@"
