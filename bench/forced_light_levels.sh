# Sourced by the playthrough benchmarks: the build they are given, and copies of its assets
# with every level's light mode forced, so that the shipped playthrough replays the same
# route in one light mode.
#
#   require_build BUILD_DIR        leaves with a message unless the game, murov-level and
#                                  the levels are built there
#   make_light_assets BUILD_DIR RUN DIR
#
# RUN "shipped" copies the assets as they are; 0, 1 or 2 rebuilds every level of
# content/levels/ with its light_mode set to flat, Lightmap or dynamic (the light mode
# changes no play).

require_build() {
  local file
  for file in "$1/murov" "$1/murov-level" "$1/assets/map.dat"; do
    [[ -e $file ]] || { echo "$0: $file is missing (build the game, the tools and the levels)" >&2; exit 1; }
  done
}

light_mode_name() {
  case $1 in
    0) echo flat ;;
    1) echo lightmap ;;
    2) echo dynamic ;;
    *) echo "no light mode $1" >&2; return 2 ;;
  esac
}

make_light_assets() {
  local build=$1 run=$2 dir=$3
  local source_dir name source forced
  source_dir=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")
  mkdir -p "$dir"
  cp -r "$build/assets/." "$dir/"
  [[ $run == shipped ]] && return 0
  name=$(light_mode_name "$run") || return 2
  forced=$(mktemp)
  for source in "$source_dir"/content/levels/*.txt; do
    sed "s/^light_mode .*/light_mode $name/" "$source" >"$forced"
    grep -q '^light_mode ' "$forced" || echo "light_mode $name" >>"$forced"
    "$build/murov-level" build "$forced" -o "$dir/$(basename "$source" .txt).dat" >/dev/null
  done
  rm -f "$forced"
}
