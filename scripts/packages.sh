# The Debian packages each command needs; sourced by the scripts.
# shellcheck disable=SC2034
# qt6-tools-dev has Qt's CMake package for Linguist, qt6-l10n-tools its
# lupdate and lrelease: the translations are compiled into the program.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-tools-dev qt6-l10n-tools fonts-noto-cjk)
TEST_PACKAGES=(qt6-base-private-dev xvfb xauth openbox xdotool x11-utils imagemagick
               librapidcheck-dev desktop-file-utils appstream dpkg-dev file clang-format
               wmctrl metacity fontconfig weston qt6-wayland dbus at-spi2-core python3-pyatspi
               x11-xserver-utils lintian man-db git orca speech-dispatcher python3-xlib
               fonts-dejavu-core python3 libxtst-dev libxext-dev)
# bench/run.sh only: the peer viewer, the X libraries of the watcher, the X
# server, and the window manager that carries out full screen.
BENCH_PACKAGES=(feh libx11-dev libxtst-dev xvfb x11-utils xdotool binutils openbox)
