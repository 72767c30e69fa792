#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need (idempotent, as root).
# Usage: install-deps.sh [WM...]: also the packages of these window managers of the test bed
# (openbox, the default, and i3, on which one suite always runs, are always installed).
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3 git ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libzip-dev zip unzip
  libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-xinput-dev libxcb-keysyms1-dev
  libxcb-randr0-dev libxcb-res0-dev libxcb-xtest0-dev libxcb-xfixes0-dev libx11-dev libx11-xcb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool wmctrl x11-utils x11-xserver-utils x11-apps xterm trayer xcompmgr
  i3-wm
  fonts-dejavu-core imagemagick
  libglib2.0-bin dbus-daemon
  qt6-l10n-tools
  clang libclang-rt-dev
  desktop-file-utils appstream man-db groff-base bash-completion debootstrap
)

# What each window manager of the test bed needs: KWin draws no frames without a theme, marco
# crashes without the MATE settings schemas and keeps its settings (outline moves) in dconf, mutter,
# KWin, metacity, marco and xfwm4 want a session bus (dbus-daemon, in the list above).
for wm in "$@"; do
  case $wm in
    openbox) ;;
    metacity) packages+=(metacity) ;;
    mutter) packages+=(mutter) ;;
    kwin) packages+=(kwin-x11 kwin-style-breeze) ;;
    xfwm4 | xfwm4-compositor) packages+=(xfwm4) ;;
    marco) packages+=(marco mate-settings-daemon-common dconf-gsettings-backend dconf-service) ;;
    icewm) packages+=(icewm) ;;
    fluxbox) packages+=(fluxbox) ;;
    i3) ;;
    *) echo "install-deps: unknown window manager \"$wm\"" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
