#!/usr/bin/env python3
"""Writes the sample cross-promotion descriptor and its pictures into content/promo/.

The apps are made up (other games of ours that could be promoted); each picture is a 480 x 240
card drawn here: a sky gradient, a sun or moon, hills and the animal's silhouette from circles
and triangles. Standard library only; fixed values, so a rerun writes the same files.

Serve the folder on loopback to see the placements in the game:
    python3 -m http.server 8766 --bind 127.0.0.1 --directory content/promo
with "CrossPromoServer": "http://127.0.0.1:8766" in settings.json (see README).
"""

import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "promo")
SERVER = "http://127.0.0.1:8766"
WIDTH, HEIGHT = 480, 240

# id, title, sky top, sky bottom, hill colour, body colour, night
APPS = [
    ("org.quillmoss.owlnight", "Owl Night", (20, 24, 60), (70, 60, 120), (30, 50, 40), (150, 120, 90), True),
    ("org.quillmoss.foxtrail", "Fox Trail", (250, 170, 90), (255, 225, 170), (90, 130, 60), (220, 110, 40), False),
    ("org.quillmoss.heronlake", "Heron Lake", (120, 180, 230), (200, 230, 250), (60, 120, 140), (230, 230, 235), False),
    ("org.quillmoss.pinebuilder", "Pine Builder", (160, 210, 180), (230, 245, 220), (40, 100, 60), (120, 80, 50), False),
]


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def card(index, sky_top, sky_bottom, hill, body, night):
    sun = (380, 70) if not night else (90, 60)
    sun_colour = (255, 240, 180) if not night else (240, 240, 255)
    # The animal: a body ellipse and a head circle on the hill, facing left; a beak or snout triangle.
    bx, by = 250, 150
    def inside_animal(x, y):
        body_in = ((x - bx) / 55.0) ** 2 + ((y - by) / 30.0) ** 2 <= 1.0
        head_in = (x - (bx - 55)) ** 2 + (y - (by - 30)) ** 2 <= 20 ** 2
        # a snout or beak pointing left
        tx = bx - 75
        ty = by - 30
        beak_in = tx - 18 <= x <= tx and abs(y - ty) <= (x - (tx - 18)) * 0.35
        tail_in = bx + 45 <= x <= bx + 95 and abs(y - (by - 10 - (x - bx - 45) * 0.4)) <= 8
        return body_in or head_in or beak_in or (tail_in and index % 2 == 1)

    def pixel(x, y):
        colour = mix(sky_top, sky_bottom, y / HEIGHT)
        d = math.hypot(x - sun[0], y - sun[1])
        if d < 28:
            colour = sun_colour
        elif d < 40:
            colour = mix(sun_colour, colour, (d - 28) / 12.0)
        if night and (x * 7 + y * 13) % 97 == 0 and y < 120:
            colour = (230, 230, 250)
        hill_y = 175 + 18 * math.sin(x / 70.0 + index) + 8 * math.sin(x / 23.0)
        if y > hill_y:
            colour = mix(hill, (0, 0, 0), min(0.4, (y - hill_y) / 200.0))
        if inside_animal(x, y):
            colour = body
        eye = (x - (bx - 60)) ** 2 + (y - (by - 34)) ** 2 <= 9
        if eye:
            colour = (20, 20, 20)
        # a soft frame so the card reads as a card
        edge = min(x, y, WIDTH - 1 - x, HEIGHT - 1 - y)
        if edge < 4:
            colour = mix(colour, (255, 255, 255), 0.6)
        return colour

    return png(WIDTH, HEIGHT, pixel)


def main():
    os.makedirs(os.path.join(OUT, "icons"), exist_ok=True)
    apps = []
    for index, (app_id, title, top, bottom, hill, body, night) in enumerate(APPS):
        with open(os.path.join(OUT, "icons", app_id + ".png"), "wb") as out:
            out.write(card(index, top, bottom, hill, body, night))
        apps.append({"AppTitle": title, "IconUrl": SERVER + "/icons/" + app_id + ".png", "Id": app_id})
    with open(os.path.join(OUT, "descriptor.json"), "w") as out:
        json.dump({"AppsList-Android": apps}, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
