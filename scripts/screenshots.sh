#!/bin/sh
# Pictures of the program for the documentation: starts velmora under Xvfb
# on a fresh program folder, enters the worked loan (1000 at 14,5 % for 12
# months from 15.01.2019), adds a test repayment and a stored one through
# the dialog, and saves docs/screenshots/main.png and dosr.png; selects
# month 6 and opens the charts window (charts.png); then two more loans, the
# second one calculated again, for the loan management window (ks.png: three
# loans, the one in memory red) and the settings window (nastr.png), and the
# about box (about.png).
# Needs Xvfb, xdotool, xwd (x11-apps) and netpbm (scripts/install-deps.sh).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/docs/screenshots"
build="${BUILD_DIR:-$root/build}"
[ -x "$build/velmora" ] || cmake --build "$build" --target velmora

work=$(mktemp -d)
# A display nobody uses: another X server there would take the keys.
n=${SCREENSHOT_DISPLAY:-87}
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
display=:$n
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The program keeps its data beside itself: a copy in an empty folder is a
# first start.
mkdir -p "$work/prog"
cp "$build/velmora" "$work/prog/"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
sleep 1
QT_QPA_PLATFORM=xcb "$work/prog/velmora" >"$work/app.log" 2>&1 &
app=$!

main=$(timeout 20 xdotool search --sync --name "Кредитный калькулятор" | head -1)
sleep 1

grab() { # window file
  if [ "$1" = root ]; then xwd -silent -root; else xwd -silent -id "$1"; fi | xwdtopnm 2>/dev/null | pnmtopng >"$2"
}
keys() { xdotool key --delay 60 "$@"; }
text() { xdotool type --delay 60 "$1"; }

# Into the name field (it spans the window), then on through the inputs.
xdotool mousemove --window "$main" 400 58 click 1
sleep 0.3
keys Tab; text 1000
keys Tab; text 14,5
# A date is typed without its full stops: each full section moves on.
keys Tab; text 15012019
keys Tab; text 12
# Log, grid, then "Расчет".
keys Tab Tab Tab space
sleep 1

# The dialog keeps its values between openings, the test box included.
ticked=0
dosr() { # date amount test(0/1) [picture]
  keys space
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^Досрочный платеж$" | head -1)
  sleep 0.5
  text "$1"
  keys Tab ctrl+a; sleep 0.3; text "$2"
  if [ "$3" != "$ticked" ]; then
    keys Tab Tab space shift+Tab shift+Tab
    ticked=$3
  fi
  [ -n "${4:-}" ] && grab "$dialog" "$4"
  keys Return
  sleep 1
}
# From "Расчет" on to "+ Досрочный платеж", where the focus comes back
# after each dialog.
keys Tab
dosr 20042019 100 1 "$out/dosr.png"
dosr 01032019 200 0
grab "$main" "$out/main.png"

# Back into the grid (the last payment is current) and up to month 6: the
# charts' markers follow.
keys shift+Tab shift+Tab
keys Up Up Up Up Up Up
# "Настройки" > "Отображать графики" through the keyboard: Alt puts the
# focus on the menu bar, the third menu holds the item first.
keys alt Right Right Down Return
charts=$(timeout 20 xdotool search --sync --onlyvisible --name "^Графики$" | head -1)
sleep 1
grab "$charts" "$out/charts.png"
# Out of the way of the clicks that follow: there is no window manager.
xdotool windowunmap "$charts" 2>/dev/null || true
sleep 0.5

# The loan list: its popup, then "Создать новый кредит" at its top.
combo() { # keys to pick the item
  xdotool mousemove --window "$main" 300 35 click 1
  sleep 0.5
  keys "$@" Return
  sleep 0.5
}
# A new loan: the inputs hold the defaults of a new loan, so each is
# replaced; then "Расчет".
loan() { # amount rate date term
  combo Home
  xdotool mousemove --window "$main" 400 58 click 1
  sleep 0.3
  keys Tab ctrl+a; text "$1"
  keys Tab ctrl+a; text "$2"
  keys Tab; text "$3"
  keys Tab ctrl+a; text "$4"
  keys Tab Tab Tab space
  sleep 1
}
loan 250000 9,9 10032019 60
loan 50000 12,5 01062019 24
# Loan 2 calculated again: the red one in the management window.
# From the list on: the copy box, the name, the log, the grid, "Расчет"
# (the loan's own inputs are locked and skipped).
combo Home Down Down
keys Tab Tab Tab Tab Tab space
sleep 1

# The menu "Настройки": its items by the keyboard.
settings_menu() { # number of Down presses
  xdotool mousemove --window "$main" 150 10 click 1
  sleep 0.5
  i=0
  while [ "$i" -lt "$1" ]; do keys Down; i=$((i + 1)); done
  keys Return
}
settings_menu 4
ks=$(timeout 20 xdotool search --sync --onlyvisible --name "^Управление кредитами$" | head -1)
sleep 1
grab "$ks" "$out/ks.png"
xdotool windowactivate --sync "$ks" 2>/dev/null || true
keys Escape
sleep 0.5
settings_menu 2
nastr=$(timeout 20 xdotool search --sync --onlyvisible --name "^Настройки$" | head -1)
sleep 1
grab "$nastr" "$out/nastr.png"
keys Escape
sleep 0.5
# "Помощь" -> "О программе".
xdotool mousemove --window "$main" 190 10 click 1
sleep 0.5
keys Down Down Down Return
about=$(timeout 20 xdotool search --sync --onlyvisible --name "^О программе$" | head -1)
sleep 1
grab "$about" "$out/about.png"
[ -n "${SCREENSHOT_ROOT:-}" ] && grab root "$SCREENSHOT_ROOT"
keys Escape
sleep 0.5
echo "Saved main.png, dosr.png, charts.png, ks.png, nastr.png and about.png in $out"
