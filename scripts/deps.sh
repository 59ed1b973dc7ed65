#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need; with "test",
# also what the tests need (the PostgreSQL server that scripts/pg-test-server.sh starts).
# Does nothing (and asks nothing) when they are all present already.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql
  qt6-multimedia-dev libqt6opengl6-dev libqt6svg6 qt6-image-formats-plugins qt6-qpa-plugins libgl-dev libxkbcommon-dev
  libxlsxwriter-dev libminizip-dev libzint-dev zlib1g-dev
  libsqlite3-dev libpq-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk qt6-translations-l10n xvfb xauth
  postgresql-client
)
# The program itself only needs the client programs (pg_dump for backing up a PostgreSQL
# account set); the server is for the tests alone.
# clang and its sanitizer runtime build the workbook reader's fuzz target (scripts/fuzz.sh);
# dpkg-dev unpacks minizip's Debian source, which that target compiles under the sanitizers.
if [ "${1:-}" = "test" ]; then
  PKGS+=(postgresql clang libclang-rt-14-dev dpkg-dev)
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# The source packages of the system's own release, for the fuzz target's minizip.
sources_added=0
if [ "${1:-}" = "test" ] && ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/ \
   && [ -f /usr/share/keyrings/debian-archive-keyring.gpg ]; then
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  if [ -n "$codename" ]; then
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" | $SUDO tee /etc/apt/sources.list.d/verinto-deb-src.sources >/dev/null
    sources_added=1
  fi
fi
[ ${#missing[@]} -eq 0 ] && [ $sources_added -eq 0 ] && exit 0
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
