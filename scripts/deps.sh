# Sourced by run.sh and test.sh: installs the Debian packages that are missing.
# usage: install_missing PACKAGE...
install_missing() {
  missing=""
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $package"
    fi
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

BUILD_PACKAGES="g++ cmake make pkg-config libsdl2-dev libx11-dev unifont libpng-dev libcairo2-dev libcli11-dev libxlsxwriter-dev zlib1g-dev"
# The browser build (scripts/build-web.sh) and its test in Chromium.
WEB_PACKAGES="emscripten node-acorn chromium python3-websocket"
# Making the Debian package (scripts/build-deb.sh) and checking it.
PACKAGE_PACKAGES="dpkg-dev fakeroot file lintian xdg-user-dirs man-db desktop-file-utils"
# The other software moxtool's files are read with (scripts/test-interop.sh
# and the dBASE tests).
INTEROP_PACKAGES="libreoffice-calc-nogui libreoffice-base-drivers python3-dbf python3-dbfread jq"
TEST_PACKAGES="$BUILD_PACKAGES $PACKAGE_PACKAGES $INTEROP_PACKAGES libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick openbox clang libclang-rt-14-dev python3 python3-openpyxl strace"
