#!/bin/bash
# Builds the Debian package and checks it the way a borrower gets it:
#   - the package's dependencies are packages of Debian's archive;
#   - its desktop entry and metainfo pass the desktop's validators;
#   - installed, velmora-calc computes a loan as a normal user with a fresh
#     home, the loan lands in that user's data folder, and nothing is
#     written under the install prefix; the windowed program starts the same
#     way (offscreen) and keeps its settings there too.
# By default the package is unpacked into a fresh root folder (dpkg -x) and
# run from there. With --apt (as root) it is installed into this machine with
# apt, checked from /usr, removed again, and the user's data must survive
# the removal.
# Needs no network beyond Debian's packages; run scripts/install-deps.sh first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
mode=extract
case "${1:-}" in
  --apt) mode=apt ;;
  "") ;;
  *) echo "usage: $0 [--apt]" >&2; exit 2 ;;
esac
if [ "$mode" = apt ] && [ "$(id -u)" -ne 0 ]; then
  echo "--apt installs into the machine: run it as root" >&2
  exit 2
fi

failures=0
ok() { echo "ok:   $*"; }
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # description command...
  local what=$1; shift
  if "$@"; then ok "$what"; else bad "$what"; fi
}

work=$(mktemp -d)
installed_here=0
cleanup() {
  if [ "$installed_here" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q velmora >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
chmod 755 "$work"

echo "== Building the package"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target velmora velmora-calc >/dev/null
rm -f "$build"/velmora_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$build"/velmora_*.deb)
echo "$deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

echo "== Dependencies from Debian's archive"
depends=$(dpkg-deb --field "$deb" Depends)
for dep in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
  check "$dep is a package of the archive" sh -c "apt-cache show --no-all-versions '$dep' >/dev/null 2>&1"
done

echo "== Installing ($mode)"
stamp="$work/stamp"
if [ "$mode" = apt ]; then
  if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q 'install ok installed'; then
    echo "velmora is already installed on this machine; --apt leaves such a machine alone" >&2
    exit 2
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
  installed_here=1
  prefix=/usr
  mapfile -t owned < <(dpkg -L velmora)
else
  dpkg -x "$deb" "$work/root"
  prefix="$work/root/usr"
  mapfile -t owned < <(cd "$work/root" && find . -mindepth 1 | sed 's|^\.||' | sort)
fi
echo "prefix: $prefix"
ls "$prefix/share/velmora"

for f in bin/velmora bin/velmora-calc share/applications/ru.velmora.velmora.desktop \
         share/metainfo/ru.velmora.velmora.metainfo.xml share/icons/hicolor/scalable/apps/ru.velmora.velmora.svg \
         share/icons/hicolor/48x48/apps/ru.velmora.velmora.png share/doc/velmora/copyright; do
  check "installed $f" test -f "$prefix/$f"
done
[ -d "$root/help" ] && check "the manual is installed under share/velmora/help" test -d "$prefix/share/velmora/help"
if [ -d "$root/data" ]; then
  while IFS= read -r f; do
    check "shipped ${f#./} is installed under share/velmora" test -f "$prefix/share/velmora/${f#./}"
  done < <(cd "$root/data" && find . -type f)
fi

echo "== Validators"
if command -v desktop-file-validate >/dev/null; then
  # Hints and warnings come with status 0: the entry must draw none.
  status=0
  out=$(desktop-file-validate "$prefix/share/applications/ru.velmora.velmora.desktop" 2>&1) || status=$?
  [ -n "$out" ] && echo "$out"
  check "desktop-file-validate: no errors, warnings or hints" test "$status" -eq 0 -a -z "$out"
else
  echo "skip: desktop-file-validate is not installed (desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  check "appstreamcli validate --no-net" \
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/ru.velmora.velmora.metainfo.xml"
  if [ "$mode" = extract ]; then
    check "appstreamcli validate-tree --no-net (metainfo, desktop entry and icon together)" \
      appstreamcli validate-tree --no-net --explain "$work/root"
  fi
else
  echo "skip: appstreamcli is not installed (appstream)"
fi

echo "== Running as a normal user with a fresh home"
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
else
  user=$(id -un)
  as_user() { "$@"; }
fi
fresh_home() {
  local h
  h=$(mktemp -d "$work/home.XXXXXX")
  mkdir -m 700 "$h/run"
  [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$h"
  echo "$h"
}
run_as_user() { # home command...
  local h=$1; shift
  as_user env -i HOME="$h" XDG_RUNTIME_DIR="$h/run" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"
}
echo "user: $user"

# Everything the package owns, with size, mode and time, before the runs.
snapshot() {
  for f in "${owned[@]}"; do
    if [ "$mode" = apt ]; then p="$f"; else p="$work/root$f"; fi
    if [ -e "$p" ]; then stat -c '%n %s %a %Y' "$p"; fi
  done
  if [ "$mode" = apt ]; then
    for p in "$prefix"/share/velmora/* "$prefix"/bin/config.ini "$prefix"/bin/Data; do
      if [ -e "$p" ]; then echo "$p"; fi
    done
  else
    (cd "$work/root" && find . | sort)
  fi
}
snapshot >"$work/before"
touch "$stamp"
sleep 1

home=$(fresh_home)
calc="$prefix/bin/velmora-calc"
echo "\$ $calc calc --summa 1000 --stavka 14,5 --srok 12 --data 15.01.2019 --name Проверка"
status=0
run_as_user "$home" "$calc" calc --summa 1000 --stavka 14,5 --srok 12 --data 15.01.2019 --name Проверка \
  >"$work/calc.out" 2>"$work/calc.err" || status=$?
sed -n '1,8p' "$work/calc.out"
cat "$work/calc.err"
check "velmora-calc calc exits 0 (got $status)" test "$status" -eq 0
data="$home/.local/share/velmora"
check "the database is under the user's data folder ($data/Data/DB/dw.FDB)" test -s "$data/Data/DB/dw.FDB"
check "config.ini is under the user's data folder" test -f "$data/config.ini"
check "the user owns the database" test "$(stat -c %U "$data/Data/DB/dw.FDB")" = "$user"
run_as_user "$home" "$calc" list >"$work/list.out" 2>&1 || true
echo "\$ $calc list"
cat "$work/list.out"
check "velmora-calc list shows the stored loan" grep -q 'Проверка' "$work/list.out"

gui_home=$(fresh_home)
echo "\$ $prefix/bin/velmora   (offscreen, 5 s)"
status=0
# Firebird's client library catches TERM and INT, so the window is stopped
# with KILL: still running after 5 s is timeout's status 137.
run_as_user "$gui_home" timeout --foreground -s KILL 5 "$prefix/bin/velmora" >"$work/gui.log" 2>&1 || status=$?
cat "$work/gui.log"
check "velmora runs until stopped (status 137 from timeout, got $status)" test "$status" -eq 137
check "velmora's first start writes config.ini under the user's data folder" \
  test -f "$gui_home/.local/share/velmora/config.ini"
check "velmora's database is under the user's data folder" test -s "$gui_home/.local/share/velmora/Data/DB/dw.FDB"

snapshot >"$work/after"
if diff -u "$work/before" "$work/after" >"$work/prefix.diff"; then
  ok "nothing written under the install prefix"
else
  cat "$work/prefix.diff"
  bad "the runs changed files under the install prefix"
fi
# The machine's /usr changes for other reasons; the package's own folder does not.
if [ "$mode" = apt ]; then watched=/usr/share/velmora; else watched="$work/root"; fi
newer=$(find "$watched" -newer "$stamp" 2>/dev/null | head -5)
if [ -z "$newer" ]; then ok "nothing under $watched is newer than the runs' start"; else echo "$newer"; bad "files under $watched changed during the runs"; fi

if [ "$mode" = apt ]; then
  echo "== Removing"
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -q velmora >"$work/remove.log" 2>&1 || cat "$work/remove.log"
  installed_here=0
  check "velmora is removed" sh -c "! dpkg-query -W -f='\${Status}' velmora 2>/dev/null | grep -q 'install ok installed'"
  left=""
  for f in "${owned[@]}"; do [ -f "$f" ] && left="$left $f"; done
  check "no file of the package is left${left:+:$left}" test -z "$left"
  check "/usr/share/velmora is gone" test ! -e /usr/share/velmora
  check "the user's loans survive the removal" test -s "$data/Data/DB/dw.FDB"
fi

echo "== $failures failure(s)"
[ "$failures" -eq 0 ]
