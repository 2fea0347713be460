#!/bin/sh
# Pictures of the program for the documentation: starts velmora under Xvfb
# (1280x1024) on a fresh program folder, enters the worked loan (1000 at
# 14,5 % for 12 months from 15.01.2019), rests the pointer on line 2's
# interest for its tooltip (procent-tooltip.png), adds a test repayment and a
# stored one through the dialog, and saves docs/screenshots/main.png and dosr.png;
# selects month 6 and opens the charts window (charts.png); then two more
# loans, the second one selected in the list, for the loan management
# window (ks.png: three loans, the one on screen red) and the question its
# "Удалить" asks (ks-delete.png, answered "Отмена"); the settings window
# (nastr.png) and the about box (about.png); a loan issued 01.12.2026 and
# the dialog with 10.01.2027 typed into its date (dosr-typed.png) and a
# payment date typed, whose payoff line tells both sums
# (dosr-payoff.png). Then a second start on a 1366x768 screen with the
# worked loan (main-1366x768.png, the whole screen). Last, a third start
# there: a monthly series of repayments in the dialog (dosr-series.png) and
# the question before it goes in (dosr-series-question.png), the goal dialog
# (goal.png), its answer (goal-answer.png) and the dialog filled with it
# (dosr-goal-filled.png), the print preview (print-preview.png), and the
# first page of the loan's PDF (pdf-page.png, written by velmora-calc).
#
# Every wait is for a condition: a window that shows up or goes away, or a
# window whose picture has stopped changing; the short sleeps between
# retries only pace the polling.
# Needs Xvfb, xdotool, xwd (x11-apps), netpbm and pdftoppm (poppler-utils;
# scripts/install-deps.sh).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/docs/screenshots"
build="${BUILD_DIR:-$root/build}"
[ -x "$build/velmora" ] && [ -x "$build/velmora-calc" ] || cmake --build "$build" --target velmora velmora-calc

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A display nobody uses: another X server there would take the keys.
free_display() {
  n=${SCREENSHOT_DISPLAY:-87}
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo ":$n"
}

# Polls until the condition command succeeds; fails after $1 seconds.
wait_until() { # seconds what command...
  limit=$(($1 * 5)); what=$2; shift 2; i=0
  until "$@"; do
    i=$((i + 1))
    if [ "$i" -ge "$limit" ]; then echo "screenshots: no $what" >&2; return 1; fi
    sleep 0.2
  done
}

# The newest visible window whose name matches, printed.
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1; }
has_window() { [ -n "$(visible "$1")" ]; }
find_window() { # pattern
  wait_until 30 "window \"$1\"" has_window "$1"
  visible "$1"
}
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
wait_gone() { wait_until 30 "closing of \"$1\"" gone "$1"; }

