#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, and nothing when
# all of it is already there. Safe to run again.
set -euo pipefail
# libwine-dev: the system IDL files (oaidl.idl, ocidl.idl) that widl reads.
# python3-pil: the art generators draw their text from the fonts below with
# FreeType through Pillow.
# gcc-multilib, g++-multilib: the 32-bit build of the portable code
# (build/host32); qemu-user-static runs its tests where the kernel cannot run
# 32-bit programs.

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  apt_update_needed=1
fi

pkgs=(g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
      wine wine32:i386 wine64 libwine-dev g++-mingw-w64-x86-64-posix ninja-build xvfb x11-apps fonts-wqy-zenhei fonts-arphic-uming locales
      cmake make g++ googletest libgtest-dev libbenchmark-dev libpugixml-dev
      python3 python3-pil imagemagick xauth ccache clang clang-format libclang-rt-14-dev openssl
      gcc-multilib g++-multilib qemu-user-static)
for p in "${pkgs[@]}"; do have_pkg "$p" || need+=("$p"); done

if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# Wine reads the ANSI code page from the locale: zh_CN.UTF-8 must exist.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
