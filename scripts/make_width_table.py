#!/usr/bin/env python3
"""Writes src/common/display_width_table.h, the columns every character takes on a terminal, from
the Unicode data that Debian's unicode-data package installs in /usr/share/unicode.

  scripts/make_width_table.py                 rewrites src/common/display_width_table.h
  scripts/make_width_table.py --check FILE    exit 0 when FILE is what the data gives, 1 (with a
                                              diff) when not, 77 when the data is not installed

The rules, in this order:
  0  combining marks (Mn, Me) and format characters (Cf) but the soft hyphen, which terminals
     show; the Hangul vowels and final consonants (U+1160-11FF, U+D7B0-D7FF), which join the
     leading consonant before them into one syllable
  2  East_Asian_Width W or F, and the unassigned code points EastAsianWidth.txt says default
     to W (the CJK ideograph blocks, planes 2 and 3)
  1  everything else, controls included (the screen shows a control as one '?')
Only the code points that do not take one column are listed, as ranges.
"""

import argparse
import difflib
import os
import re
import sys

SKIP = 77  # what ctest takes as a skip (SKIP_RETURN_CODE)
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "src", "common", "display_width_table.h")

# The unassigned code points that EastAsianWidth.txt's header gives W instead of N.
WIDE_BY_DEFAULT = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF),
                   (0x20000, 0x2FFFD), (0x30000, 0x3FFFD)]
HANGUL_JOINING = [(0x1160, 0x11FF), (0xD7B0, 0xD7FF)]
SOFT_HYPHEN = 0x00AD


def code_points(field):
    first, _, last = field.strip().partition("..")
    return int(first, 16), int(last or first, 16)


def east_asian_widths(path):
    """The version of the data and the wide code points (W or F)."""
    wide = set()
    for first, last in WIDE_BY_DEFAULT:
        wide.update(range(first, last + 1))
    version = None
    with open(path, encoding="utf-8") as data:
        for line in data:
            if version is None:
                found = re.match(r"# EastAsianWidth-(\d+\.\d+\.\d+)\.txt", line)
                if found:
                    version = found.group(1)
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            points, width = (part.strip() for part in line.split(";"))
            first, last = code_points(points)
            explicit = range(first, last + 1)
            if width in ("W", "F"):
                wide.update(explicit)
            else:
                wide.difference_update(explicit)
    return version, wide


def zero_width(path):
    """The code points that take no column, from the general categories."""
    zero = set()
    range_first = None
    with open(path, encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            point, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                range_first = point
                continue
            first = range_first if name.endswith(", Last>") else point
            range_first = None
            if category in ("Mn", "Me") or (category == "Cf" and point != SOFT_HYPHEN):
                zero.update(range(first, point + 1))
    for first, last in HANGUL_JOINING:
        zero.update(range(first, last + 1))
    return zero


def ranges(widths):
    """Runs of consecutive code points of the same width, as (first, last, width)."""
    runs = []
    for point in sorted(widths):
        width = widths[point]
        if runs and runs[-1][1] == point - 1 and runs[-1][2] == width:
            runs[-1][1] = point
        else:
            runs.append([point, point, width])
    return runs


def table(unicode_dir):
    version, wide = east_asian_widths(os.path.join(unicode_dir, "EastAsianWidth.txt"))
    zero = zero_width(os.path.join(unicode_dir, "UnicodeData.txt"))
    widths = {point: 2 for point in wide}
    widths.update({point: 0 for point in zero})  # a wide mark (U+302A) still takes no column
    runs = ranges(widths)
    lines = [
        f"// Every character that does not take one column on a terminal, as ranges (Unicode {version}).",
        "// Written by scripts/make_width_table.py from the unicode-data package's EastAsianWidth.txt",
        "// and UnicodeData.txt: run it again rather than edit this file.",
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace questmoor {",
        "",
        "struct WidthRange {",
        "  char32_t first;",
        "  char32_t last;",
        "  int width;",
        "};",
        "",
        "// clang-format off",
        f"inline constexpr std::array<WidthRange, {len(runs)}> widthRanges{{{{",
    ]
    lines += [f"    {{0x{first:04X}, 0x{last:04X}, {width}}}," for first, last, width in runs]
    lines += [
        "}};",
        "// clang-format on",
        "",
        "}  // namespace questmoor",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unicode-dir", default="/usr/share/unicode")
    parser.add_argument("--check", metavar="FILE")
    arguments = parser.parse_args()
    sources = [os.path.join(arguments.unicode_dir, name)
               for name in ("EastAsianWidth.txt", "UnicodeData.txt")]
    missing = [path for path in sources if not os.path.exists(path)]
    if missing:
        print(f"no Unicode data here ({', '.join(missing)}): install unicode-data", file=sys.stderr)
        return SKIP if arguments.check else 1
    made = table(arguments.unicode_dir)
    if not arguments.check:
        with open(TABLE, "w", encoding="utf-8") as out:
            out.write(made)
        return 0
    with open(arguments.check, encoding="utf-8") as checked_in:
        kept = checked_in.read()
    if kept == made:
        print(f"{arguments.check} is what the installed Unicode data gives")
        return 0
    sys.stdout.writelines(difflib.unified_diff(kept.splitlines(True), made.splitlines(True),
                                               arguments.check, "from the installed data"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
