#!/usr/bin/env python3
"""Draws the monitor picture and the icon as XPM text, and converts them for
the other places that show them: the Windows bitmap and icon, and the icon
theme's PNG and SVG.

The output is committed; run this only to change the artwork:
    python3 resources/generate_artwork.py
"""

import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        """Fills the inclusive rectangle."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.put(x, y, colour)

    def bevel(self, left, top, right, bottom, light, dark):
        """One-pixel edges: light above and left, dark below and right."""
        for x in range(left, right + 1):
            self.put(x, top, light)
            self.put(x, bottom, dark)
        for y in range(top, bottom + 1):
            self.put(left, y, light)
            self.put(right, y, dark)

    def checkered_frame(self, left, top, right, bottom, colour):
        """A dotted line around the rectangle, every other pixel set."""
        for x in range(left, right + 1):
            if x % 2 == 0:
                self.put(x, top, colour)
                self.put(x, bottom, colour)
        for y in range(top, bottom + 1):
            if y % 2 == 0:
                self.put(left, y, colour)
                self.put(right, y, colour)


def write_xpm(path, name, canvas, palette):
    """palette maps a one-character code to an XPM colour ("#RRGGBB" or "None")."""
    lines = [
        "/* XPM */",
        f"static const char *{name}[] = {{",
        f'"{canvas.width} {canvas.height} {len(palette)} 1",',
    ]
    lines += [f'"{code} c {colour}",' for code, colour in palette.items()]
    rows = ['"' + "".join(row) + '"' for row in canvas.pixels]
    lines += [row + "," for row in rows[:-1]] + [rows[-1], "};"]
    path.write_text("\n".join(lines) + "\n")


def draw_monitor():
    # Six colours only: casing grey, white, dark grey, black, screen teal, lamp green.
    grey, white, dark, black, teal, green = ".", "w", "d", "k", "t", "g"
    c = Canvas(184, 169, grey)

    # The casing, with its outer edges and a checkered line just inside them.
    c.bevel(0, 0, 183, 141, white, dark)
    c.checkered_frame(3, 3, 180, 138, dark)

    # The screen recess (columns 14-169, rows 15-130), lit from above left.
    c.bevel(14, 15, 169, 130, dark, white)
    # The inner frame (columns 15-168, rows 16-129) around the screen area.
    c.bevel(15, 16, 168, 129, black, dark)
    c.fill(16, 17, 167, 128, teal)

    # The base below the casing, carrying a push button and the power lamp.
    c.fill(56, 142, 127, 157, grey)
    c.bevel(56, 142, 127, 157, white, dark)
    for x in range(57, 127):
        c.put(x, 142, dark)  # the casing's shadow on the base
    c.bevel(112, 148, 119, 151, white, black)
    c.fill(105, 149, 106, 150, green)

    # The foot plate.
    c.bevel(36, 158, 147, 168, white, dark)
    c.bevel(37, 159, 146, 167, white, dark)

    palette = {
        grey: "#BFBFBF",
        white: "#FFFFFF",
        dark: "#7F7F7F",
        black: "#000000",
        teal: "#80BFB0",
        green: "#00FF00",
    }
    write_xpm(HERE / "monitor.xpm", "monitor_xpm", c, palette)


def draw_icon():
    clear, silver, white, grey, black, blue, cyan = " ", ".", "w", "d", "k", "b", "c"
    c = Canvas(32, 32, clear)

    # The monitor: casing, screen, a short cyan mark near the screen's corner.
    c.fill(2, 2, 29, 23, silver)
    c.bevel(2, 2, 29, 23, white, grey)
    c.bevel(1, 1, 30, 24, white, black)
    c.bevel(5, 5, 26, 19, grey, white)
    c.fill(6, 6, 25, 18, blue)
    c.fill(8, 8, 8, 11, cyan)
    c.fill(23, 21, 24, 21, white)

    # The stand.
    c.fill(12, 25, 19, 27, silver)
    c.bevel(12, 25, 19, 27, white, grey)
    c.fill(7, 28, 24, 30, silver)
    c.bevel(7, 28, 24, 30, white, black)

    palette = {
        clear: "None",
        silver: "#C0C0C0",
        white: "#FFFFFF",
        grey: "#808080",
        black: "#000000",
        blue: "#0000A8",
        cyan: "#00FFFF",
    }
    write_xpm(HERE / "icon.xpm", "icon_xpm", c, palette)


def read_xpm(path):
    """Reads back an XPM as write_xpm writes it: the canvas and its palette."""
    strings = [line.split('"')[1] for line in path.read_text().splitlines() if '"' in line]
    width, height, colours, _ = (int(n) for n in strings[0].split())
    palette = {entry[0]: entry.split(" c ")[1] for entry in strings[1 : 1 + colours]}
    canvas = Canvas(width, height, " ")
    canvas.pixels = [list(row) for row in strings[1 + colours : 1 + colours + height]]
    return canvas, palette


def rgba(colour):
    """(r, g, b, a) of an XPM colour; "None" is transparent."""
    if colour == "None":
        return (0, 0, 0, 0)
    return (int(colour[1:3], 16), int(colour[3:5], 16), int(colour[5:7], 16), 255)


def write_png(path, canvas, palette):
    """An 8-bit RGBA PNG, without filters, so that the file is the same each time."""
    rows = b"".join(
        b"\0" + b"".join(bytes(rgba(palette[code])) for code in row) for row in canvas.pixels
    )

    def chunk(kind, data):
        return (
            struct.pack(">I", len(data))
            + kind
            + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        )

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(rows, 9))
        + chunk(b"IEND", b"")
    )


def write_svg(path, canvas, palette):
    """The same pixels as squares that scale to any size with sharp edges."""
    rects = []
    for y, row in enumerate(canvas.pixels):
        x = 0
        while x < canvas.width:
            end = x
            while end < canvas.width and row[end] == row[x]:
                end += 1
            if palette[row[x]] != "None":
                rects.append(
                    f'  <rect x="{x}" y="{y}" width="{end - x}" height="1" '
                    f'fill="{palette[row[x]].lower()}"/>'
                )
            x = end
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" '
        'viewBox="0 0 {0} {1}" shape-rendering="crispEdges">'.format(canvas.width, canvas.height),
        *rects,
        "</svg>",
    ]
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\n".join(lines) + "\n")


def draw_theme_icons():
    """The icon for the desktop's icon theme: 32 pixels, and scalable."""
    canvas, palette = read_xpm(HERE / "icon.xpm")
    write_png(HERE / "hicolor" / "32x32" / "apps" / "quillmere.png", canvas, palette)
    write_svg(HERE / "hicolor" / "scalable" / "apps" / "quillmere.svg", canvas, palette)


