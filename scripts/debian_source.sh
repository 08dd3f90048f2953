# Fetches a Debian source package and unpacks it with Debian's patches applied, checked
# against the archive's signed index; sourced by the scripts that build libraries for the
# Windows cross build from Debian's sources (mingw_libpng.sh, mingw_editor_libs.sh).
#
# debian_source_fetch PACKAGE WORK DEST: the source of PACKAGE unpacked into DEST, WORK a
# scratch directory of the caller's. Sets debian_source_version. Exits through fail (the
# caller's) on any error.
#
# The source comes through apt with a state directory of its own, so the machine's apt
# configuration and lists stay untouched. Nothing downloaded is unpacked unchecked:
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
debian_source_fetch() {
  local package=$1 work=$2 dest=$3
  for tool in apt-get apt-cache dpkg-source sha256sum; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh installs it)"
  done
  local codename=bookworm
  if [ -r /etc/os-release ]; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  fi
  local apt_dir=$work/apt-$package
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
           "$apt_dir/download"
  cat >"$apt_dir/sources/debian-src.sources" <<EOF_SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF_SOURCES
  local apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
                     -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
                     -o Dir::State::status=/dev/null)
  # As root, apt downloads as its own unprivileged user, which must be able to write here.
  if [ "$(id -u)" = 0 ] && id _apt >/dev/null 2>&1; then
    chown _apt "$apt_dir/download" "$apt_dir/lists/partial"
  fi
  echo "fetching Debian's $package source ($codename)"
  apt-get "${apt_private[@]}" -qq --error-on=any update >"$apt_dir/update.log" 2>&1 ||
    fail "apt-get update failed: $(cat "$apt_dir/update.log")"
  (cd "$apt_dir/download" && apt-get "${apt_private[@]}" -qq source --download-only "$package") \
    >"$apt_dir/source.log" 2>&1 || fail "apt-get source $package failed: $(cat "$apt_dir/source.log")"
  local dsc
  dsc=$(cd "$apt_dir/download" && ls ./*.dsc)
  dsc=${dsc#./}
  [ "$(echo "$dsc" | wc -l)" = 1 ] || fail "expected one .dsc, found: $dsc"
  debian_source_version=${dsc#"${package}_"}
  debian_source_version=${debian_source_version%.dsc}

  # Every downloaded file against the verified index: "sha256 size name" lines of the
  # Checksums-Sha256 field of this version's record.
  apt-cache "${apt_private[@]}" showsrc --only-source "$package" |
    awk -v version="$debian_source_version" '
      /^Version: / { current = ($2 == version) }
      /^Checksums-Sha256:/ { field = current; next }
      /^[^ ]/ { field = 0 }
      field && /^ / { print $1, $2, $3 }' | sort -u >"$apt_dir/index-sums"
  [ -s "$apt_dir/index-sums" ] || fail "the index lists no checksums for $package $debian_source_version"
  local file name line
  for file in "$apt_dir"/download/*; do
    name=$(basename "$file")
    line="$(sha256sum "$file" | cut -d' ' -f1) $(stat -c %s "$file") $name"
    grep -qxF "$line" "$apt_dir/index-sums" ||
      fail "$name does not match the SHA-256 sum and size the signed index lists"
  done
  [ "$(ls "$apt_dir/download" | wc -l)" = "$(wc -l <"$apt_dir/index-sums")" ] ||
    fail "the download and the index name different files"
  (cd "$apt_dir/download" && dpkg-source --require-strong-checksums -x "$dsc" "$dest") \
    >"$apt_dir/extract.log" 2>&1 || fail "dpkg-source -x failed: $(cat "$apt_dir/extract.log")"
}
