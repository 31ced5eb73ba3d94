#!/usr/bin/env bash
# Installs everything the whole project needs on Debian 12: build tools, libraries,
# the data packages the embedded resources come from, and the test tools.
# Idempotent and quick when everything is already present.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config ccache git
  # platform layer
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  # foundation
  libfmt-dev libdouble-conversion-dev rapidjson-dev libtsl-hopscotch-map-dev libcereal-dev
  libzstd-dev zstd libboost-dev
  # images and object detection
  libpng-dev libturbojpeg0-dev libgif-dev libwebp-dev libopencv-dev
  # fonts
  libfreetype-dev libharfbuzz-dev
  # audio
  libogg-dev libvorbis-dev libkissfft-dev
  # scripting
  angelscript-dev
  # optional run-time services (opened with dlopen)
  libavformat59 libavcodec59 libswresample4 libavutil57 libespeak-ng1 libnotify4
  # data the embedded resources are made from
  fonts-mplus fonts-noto-color-emoji opencv-data csound-soundfont
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick nodejs npm
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "install-deps: all Debian packages present"
fi

# npm data packages, pinned and checked; unpacked into the build's third-party data folder.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$here/third_party_data"
mkdir -p "$data"
fetch_npm() {
  local spec="$1" sha="$2" dir="$3"
  if [ -f "$data/$dir/.ok" ]; then return 0; fi
  local tmp; tmp="$(mktemp -d)"
  (cd "$tmp" && npm pack --silent "$spec" >/dev/null)
  local tgz; tgz="$(ls "$tmp"/*.tgz)"
  local got; got="$(sha256sum "$tgz" | cut -d' ' -f1)"
  if [ "$got" != "$sha" ]; then
    echo "install-deps: checksum mismatch for $spec: $got" >&2
    rm -rf "$tmp"; return 1
  fi
  rm -rf "${data:?}/$dir"; mkdir -p "$data/$dir"
  tar -xzf "$tgz" -C "$data/$dir" --strip-components=1
  touch "$data/$dir/.ok"
  rm -rf "$tmp"
}
fetch_npm "@fortawesome/fontawesome-free@5.15.4" "${FA_SHA:-PLACEHOLDER}" fontawesome
fetch_npm "@expo-google-fonts/noto-emoji@${NOTO_EMOJI_VERSION:-0.2.3}" "${NE_SHA:-PLACEHOLDER}" noto-emoji
