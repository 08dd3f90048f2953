#!/usr/bin/env bash
# Fetches a source package from Debian and unpacks it, checked, for the scripts that build
# libraries for the Windows cross build from Debian's sources (mingw_libpng.sh,
# mingw_libzip.sh, mingw_editor_libs.sh). Sourced, not run: the caller defines fail() and
# tag (the name its messages start with).
#
# The source comes through apt with a state directory of its own, so the machine's apt
# configuration and lists stay untouched. Nothing downloaded is unpacked or built unchecked:
#  - apt-get update checks the suite's signed InRelease against Debian's archive keyring and
#    refuses the Sources index unless its hash is the one InRelease lists;
#  - the .dsc and the tarballs must have the SHA-256 sums and sizes that index lists for
#    them (apt-get source checks this as well; here it is done again with sha256sum, so the
#    script does not rest on apt's download code alone);
#  - dpkg-source -x checks the tarballs against the .dsc's strong checksums before it
#    unpacks them and applies Debian's patches (debian/patches/series).
# The .dsc's own OpenPGP signature is by its uploader, whose key is in Debian's developer
# keyring, not the archive keyring; dpkg-source warns that it cannot check it, and the
# archive's signature over the index above stands for it.

# debian_source PACKAGE WORK DEST: PACKAGE's source unpacked into DEST, with WORK (a scratch
# directory of the caller's, which several fetches may share) for apt's state and the
# download. Sets debian_source_version. Exits through fail on any error.
debian_source() {
  local package=$1 work=$2/apt-$1 dest=$3 codename dsc apt_private file name line tool
  for tool in apt-get apt-cache dpkg-source sha256sum; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh installs it)"
  done
  codename=bookworm
  if [ -r /etc/os-release ]; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  fi
  mkdir -p "$work/sources" "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
  cat >"$work/sources/debian-src.sources" <<EOF_SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF_SOURCES
  apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources"
               -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
               -o Dir::State::status=/dev/null)
  # As root, apt downloads as its own unprivileged user, which must be able to write here.
  if [ "$(id -u)" = 0 ] && id _apt >/dev/null 2>&1; then
    chown _apt "$work/download" "$work/lists/partial"
  fi

  echo "${tag:-debian_source}: fetching Debian's $package source ($codename)"
  apt-get "${apt_private[@]}" -qq --error-on=any update >"$work/update.log" 2>&1 ||
    fail "apt-get update failed: $(cat "$work/update.log")"
  (cd "$work/download" && apt-get "${apt_private[@]}" -qq source --download-only "$package") \
    >"$work/source.log" 2>&1 || fail "apt-get source $package failed: $(cat "$work/source.log")"
  dsc=$(cd "$work/download" && ls ./*.dsc)
  dsc=${dsc#./}
  [ "$(echo "$dsc" | wc -l)" = 1 ] || fail "expected one .dsc, found: $dsc"
  debian_source_version=${dsc#"${package}_"}
  debian_source_version=${debian_source_version%.dsc}

  # Every downloaded file against the verified index: "sha256 size name" lines of the
  # Checksums-Sha256 field of this version's record (the index's version may carry an epoch,
  # "1:", which the .dsc's name leaves out).
  apt-cache "${apt_private[@]}" showsrc --only-source "$package" |
    awk -v version="$debian_source_version" '
      /^Version: / { sub(/^[0-9]+:/, "", $2); current = ($2 == version) }
      /^Checksums-Sha256:/ { field = current; next }
      /^[^ ]/ { field = 0 }
      field && /^ / { print $1, $2, $3 }' | sort -u >"$work/index-sums"
  [ -s "$work/index-sums" ] ||
    fail "the index lists no checksums for $package $debian_source_version"
  for file in "$work"/download/*; do
    name=$(basename "$file")
    line="$(sha256sum "$file" | cut -d' ' -f1) $(stat -c %s "$file") $name"
    grep -qxF "$line" "$work/index-sums" ||
      fail "$name does not match the SHA-256 sum and size the signed index lists"
  done
  [ "$(ls "$work/download" | wc -l)" = "$(wc -l <"$work/index-sums")" ] ||
    fail "the download and the index name different files"

  (cd "$work/download" && dpkg-source --require-strong-checksums -x "$dsc" "$dest") \
    >"$work/extract.log" 2>&1 || fail "dpkg-source -x failed: $(cat "$work/extract.log")"
}
