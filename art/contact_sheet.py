"""Builds the contact sheet: every image (its -hd rendering) on a checkerboard,
with its name, so the whole bundle can be checked at a glance."""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

import catalog

CELL_W, LABEL_H, GAP, COLUMNS = 300, 22, 8, 8


def checker(w, h):
    board = Image.new("RGBA", (w, h), "#FFFFFF")
    draw = ImageDraw.Draw(board)
    for y in range(0, h, 8):
        for x in range(0, w, 8):
            if (x // 8 + y // 8) % 2:
                draw.rectangle([x, y, x + 7, y + 7], fill="#E4E4E4")
    return board


def main(bundle, target):
    font = ImageFont.truetype(os.path.join(bundle, "fonts", "Moire.ttf"), 13)
    tiles = []
    for item in catalog.catalogue():
        picture = Image.open(os.path.join(bundle, item.name[:-4] + "-hd.png")).convert("RGBA")
        picture.thumbnail((CELL_W - 2 * GAP, 220))
        tiles.append((item.name, picture))
    rows = [tiles[i:i + COLUMNS] for i in range(0, len(tiles), COLUMNS)]
    heights = [max(p.height for _, p in row) + LABEL_H + 2 * GAP for row in rows]
    sheet = Image.new("RGBA", (COLUMNS * CELL_W, sum(heights)), "#FFFFFF")
    draw = ImageDraw.Draw(sheet)
    y = 0
    for row, height in zip(rows, heights):
        for column, (name, picture) in enumerate(row):
            x = column * CELL_W
            back = checker(picture.width, picture.height)
            back.alpha_composite(picture)
            sheet.paste(back, (x + (CELL_W - picture.width) // 2, y + GAP))
            draw.text((x + GAP, y + height - LABEL_H), name, fill="#2B2D42", font=font)
        draw.line([(0, y + height - 1), (sheet.width, y + height - 1)], fill="#CCCCCC")
        y += height
    sheet.convert("RGB").save(target, optimize=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
