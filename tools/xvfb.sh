# Sourced by the scripts that need an X display: without DISPLAY, starts Xvfb on the first free display number
# from $1 (default 90) and exports DISPLAY; its process id is left in xvfb_pid for the caller's clean-up.
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
	for n in $(seq "${1:-90}" "$((${1:-90} + 30))"); do
		if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
			Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
			xvfb_pid=$!
			export DISPLAY=":$n"
			break
		fi
	done
	for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
fi
