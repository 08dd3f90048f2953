# Sourced by the playthrough benchmarks: copies of a build's assets with every level's light
# mode forced, so that the shipped playthrough replays the same route in one light mode.
#
#   make_light_assets BUILD_DIR RUN DIR
#
# RUN "shipped" copies the assets as they are; 0, 1 or 2 rebuilds every level of
# content/levels/ with its light_mode set to flat, Lightmap or dynamic (the light mode
# changes no play).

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
