"""A model of the lighting, written apart from the engine, for the lit golden frames.

It holds the light state of a level (light mode, flashlight settings, the sixteen light
slots, the light clock and the per-cell Lightmap), its installation, the muzzle flash,
one step of the light animation, the light line-of-sight walk over the grid, the light
one source gives a point, and the shading of a sample point in the Lightmap and dynamic
light modes. A Lighting object is the `shading` that view_model.render() asks for the
colour multipliers of each sample.
"""
from view_model import COS, SIN, approx_distance, div_toward_zero, fixed_mul, i32, u32

LIGHT_STATIC, LIGHT_DYNAMIC, LIGHT_FADING, LIGHT_PULSING = 0, 1, 3, 4
LIGHT_ON, LIGHT_SHADOWS, LIGHT_FLICKER = 1, 2, 4
LIGHTMAP_DEFAULT = 0x282828
FIELDS = ("x", "y", "radius", "intensity", "current_intensity", "type", "flags", "color",
          "decay", "reserved")


def light_source(*words):
    """A light slot from its ten words, in their stored order."""
    return dict(zip(FIELDS, words))


class Lighting:
    """The light state of a level and the shading it gives, seen from the player."""

    def __init__(self, tiles):
        self.tiles = tiles
        self.mode = 0
        self.flashlight_on, self.flashlight_range = 1, 384
        self.flashlight_intensity, self.flashlight_cone = 240, 45
        self.slots = [light_source(*[0] * 10) for _ in range(16)]
        self.clock = 0
        self.lightmap = [LIGHTMAP_DEFAULT] * 1024
        self.player = (0, 0, 0)

    def install(self, config, sources, lightmap):
        """The level's light settings (the first six words of its record), its sources
        into slots 1 and on, and its Lightmap."""
        self.__init__(self.tiles)
        (self.mode, _ambient, self.flashlight_on, self.flashlight_range,
         self.flashlight_intensity, self.flashlight_cone) = config[:6]
        for slot, words in enumerate(sources, start=1):
            self.slots[slot] = light_source(*words)
        self.lightmap = list(lightmap)

    def muzzle_flash(self, x, y):
        self.slots[14].update(x=x, y=y, radius=350, intensity=240, current_intensity=240,
                              type=LIGHT_FADING, flags=LIGHT_ON | LIGHT_SHADOWS,
                              decay=60, color=0xFFFFEE)

    def animate(self):
        """One frame of the light animation: fading, steady, pulsing and flickering."""
        self.clock = u32(self.clock + 1)
        for s in range(1, 16):
            light = self.slots[s]
            if not light["flags"] & LIGHT_ON:
                continue
            if light["type"] == LIGHT_FADING:
                v = light["current_intensity"] - light["decay"]
                if v > 0:
                    light["current_intensity"] = v
                else:
                    light["current_intensity"], light["flags"] = 0, 0
                continue
            v = light["intensity"]
            if light["type"] == LIGHT_STATIC:
                light["current_intensity"] = v
                continue
            if light["type"] == LIGHT_PULSING:
                v = (v * ((SIN[(self.clock * 4 + s) & 511] >> 1) + 98304)) >> 17
            if light["flags"] & LIGHT_FLICKER:
                v += ((u32((self.clock >> 2) * 1103515245 + s * 12345) >> 16) & 15) - 7
                v = min(max(v, 0), 255)
            light["current_intensity"] = v

    def passes_light(self, column, row):
        column, row = u32(column), u32(row)
        return column < 32 and row < 32 and self.tiles[row * 32 + column] in (0, 6, 10)

    def visible(self, x0, y0, x1, y1):
        """Whether light from (x0, y0) reaches (x1, y1): a walk over the cells the segment
        crosses; every cell after the start must pass light, the target cell too."""
        if any(u32(c) >= 2048 for c in (x0, y0, x1, y1)):
            return False
        cx, cy, tx, ty = x0 >> 6, y0 >> 6, x1 >> 6, y1 >> 6
        sx = 1 if x1 >= x0 else -1
        sy = 1 if y1 >= y0 else -1
        ddx, ddy = abs(x1 - x0), abs(y1 - y0)
        ex = cx * 64 + 64 - x0 if sx == 1 else x0 - cx * 64
        ey = cy * 64 + 64 - y0 if sy == 1 else y0 - cy * 64
        for _ in range(65):
            if (cx, cy) == (tx, ty):
                return self.passes_light(tx, ty)
            a = u32(ex * ddy) if ddx != 0 else 0x3FFFFFFF
            b = u32(ey * ddx) if ddy != 0 else 0x3FFFFFFF
            if a < b:
                cx, ex = cx + sx, ex + 64
            elif a > b:
                cy, ey = cy + sy, ey + 64
            else:
                # Through a grid corner: both cells beside it must let the light by.
                if not (self.passes_light(cx + sx, cy) and self.passes_light(cx, cy + sy)):
                    return False
                cx, ex, cy, ey = cx + sx, ex + 64, cy + sy, ey + 64
            if not self.passes_light(cx, cy):
                return False
        return False

    def light_at(self, light, x, y):
        d = approx_distance(x - light["x"], y - light["y"])
        if d >= u32(light["radius"]):
            return 0
        if light["flags"] & LIGHT_SHADOWS and not self.visible(light["x"], light["y"], x, y):
            return 0
        return (light["radius"] - d) * light["current_intensity"] // light["radius"]

    def point(self, x, y, distance, side):
        """The red, green and blue multipliers (0..256) of a sample point."""
        if self.mode == 0:
            return (256, 256, 256)
        c = self.lightmap[((y >> 6) & 31) * 32 + ((x >> 6) & 31)]
        light = [c >> 16, (c >> 8) & 255, c & 255]

        def add(colour, amount):
            light[0] += (colour >> 16 & 255) * amount // 255
            light[1] += (colour >> 8 & 255) * amount // 255
            light[2] += (colour & 255) * amount // 255

        if self.mode == 2:
            for s in range(1, 16):
                source = self.slots[s]
                if source["flags"] & LIGHT_ON and source["type"] != LIGHT_STATIC \
                        and source["radius"] > 0:
                    add(source["color"], self.light_at(source, x, y))
            if self.flashlight_on:
                add(0xFFFFFF, self.flashlight(x, y))
        if distance <= 280:
            f = 256
        elif distance >= 720:
            f = 32
        else:
            f = 256 - (distance - 280) * 224 // 440
        if side == 1:
            f = (f * 192) >> 8
        return tuple((min(channel, 256) * f) >> 8 for channel in light)

    def flashlight(self, x, y):
        """The flashlight's strength at a point: falling off with distance, full on the
        view axis and 0 at the cone's edge, and only where its line is clear."""
        px, py, angle = self.player
        ox, oy = x - px, y - py
        d = approx_distance(ox, oy)
        if d >= u32(self.flashlight_range):
            return 0
        strength = (self.flashlight_range - d) * self.flashlight_intensity // \
            self.flashlight_range
        a = angle & 511
        forward = i32(fixed_mul(ox, COS[a]) + fixed_mul(oy, SIN[a]))
        lateral = i32(fixed_mul(oy, COS[a]) - fixed_mul(ox, SIN[a]))
        if forward <= 0:
            return 0
        half = div_toward_zero(forward * SIN[self.flashlight_cone],
                               COS[self.flashlight_cone])
        if half <= 0 or abs(lateral) >= half:
            return 0
        strength = (half - abs(lateral)) * strength // half
        return strength if self.visible(px, py, x, y) else 0
