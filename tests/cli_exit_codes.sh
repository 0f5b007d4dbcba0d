#!/usr/bin/env bash
# The program's exit codes for bad options and outputs it cannot write: 2 with the usage for a
# value the game cannot take, 1 for a file it cannot write.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
printf '0.5 press NoSuchControl\n' > "$work/unknown-control"
printf '0.5 quit now please\n' > "$work/extra-words"
fails=0
check() {
  local want=$1 name=$2
  shift 2
  "$bin" --headless --seconds 0.2 --data-dir "$work/data" "$@" > "$work/out" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: exit $got, expected $want"
    sed -n 1,5p "$work/out"
    fails=$((fails + 1))
  fi
}
check 2 "tank beyond the catalogue" --tank 999
check 2 "booster nobody has" --boosters Foo
check 2 "unknown scene" --scene "No Such Scene"
check 2 "script that is a folder" --script "$work/folder"
check 2 "script with an unknown control" --script "$work/unknown-control"
check 2 "script with extra words" --script "$work/extra-words"
check 1 "screenshot into no folder" --screenshot "$work/none/x.png"
check 1 "dump into no folder" --dump-state "$work/none/x.json"
check 0 "good values" --tank 1 --boosters "Shield,Repair Kit"
# A level file with a wrong field stops the start with the file's and the field's name.
assets=$(cd "$(dirname "$0")/../assets" && pwd)
mkdir "$work/assets"
for entry in "$assets"/*; do ln -s "$entry" "$work/assets/$(basename "$entry")"; done
rm "$work/assets/levels"
cp -r "$assets/levels" "$work/assets/levels"
sed -i 's/"samplesPerSegment": *[0-9]*/"samplesPerSegment": "many"/' "$work/assets/levels/desert/story_3.json"
CANNON_RIDGE_ASSETS="$work/assets" "$bin" --headless --seconds 0.2 --data-dir "$work/data" \
  > "$work/out" 2>&1
got=$?
if [ "$got" != 1 ] || ! grep -q "desert/story_3.json" "$work/out"; then
  echo "FAIL broken level file: exit $got"
  sed -n 1,5p "$work/out"
  fails=$((fails + 1))
fi
"$bin" --headless --scene "No Such Scene" --data-dir "$work/data" 2>&1 | grep -q "MainMenu" ||
  { echo "FAIL unknown scene: the scene names are not listed"; fails=$((fails + 1)); }
exit $fails