def write_bmp(xpm_path, bmp_path):
    """The same picture as a Windows bitmap with a colour table, four bits a
    pixel: it has six colours, and a 24-bit bitmap would be most of the
    program's size."""
    canvas, palette = read_xpm(xpm_path)
    codes = list(palette)
    assert len(codes) <= 16
    colours = [rgba(palette[code])[:3] for code in codes]
    index = {code: i for i, code in enumerate(codes)}
    pixels = b"".join(
        packed_row([index[code] for code in row], 4) for row in reversed(canvas.pixels)
    )
    table = b"".join(bytes((blue, green, red, 0)) for red, green, blue in colours)
    info = struct.pack(
        "<IiiHHIIiiII",
        40, canvas.width, canvas.height, 1, 4, 0, len(pixels), 0, 0, len(colours), 0,
    )
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    bmp_path.write_bytes(header + info + table + pixels)


def packed_row(values, bits):
    """One bottom-up bitmap row of 1- or 4-bit values, padded to four bytes."""
    per_byte = 8 // bits
    values = values + [0] * (-len(values) % per_byte)
    row = bytearray()
    for start in range(0, len(values), per_byte):
        byte = 0
        for value in values[start : start + per_byte]:
            byte = byte << bits | value
        row.append(byte)
    return bytes(row) + bytes(-len(row) % 4)


def scaled(canvas, size):
    """The canvas at another size, each pixel taken from the one its top-left
    corner falls on: at 16 that keeps the even columns and rows, on which the
    drawing's outer lines and the screen's mark lie."""
    result = Canvas(size, size, " ")
    result.pixels = [
        [canvas.pixels[y * canvas.height // size][x * canvas.width // size] for x in range(size)]
        for y in range(size)
    ]
    return result


# The sizes Windows asks for: small and large icons at 100 % to 150 %.
ICON_SIZES = (16, 20, 24, 32, 48)


def icon_image(canvas, palette):
    """One 16-colour icon image: colour table, colour bits and mask. Windows
    draws an icon by clearing through the mask and then XOR-ing the colour
    bits, so a transparent pixel must be black in the colour bits, or it
    inverts what lies beneath."""
    opaque = [code for code, colour in palette.items() if colour != "None"]
    colours = [rgba(palette[code])[:3] for code in opaque]
    if (0, 0, 0) not in colours:
        colours.append((0, 0, 0))
    assert len(colours) <= 16
    colours += [(0, 0, 0)] * (16 - len(colours))
    index = {code: i for i, code in enumerate(opaque)}
    black = colours.index((0, 0, 0))
    xor, mask = bytearray(), bytearray()
    for row in reversed(canvas.pixels):  # bottom-up
        xor += packed_row([index.get(code, black) for code in row], 4)
        mask += packed_row([0 if code in index else 1 for code in row], 1)
    header = struct.pack(
        "<IiiHHIIiiII",
        40, canvas.width, 2 * canvas.height, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0,
    )
    table = b"".join(bytes((blue, green, red, 0)) for red, green, blue in colours)
    return header + table + xor + mask


def write_ico(xpm_path, ico_path):
    """The icon at every size in ICON_SIZES, each scaled from the one drawing."""
    canvas, palette = read_xpm(xpm_path)
    images = [icon_image(scaled(canvas, size), palette) for size in ICON_SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, image in zip(ICON_SIZES, images):
        entries += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    ico_path.write_bytes(directory + entries + b"".join(images))


if __name__ == "__main__":
    draw_monitor()
    draw_icon()
    write_bmp(HERE / "monitor.xpm", HERE / "monitor.bmp")
    write_ico(HERE / "icon.xpm", HERE / "icon.ico")
    draw_theme_icons()
