#!/usr/bin/env bash
# Makes examples/demo.sav: a small save state for trying the editor, with an invented party of
# twelve. Every byte outside the party's fields is zero.
#   examples/make_demo.sh [OUTPUT]      (default: demo.sav beside this script)
set -euo pipefail
out=${1:-$(dirname "$0")/demo.sav}
head -c 10174 /dev/zero >"$out"

# put OFFSET VALUE WIDTH: a little-endian number.
put() {
  local offset=$1 value=$2 width=$3 i hex=""
  for ((i = 0; i < width; i++)); do hex+=$(printf '\\x%02x' $(((value >> (8 * i)) & 255))); done
  printf "$hex" | dd of="$out" bs=1 seek="$offset" conv=notrunc status=none
}

# code CHARACTER: the game's name code of a letter or a space.
code() {
  local c=$1 n
  n=$(printf '%d' "'$c")
  if [[ $c == " " ]]; then echo 63
  elif ((n >= 65 && n <= 90)); then echo $((n - 65 + 37))
  else echo $((n - 97 + 11)); fi
}

# offset BASE_HIGH BASE_LOW WIDTH SLOT: where a field of a slot lives (slots 1-4 high, 5-12 low).
offset() {
  local high=$1 low=$2 width=$3 slot=$4
  if ((slot < 5)); then echo $((high + width * (slot - 1))); else echo $((low + width * (slot - 5))); fi
}

# member SLOT NAME CLASS STR AGI INT LUCK VIT HP MP EXPERIENCE ITEM...
member() {
  local slot=$1 name=$2 class=$3 i
  shift 3
  local stats=("$1" "$2" "$3" "$4" "$5") hp=$6 mp=$7 experience=$8
  shift 8
  local padded
  padded=$(printf '%-8s' "$name")
  for ((i = 0; i < 8; i++)); do put $(($(offset 10076 522 8 "$slot") + i)) "$(code "${padded:i:1}")" 1; done
  put "$(offset 10008 290 1 "$slot")" "$class" 1
  local bases=("9988 230" "9992 242" "9996 254" "10000 266" "10004 278")
  for ((i = 0; i < 5; i++)); do
    # shellcheck disable=SC2086
    put "$(offset ${bases[i]} 1 "$slot")" "${stats[i]}" 1
  done
  put "$(offset 10012 306 2 "$slot")" "$hp" 2
  put "$(offset 10020 330 2 "$slot")" "$hp" 2
  put "$(offset 10028 354 2 "$slot")" "$mp" 2
  put "$(offset 10036 378 2 "$slot")" "$mp" 2
  put "$(offset 10052 430 3 "$slot")" "$experience" 3
  local items=("$@")
  for ((i = 0; i < 8; i++)); do put $(($(offset 10108 618 8 "$slot") + i)) "${items[i]:-255}" 1; done
}

member 1 Taddeo 0 48 30 22 15 52 140 0 21500 6 34 57 64
member 2 Wenna 9 14 28 95 20 25 70 160 19800 7 32 101 101
member 3 Gorm 4 60 18 10 9 70 180 0 23000 5 36 57
member 4 Ilse 10 20 35 60 40 30 90 110 18700 16 44 103
member 5 Pim 13 12 22 30 65 20 60 0 4200 1 48 88
member 6 Rook 6 35 55 15 25 33 110 0 5600 9 42
member 7 Saffi 15 18 40 20 90 22 55 0 900 0 49
member 8 Ulla 11 25 30 85 35 28 80 130 12000 7 35 80
member 9 Bex 2 30 24 50 18 36 95 60 8000 1 47
member 10 Nod 5 16 20 28 55 24 65 0 3100 2 33
member 11 Quill 1 10 26 70 30 18 45 90 7600 7 32
member 12 Zara 12 40 38 18 22 45 120 0 9900 4 61
put 10172 4321 2
