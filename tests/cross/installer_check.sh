#!/usr/bin/env bash
# Puts the Windows installer in and takes it out again, silently, under wine,
# and checks what each leaves on the disk and in the registry: the checks
# read the files, not the exit status (a wine program that cannot start may
# still exit 0).
#
#   installer_check.sh BUILD_DIR
#
# The wine session (WINEPREFIX, a running wineserver) is the caller's.
set -euo pipefail

build=$(cd "$1" && pwd)
installer=$(ls "$build"/kalvenor-*-setup.exe)
: "${WINEPREFIX:?a wine prefix is needed}"
folder="$WINEPREFIX/drive_c/Program Files/Kalvenor"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvenor'
mark_key='HKCU\Software\Classes\Brisquel\Kalvenor'
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits up to 30 s for a condition: the uninstaller runs from a copy of
# itself and returns before it has done its work.
wait_for() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -ge 60 ] && return 1
    sleep 0.5
  done
}

no_files_left() {
  [ ! -e "$folder" ]
}

# A registry key as reg export writes it (UTF-16), in UTF-8; nothing when the
# key is missing.
exported_key() {
  local scratch
  scratch=$(mktemp -d)
  if (cd "$scratch" && wine reg export "$1" key.reg /y >/dev/null 2>&1); then
    iconv -f UTF-16 -t UTF-8 "$scratch/key.reg" | tr -d '\r'
  fi
  rm -rf "$scratch"
}

# Whether a key holds a string value: key, name, text as a .reg file writes them.
has_value() {
  local key
  key=$(exported_key "$1")
  grep -qxF "\"$2\"=\"$3\"" <<<"$key"
}

programs=(kalvenor-replay.exe kalvenor-solve.exe)
[ -e "$build/src/app/kalvenor.exe" ] && programs=(kalvenor.exe "${programs[@]}")

# In.
[ ! -e "$folder" ] || fail "the prefix already holds $folder"
wine "$installer" /S
for program in "${programs[@]}" uninstall.exe; do
  [ -f "$folder/$program" ] || fail "not installed: $program"
done
has_value "$uninstall_key" DisplayName "Kalvenor 数字角力游戏" || fail "no entry among the installed programs"
has_value "$uninstall_key" UninstallString '\"C:\\Program Files\\Kalvenor\\uninstall.exe\"' ||
  fail "the entry names no uninstaller"
if [ -e "$folder/kalvenor.exe" ]; then
  [ -f "$start_menu/Kalvenor 数字角力游戏.lnk" ] || fail "no Start-menu shortcut"
fi

# The installed programs start and answer as the built ones: the game its
# --version (its window is the desktop checks' part, on a display), the
# replay a recorded win.
same_answer() {
  local installed
  installed=$(wine "$folder/$1" "${@:2}" | md5sum)
  [ "$installed" != "$(md5sum </dev/null)" ] && [ "$installed" = "$(wine "$build/src/app/$1" "${@:2}" | md5sum)" ]
}
if [ -e "$folder/kalvenor.exe" ]; then
  same_answer kalvenor.exe --version || fail "the installed kalvenor.exe does not answer --version"
fi
solution=$build/corpus/solution-1.txt
if [ -f "$solution" ]; then
  same_answer kalvenor-replay.exe --encoding gbk "$solution" || fail "the installed kalvenor-replay.exe replays otherwise"
fi
same_answer kalvenor-solve.exe --version || fail "the installed kalvenor-solve.exe does not answer --version"

# The player's first-run mark, as the game writes it: it outlives the game.
wine reg add "$mark_key" /v "第一次启动" /t REG_SZ /d "假" /f >/dev/null

# Out.
wine "$folder/uninstall.exe" /S
wait_for no_files_left || fail "left behind: $(find "$folder" | tr '\n' ' ')"
[ ! -e "$start_menu/Kalvenor 数字角力游戏.lnk" ] || fail "the Start-menu shortcut is left"
[ -z "$(exported_key "$uninstall_key")" ] || fail "the entry among the installed programs is left"
has_value "$mark_key" "第一次启动" "假" || fail "the first-run mark went with the game"

if [ "$failures" -gt 0 ]; then
  echo "installer: $failures checks failed"
  exit 1
fi
shortcut=""
[ "${programs[0]}" = kalvenor.exe ] && shortcut=", the Start-menu shortcut"
echo "installer: installed ${#programs[@]} programs${shortcut} and the uninstall entry; all removed, the first-run mark kept"
