# Sourced by run.sh and test.sh: installs the Debian packages the build needs when any is missing.
GC_PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  rapidjson-dev zlib1g-dev libboost-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libpugixml-dev libssl-dev libminizip-dev libsecret-1-dev libsqlite3-dev
  lame xvfb xauth fonts-roboto-unhinted fonts-liberation2 fonts-dejavu-core ca-certificates openssl
  dbus-daemon gnome-keyring
  googletest libgmock-dev libgtest-dev libbenchmark-dev clang libfuzzer-14-dev libclang-rt-14-dev
)

gc_ensure_deps() {
  local missing=()
  for p in "${GC_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}
