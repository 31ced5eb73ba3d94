# Sourced by the scripts that need an X display: without DISPLAY, starts Xvfb on the first free display number
# from $1 (default 90) and exports DISPLAY once the server accepts clients; its process id is left in xvfb_pid for
# the caller's clean-up.
# -noreset: by default the server resets whenever its last client leaves, and closes with the reset a client it has
# taken but not yet set up, so that a program starting while a test's short-lived xdotool quits finds no display.
# -displayfd: the server writes its number there once it accepts clients, and closes it unwritten when it cannot
# start (the number taken meanwhile by another server).
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
	xvfb_ready=$(mktemp -d)/ready
	mkfifo "$xvfb_ready"
	for n in $(seq "${1:-90}" "$((${1:-90} + 30))"); do
		if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then
			continue
		fi
		Xvfb ":$n" -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_ready" >/dev/null 2>&1 &
		xvfb_pid=$!
		started=""
		# A starved machine may take long to start it; a server that never answers is given up.
		read -r -t 300 started <"$xvfb_ready" || true
		if [ "$started" = "$n" ]; then
			export DISPLAY=":$n"
			break
		fi
		kill "$xvfb_pid" 2>/dev/null || true
		xvfb_pid=""
	done
	rm -r "$(dirname "$xvfb_ready")"
	if [ -z "${DISPLAY:-}" ]; then
		echo "tools/xvfb.sh: Xvfb did not start on any display from :${1:-90}" >&2
		return 1
	fi
fi