# A message box: titled as the main window, but not it.
box_shown() { [ -n "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$main")" ]; }
find_box() {
  wait_until 10 "message box" box_shown || return 1
  xdotool search --onlyvisible --name "^$title\$" | grep -vx "$main" | tail -1
}
gone_box() { ! box_shown; }

# A window is painted once two grabs in a row are alike.
picture() { if [ "$1" = root ]; then xwd -silent -root; else xwd -silent -id "$1"; fi 2>/dev/null | md5sum; }
same_twice() {
  now=$(picture "$1")
  if [ -n "$now" ] && [ "$now" = "${last_picture:-}" ]; then return 0; fi
  last_picture=$now
  return 1
}
settle() { last_picture=; wait_until 30 "settled picture" same_twice "$1"; }

grab() { # window file
  settle "$1"
  if [ "$1" = root ]; then xwd -silent -root; else xwd -silent -id "$1"; fi | xwdtopnm 2>/dev/null | pnmtopng >"$2"
}
keys() { xdotool key --delay 60 "$@"; }
text() { xdotool type --delay 60 "$1"; }

# A fresh program folder (the program keeps its data beside itself: a copy
# in an empty folder is a first start) on a screen of its own.
start() { # screen size
  display=$(free_display)
  Xvfb "$display" -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  export DISPLAY="$display"
  wait_until 30 "X server on $display" xdpyinfo_ok
  rm -rf "$work/prog"
  mkdir -p "$work/prog"
  cp "$build/velmora" "$work/prog/"
  QT_QPA_PLATFORM=xcb "$work/prog/velmora" >"$work/app.log" 2>&1 &
  app=$!
  main=$(find_window "^$title\$")
  settle "$main"
}
xdpyinfo_ok() { xdotool getdisplaygeometry >/dev/null 2>&1; }
exited() { ! kill -0 "$1" 2>/dev/null; }
# The program, then its X server; a program that does not end on TERM
# within 10 seconds is killed.
stop() {
  kill "$app" 2>/dev/null || true
  wait_until 10 "end of the program" exited "$app" || kill -KILL "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait_until 10 "end of the X server" exited "$xvfb" || kill -KILL "$xvfb" 2>/dev/null || true
  app=; xvfb=
}

title="Кредитный калькулятор  Вельмора"

# A window of the program's besides the main one: a list's popup, a menu, a
# tooltip.
popup_shown() { [ "$(xdotool search --onlyvisible --class velmora 2>/dev/null | wc -l)" -gt 1 ]; }
tooltip_gone() { ! popup_shown; }

# A loan on a first start: into the name field (it spans the window), the
# name typed over when one is given, then on through the inputs; a date is
# typed without its full stops over the date the field selects when Tab
# reaches it. Log, grid, then "Расчет".
first_loan() { # amount rate date term [name]
  xdotool mousemove --window "$main" 400 58 click 1
  if [ -n "${5:-}" ]; then keys ctrl+a; text "$5"; fi
  keys Tab ctrl+a; text "$1"
  keys Tab ctrl+a; text "$2"
  keys Tab; text "$3"
  keys Tab ctrl+a; text "$4"
  keys Tab Tab Tab space
  settle "$main"
}
# The worked loan.
worked_loan() { first_loan 1000 14,5 15012019 12; }

start 1280x1024x24
worked_loan

# The pointer resting on line 2's "Проценты" cell: the tooltip explains its
# 10,26 (procent-tooltip.png, the grid's top with the tooltip over it).
# The cell lies at (333, 262) in the window; the tooltip is a window of the
# program's own.
xdotool mousemove --window "$main" 333 262
wait_until 10 "tooltip" popup_shown
eval "$(xdotool getwindowgeometry --shell "$main")"
settle root
xwd -silent -root | xwdtopnm 2>/dev/null | pnmcut -left "$X" -top $((Y + 205)) -width $((1280 - X)) -height 150 \
  | pnmtopng >"$out/procent-tooltip.png"
# Back onto the window (keys go to the window under the pointer), where no
# cell is.
xdotool mousemove --window "$main" 300 880
wait_until 10 "closing of the tooltip" tooltip_gone

# The dialog keeps its values between openings, but the test box is clear
# at each one.
dosr() { # date amount test(0/1) [picture]
  keys space
  dialog=$(find_window "^Досрочный платеж$")
  text "$1"
  keys Tab ctrl+a; text "$2"
  if [ "$3" = 1 ]; then
    keys Tab Tab space shift+Tab shift+Tab
  fi
  [ -n "${4:-}" ] && grab "$dialog" "$4"
  keys Return
  wait_gone "^Досрочный платеж$"
  settle "$main"
}
# From "Расчет" on to "+ Досрочный платеж", where the focus comes back
# after each dialog.
keys Tab
dosr 20042019 100 1 "$out/dosr.png"
dosr 01032019 200 0
grab "$main" "$out/main.png"

# Back into the grid (the repayment just entered, 01.03.2019, is current)
# and down to month 6: the charts' markers follow.
keys shift+Tab shift+Tab
keys Down Down Down Down Down Down
# "Настройки" > "Отображать графики" through the keyboard: Alt puts the
# focus on the menu bar, the third menu holds the item first.
keys alt Right Right Down Return
charts=$(find_window "^Графики$")
grab "$charts" "$out/charts.png"
# Out of the way of the clicks that follow: there is no window manager.
xdotool windowunmap "$charts" 2>/dev/null || true
wait_gone "^Графики$"

# The loan list: its popup, then "Создать новый кредит" at its top.
combo() { # keys to pick the item
  xdotool mousemove --window "$main" 300 35 click 1
  wait_until 5 "list popup" popup_shown || true
  keys "$@" Return
  settle "$main"
}
# A new loan: the inputs hold the defaults of a new loan, so each is
# replaced; then "Расчет".
loan() { # amount rate date term
  combo Home
  xdotool mousemove --window "$main" 400 58 click 1
  keys Tab ctrl+a; text "$1"
  keys Tab ctrl+a; text "$2"
  keys Tab; text "$3"
  keys Tab ctrl+a; text "$4"
  keys Tab Tab Tab space
  settle "$main"
}
loan 250000 9,9 10032019 60
loan 50000 12,5 01062019 24
# Loan 2 selected in the list: its schedule on screen, the red one in the
# management window.
combo Home Down Down

# The menu "Настройки": its items by the keyboard.
settings_menu() { # number of Down presses
  xdotool mousemove --window "$main" 150 10 click 1
  wait_until 5 "menu" popup_shown || true
  i=0
  while [ "$i" -lt "$1" ]; do keys Down; i=$((i + 1)); done
  keys Return
}
settings_menu 5
ks=$(find_window "^Управление кредитами$")
grab "$ks" "$out/ks.png"
# Loan 1 selected, then "Удалить" (8,263 in the window): the question, and
# "Отмена" by Esc.
xdotool mousemove --window "$ks" 60 18 click 1
settle "$ks"
xdotool mousemove --window "$ks" 100 275 click 1
if question=$(find_box); then
  grab "$question" "$out/ks-delete.png"
  keys Escape
  wait_until 30 "closing of the question" gone_box
else
  echo "screenshots: the deletion asked nothing (a build without the question): no ks-delete.png" >&2
fi
xdotool windowactivate --sync "$ks" 2>/dev/null || true
keys Escape
wait_gone "^Управление кредитами$"
settings_menu 2
nastr=$(find_window "^Настройки$")
grab "$nastr" "$out/nastr.png"
keys Escape
wait_gone "^Настройки$"
# "Помощь" -> "О программе".
xdotool mousemove --window "$main" 190 10 click 1
wait_until 5 "menu" popup_shown || true
keys Down Down Down Return
about=$(find_window "^О программе$")
grab "$about" "$out/about.png"
keys Escape
wait_gone "^О программе$"

# A loan issued 01.12.2026 (the month's first: a payment on 01.02.2027, a
# Monday); the dialog with dates typed into it.
loan 1500000 11,9 01122026 240
keys Tab space
dialog=$(find_window "^Досрочный платеж$")
text 10012027
keys Tab
grab "$dialog" "$out/dosr-typed.png"
keys shift+Tab
text 01022027
keys Tab
grab "$dialog" "$out/dosr-payoff.png"
keys Escape
wait_gone "^Досрочный платеж$"
[ -n "${SCREENSHOT_ROOT:-}" ] && grab root "$SCREENSHOT_ROOT"
stop

# A laptop's screen: the first start fits it, the status bar and both
# buttons on it.
start 1366x768x24
worked_loan
grab root "$out/main-1366x768.png"
stop

# Regular repayments, the goal question, the print preview and a PDF page,
# on the laptop's screen: "Ипотека", 1 500 000 at 11,9 % for 240 months
# from 15.01.2019.
start 1366x768x24
first_loan 1500000 11,9 15012019 240 Ипотека
# "+ Досрочный платеж": 5 000 from 15.02.2019 every month up to the
# schedule's end ("до" starts there), shortening the term (dosr-series.png);
# "Внести" asks first: how many, the new end, the saving
# (dosr-series-question.png, answered "Отмена": the dialog stays).
keys Tab space
dialog=$(find_window "^Досрочный платеж$")
text 15022019
keys Tab ctrl+a; text 5000
# The method's checked item, the second by an arrow; the test box; the
# list "Повторять:", its next item by an arrow, without its popup.
keys Tab Down Tab Tab Down
grab "$dialog" "$out/dosr-series.png"
# "до", then "Внести".
keys Tab Tab space
question=$(find_box)
grab "$question" "$out/dosr-series-question.png"
keys Escape
wait_until 30 "closing of the question" gone_box
# "Подобрать…" from 20.02.2025 (a click on the date selects all of it;
# from the date on: the amount, the method, the test box, the list, "до",
# "Внести", "Сравнить", "Подобрать…"): the loan paid off by 15.01.2028
# (goal.png); the answer (goal-answer.png), "OK" fills the dialog
# (dosr-goal-filled.png).
xdotool mousemove --window "$dialog" 60 18 click 1
text 20022025
keys Tab Tab Tab Tab Tab Tab Tab Tab space
goal=$(find_window "^Подобрать досрочный платеж$")
xdotool mousemove --window "$goal" 190 40 click 1
text 15012028
grab "$goal" "$out/goal.png"
# "Подобрать" (8,86 in the window); the search may take a while.
xdotool mousemove --window "$goal" 60 98 click 1
wait_until 300 "answer to the goal" box_shown
grab "$(find_box)" "$out/goal-answer.png"
keys Return
wait_gone "^Подобрать досрочный платеж$"
grab "$dialog" "$out/dosr-goal-filled.png"
# The focus is back on "Подобрать…": two before it is "Внести"; its
# question answered "OK" enters the series.
keys shift+Tab shift+Tab space
question=$(find_box)
keys Return
wait_until 300 "entry of the series" gone "^Досрочный платеж$"
settle "$main"
# "Файл" > "Печать…" by the keyboard: the first menu, its fourth item
# (the separator is skipped); the preview of the schedule's pages
# (print-preview.png).
keys alt Down Down Down Down Return
preview=$(find_window "^Печать графика платежей$")
grab "$preview" "$out/print-preview.png"
keys Escape
wait_gone "^Печать графика платежей$"
stop
# The same loan's first page as "Сохранить в PDF…" writes it, by
# velmora-calc on the program folder the windows left (pdf-page.png).
QT_QPA_PLATFORM=offscreen "$build/velmora-calc" pdf 1 "$work/schedule.pdf" --dir "$work/prog"
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/schedule.pdf" "$work/page"
cp "$work/page.png" "$out/pdf-page.png"
echo "Saved procent-tooltip.png, main.png, dosr.png, charts.png, ks.png, ks-delete.png, nastr.png, about.png, dosr-typed.png," \
  "dosr-payoff.png, main-1366x768.png, dosr-series.png, dosr-series-question.png, goal.png, goal-answer.png," \
  "dosr-goal-filled.png, print-preview.png and pdf-page.png in $out"
