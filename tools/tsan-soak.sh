#!/usr/bin/env bash
# Race soak: builds the engine with ThreadSanitizer (build-tsan/) and runs, at the same time and for the given
# minutes (default 10), PELMORA! driven by pointer and keys, the soak program (frames, sounds, asset loads on task
# threads, clipboard writes) with foreign clipboard traffic from xclip, the audio playback program and the
# clipboard program, each started again whenever it ends. Prints every ThreadSanitizer report and exits 1 when
# there was one. Library reports are suppressed in tools/tsan.supp (each with its reason).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
minutes="${1:-10}"
jobs="${SOAK_JOBS:-$(nproc)}"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBAK_BUILD_BENCH=OFF \
	-DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
	-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j"$jobs" --target pelmora prog_soak prog_audio_playback prog_clipboard

out="$(mktemp -d)"
bin="$PWD/build-tsan"
pids=()
xvfb_pid=""
# Signals the programs the loops below run now, by the ids they wrote down, and only while such an id is still
# one of our programs (not an id the system has since given to another process).
signal_programs() {
	local f p
	for f in "$out"/*.pid; do
		[ -e "$f" ] || continue
		p="$(cat "$f")"
		if [ -n "$p" ] && grep -qaF "$bin/" "/proc/$p/cmdline" 2>/dev/null; then
			kill "-$1" "$p" 2>/dev/null || true
		fi
	done
}
# Ends what this script started, and nothing else on the machine.
cleanup() {
	signal_programs KILL
	for p in "${pids[@]}" $(jobs -p); do kill "$p" 2>/dev/null || true; done
	[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
. tools/xvfb.sh 150

export TSAN_OPTIONS="suppressions=$PWD/tools/tsan.supp halt_on_error=0 second_deadlock_stack=1 log_path=$out/tsan"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
export MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 LIBGL_ALWAYS_SOFTWARE=1
export XDG_DATA_HOME="$out/data"
end=$(($(date +%s) + minutes * 60))
seconds=$((minutes * 60))

# Runs a program again and again until the soak's end; its output goes to $out/<name>.log, the id of the one
# running to $out/<name>.pid.
again() {
	local name="$1" status; shift
	while [ "$(date +%s)" -lt "$end" ]; do
		(cd "$out" && exec "$@") >>"$out/$name.log" 2>&1 </dev/null &
		echo "$!" >"$out/$name.pid"
		status=0
		wait "$!" || status=$?
		[ "$status" -eq 0 ] || echo "$name ended with $status" >>"$out/$name.log"
	done
	rm -f "$out/$name.pid"
}

(cd "$out" && ORB_SOAK_SECONDS="$seconds" exec "$bin/tests/programs/prog_soak" >"$out/soak.log" 2>&1 </dev/null) &
pids+=($!)
again pelmora "$bin/pelmora" &
pids+=($!)
again playback "$bin/tests/programs/prog_audio_playback" &
pids+=($!)
again clipboard env ORB_TEST_TITLE="soak clipboard" "$bin/tests/programs/prog_clipboard" &
pids+=($!)

# Input and foreign clipboard traffic until the end: the pointer wanders over PELMORA! and clicks (START, the
# cat's hiding places, TITLE), a key now and then, and another program takes the clipboard.
i=0
while [ "$(date +%s)" -lt "$end" ]; do
	i=$((i + 1))
	if win="$(xdotool search --name '^PELMORA!$' 2>/dev/null | head -1)" && [ -n "$win" ]; then
		xdotool mousemove --window "$win" $((RANDOM % 640)) $((RANDOM % 480)) click 1 2>/dev/null || true
		[ $((i % 40)) -eq 0 ] && xdotool key --window "$win" space 2>/dev/null || true
	fi
	if [ $((i % 10)) -eq 0 ]; then
		echo "foreign $i" | timeout 5 xclip -selection clipboard -loops 1 2>/dev/null &
	fi
	sleep 0.2
done
wait "${pids[0]}" || true
# Ends PELMORA! and the others with a close request (SIGTERM becomes the window's close) and lets them finish;
# their loops end with them, the soak's time being over.
signal_programs TERM
for _ in $(seq 60); do
	running=0
	for p in "${pids[@]:1}"; do kill -0 "$p" 2>/dev/null && running=1; done
	[ "$running" -eq 0 ] && break
	sleep 0.5
done

grep -h "COUNTS" "$out/soak.log" || echo "soak program: no counts (see $out/soak.log)"
reports=$(cat "$out"/tsan.* 2>/dev/null | grep -c "WARNING: ThreadSanitizer" || true)
echo "ThreadSanitizer reports: $reports (logs in $out)"
[ "$reports" -eq 0 ]
