#!/usr/bin/env bash
# tools/install-deps.sh without network, on a copy of the project's fetched sources: a damaged AngelScript tree (a
# source file deleted) is unpacked again from the kept downloads; with nothing kept the script stops saying that no
# package source index could be read, and with an index offering only a longer version it says the pinned one is not
# offered. Runs in a network namespace of its own, which needs root (as CI and the project's machines have); exit 77
# (skipped) where none can be made or install-deps has not run yet.
set -uo pipefail
root="$1"
if ! unshare -n true 2>/dev/null; then
  echo "skipped: no network namespace can be made here"; exit 77
fi
if [ ! -f "$root/third_party_src/angelscript/.sha256" ] || [ ! -d "$root/third_party_src/downloads" ]; then
  echo "skipped: tools/install-deps.sh has not fetched the sources"; exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools"
cp "$root/tools/install-deps.sh" "$work/tools/"
cp -a "$root/third_party_data" "$root/third_party_src" "$work/"
tree="$work/third_party_src/angelscript"
passed=0 failed=0
ok=1
fail() { echo "FAILED: $*"; ok=0; }
tally() { if [ "$ok" = 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi; ok=1; }

rm "$tree/angelscript/source/as_context.cpp"
out="$(unshare -n bash "$work/tools/install-deps.sh" 2>&1)" || fail "a damaged tree with the downloads kept: exit $?:"$'\n'"$out"
grep -q "incomplete or changed: unpacking it again" <<<"$out" || fail "the damage was not named:"$'\n'"$out"
(cd "$tree" && sha256sum --quiet --strict -c .sha256) || fail "the tree was not restored"
tally

rm -rf "$work/third_party_src"
out="$(unshare -n bash "$work/tools/install-deps.sh" 2>&1)" && fail "no network and nothing kept: exit 0"
grep -q "no package source index could be read" <<<"$out" || fail "no network was not said plainly:"$'\n'"$out"
[ -e "$tree" ] && fail "a tree was left although nothing could be fetched"
tally

# A source index that offers only a longer version beginning with the pinned one (a stable update's "+deb12u1")
# does not offer the pinned one: the script says so instead of passing apt's own failure on.
repo="$work/repo"
mkdir -p "$repo"
chmod 755 "$work" "$repo"  # apt reads a file: source as its own user
pinned_version="$(sed -n 's/^fetch_debian_source angelscript \([^ ]*\) .*/\1/p' "$work/tools/install-deps.sh")"
cat >"$repo/Sources" <<SOURCES
Package: angelscript
Binary: libangelscript-dev
Version: ${pinned_version}+deb12u1
Maintainer: nobody <nobody@localhost>
Architecture: any
Format: 3.0 (quilt)
Directory: .
Files:
 d41d8cd98f00b204e9800998ecf8427e 0 angelscript_${pinned_version}+deb12u1.dsc

SOURCES
echo "deb [trusted=yes] file:$repo ./" >"$work/local.list"
printf 'Dir::Etc::SourceList "%s";\nDir::Etc::SourceParts "%s";\n' "$work/local.list" "$work/no-parts" >"$work/apt.conf"
mkdir -p "$work/no-parts"
out="$(APT_CONFIG="$work/apt.conf" unshare -n bash "$work/tools/install-deps.sh" 2>&1)" &&
  fail "only a longer version offered: exit 0"
grep -qF "no longer offer angelscript $pinned_version (offered: ${pinned_version}+deb12u1)" <<<"$out" ||
  fail "a longer version was taken for the pinned one:"$'\n'"$out"
tally

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
