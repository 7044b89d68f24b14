# Debian packages the build and the tests need; sourced by the scripts.
QZ_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config binutils zlib1g-dev libbenchmark-dev libicu-dev
                   libagg-dev libcairo2-dev libfreetype-dev libfontconfig-dev libexpat1-dev
                   libwxgtk3.2-dev libgdk-pixbuf-2.0-dev nlohmann-json3-dev)
QZ_TEST_PACKAGES=(# the sanitized build: clang compiles it in half gcc's time, mold links it
                  clang-14 libclang-rt-14-dev mold
                  libgtest-dev libgmock-dev fonts-dejavu-core libxml2-utils xvfb xauth libx11-dev
                  # the MathML 3 DTD, found by xmllint through the XML catalog
                  w3c-sgml-lib
                  # latex and dvipng with the math preamble's packages: cancel (latex-extra),
                  # fourier (fonts-extra) on Utopia (fonts-recommended), mathdots and ulem
                  # (plain-generic)
                  texlive-latex-base texlive-latex-extra texlive-fonts-recommended texlive-fonts-extra
                  texlive-plain-generic dvipng
                  # the analyzer's images: SVG rendered by Inkscape, and by
                  # rsvg-convert where the tests look at what was drawn
                  inkscape librsvg2-bin
                  # the score renderer of music results
                  musescore3
                  # import, which takes screenshots of the display in the window tests
                  imagemagick)
# scripts/fuzz needs these too: libFuzzer comes with clang's runtime.
QZ_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Installs the packages that are not installed yet; does nothing when all are.
qz_install_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
