"""Gives the bundled font its family name "Moire", matching its file name and
the name the game asks for.  The font is Comfortaa Bold under the SIL Open
Font License 1.1, whose Reserved Font Name a modified font may not carry, so
every name record that presents the font to users is renamed; the copyright
and licence records stay as they are, and so does the licence file beside it.

Run `python3 name_font.py FONT.ttf`; running it again changes nothing."""

import sys

from fontTools.ttLib import TTFont

FAMILY, STYLE = "Moire", "Bold"
NAMES = {
    1: FAMILY,                                  # family
    3: "3.001;KSTR;%s-%s" % (FAMILY, STYLE),    # unique identifier
    4: "%s %s" % (FAMILY, STYLE),               # full name
    6: "%s-%s" % (FAMILY, STYLE),               # PostScript name
}


def main(path):
    font = TTFont(path)
    table = font["name"]
    changed = False
    for record in table.names:
        wanted = NAMES.get(record.nameID)
        if wanted is not None and record.toUnicode() != wanted:
            table.setName(wanted, record.nameID, record.platformID, record.platEncID, record.langID)
            changed = True
    if changed:
        font.save(path)


if __name__ == "__main__":
    main(sys.argv[1])
