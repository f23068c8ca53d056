"""Stand-in for the add-on's packed texture images.

No texture files ship with the package: each requested image is generated in
the open file under the requested name the first time it is asked for, packed
into the file (so a saved file keeps it), and found again by that name on
later calls. The image reads as its material at preview scale: wood grain for
lumber, veneer bands for plywood, strands for OSB, courses for lap siding,
brick and shingles, ribbed sheets for metal roofing, and a fine noise for the
rest. Its average colour is the viewport colour of the material it is made for
(the image name is the material name with "_IMAGE" appended, or one of the
plate and lumber images below), so a rendered preview reads like the viewport.

Every image is SIZE x SIZE pixels and tiles seamlessly: the patterns are
periodic over the image. The horizontal axis of an image is the first number
of its material's physical texture size (along the grain, the eave or the
sheet's long side), the vertical axis the second.
"""

import zlib

import bpy
import numpy as np

SIZE = 256
_TINTS = {
    "TARVOK_METAL_MPC": (0.65, 0.65, 0.65, 1.0),
    "TARVOK_WOOD_PLYWOOD2": (0.82, 0.7, 0.5, 1.0),
    "TARVOK_LUMBERHORZ": (1.0, 0.9490196078431372, 0.8, 1.0),
}
_GREY = (0.5, 0.5, 0.5, 1.0)


def _tint(image_name):
    if image_name in _TINTS:
        return _TINTS[image_name]
    if image_name.endswith("_IMAGE"):
        material = bpy.data.materials.get(image_name[: -len("_IMAGE")])
        if material is not None:
            return tuple(material.diffuse_color)
    return _GREY


# ---- periodic fields on the SIZE x SIZE grid (rows are v, columns u) ----

_V = (np.arange(SIZE, dtype=np.float64) / SIZE)[:, None]
_U = (np.arange(SIZE, dtype=np.float64) / SIZE)[None, :]
_FREQ = np.fft.fftfreq(SIZE)


def _noise(rng, sigma_u, sigma_v):
    """Gaussian-blurred white noise (blur radii in pixels), periodic, standard deviation 1."""
    white = rng.standard_normal((SIZE, SIZE))
    blur = np.exp(-2.0 * np.pi ** 2 * ((_FREQ[None, :] * sigma_u) ** 2 + (_FREQ[:, None] * sigma_v) ** 2))
    field = np.fft.ifft2(np.fft.fft2(white) * blur).real
    return field / (field.std() or 1.0)


def _gauss(x, width):
    return np.exp(-((x / width) ** 2))


def _courses(rng, rows, low, high):
    """Per pixel: the index of its unit and the fraction across it, for `rows` courses of units of random
    width (fractions of the image width, scaled so whole units fill each course, which starts at random)."""
    row = np.minimum((_V[:, 0] * rows).astype(int), rows - 1)
    index = np.empty((SIZE, SIZE), dtype=int)
    across = np.empty((SIZE, SIZE))
    for r in range(rows):
        widths = rng.uniform(low, high, int(1.0 / low) + 2)
        edges = np.concatenate(([0.0], np.cumsum(widths)))
        edges = edges[: int(np.searchsorted(edges, 1.0)) + 1]
        edges = edges / edges[-1]
        u = np.mod(_U[0] - rng.uniform(), 1.0)
        k = np.clip(np.searchsorted(edges, u, side="right") - 1, 0, len(edges) - 2)
        index[row == r] = k + 100 * r
        across[row == r] = (u - edges[k]) / (edges[k + 1] - edges[k])
    return index, across


def _grain(rng):
    """Lumber: growth rings along the board, wandering slowly, with fibre streaks."""
    drift = (0.8 * np.sin(2 * np.pi * (_U + rng.uniform())) + 0.35 * np.sin(4 * np.pi * (_U + rng.uniform()))
             + 0.3 * _noise(rng, 24.0, 10.0))
    f = np.mod(9.0 * _V + drift, 1.0)
    latewood = np.clip((f - 0.6) / 0.4, 0.0, 1.0) ** 2
    return latewood + 0.22 * _noise(rng, 6.0, 0.7), 0.65


def _plywood(rng):
    """Plywood face veneer: broad soft bands with darker grain lines."""
    f = np.mod(5.0 * _V + 0.5 * np.sin(2 * np.pi * (_U + rng.uniform())) + 0.5 * _noise(rng, 30.0, 20.0), 1.0)
    bands = 0.5 - 0.5 * np.cos(2 * np.pi * f)
    lines = _gauss(np.abs(f - 0.5), 0.05)
    return 0.35 * bands + 0.8 * lines + 0.2 * _noise(rng, 5.0, 0.7), 0.35


def _strands(rng):
    """OSB: flat wood strands of random shade, mostly along the sheet, laid over each other."""
    canvas = 0.3 * _noise(rng, 1.0, 1.0)
    count = 1100
    centres = rng.uniform(0.0, SIZE, (count, 2))
    lengths = rng.uniform(14.0, 30.0, count)
    widths = rng.uniform(4.0, 8.0, count)
    angles = rng.normal(0.0, 0.4, count)
    shades = rng.uniform(-1.0, 1.0, count)
    for (cx, cy), length, width, angle, shade in zip(centres, lengths, widths, angles, shades):
        c, s = np.cos(angle), np.sin(angle)
        hx = abs(0.5 * length * c) + abs(0.5 * width * s)
        hy = abs(0.5 * length * s) + abs(0.5 * width * c)
        xs = np.arange(int(cx - hx), int(cx + hx) + 2)
        ys = np.arange(int(cy - hy), int(cy + hy) + 2)
        dx, dy = xs[None, :] - cx, ys[:, None] - cy
        inside = (np.abs(dx * c + dy * s) <= 0.5 * length) & (np.abs(dy * c - dx * s) <= 0.5 * width)
        block = np.ix_(ys % SIZE, xs % SIZE)
        canvas[block] = np.where(inside, shade, canvas[block])
    return canvas + 0.25 * _noise(rng, 0.6, 0.6), 0.35


def _lap_siding(rng):
    """Lap siding: one course per image, the shadow of the course above along its top, cedar streaks."""
    shadow = np.clip((_V - 0.86) / 0.14, 0.0, 1.0) ** 1.5
    butt = _gauss(_V - 0.005, 0.012)
    return np.broadcast_to(1.6 * shadow - 0.5 * butt, (SIZE, SIZE)) + 0.3 * _noise(rng, 8.0, 0.8), 0.45


def _brick(rng):
    """Brick: running bond in light mortar, each brick its own shade."""
    rows, bricks = 14, 7
    cy = _V * rows
    row = np.floor(cy).astype(int) % rows
    cx = _U * bricks + 0.5 * (row % 2)
    col = np.floor(cx).astype(int) % bricks
    shade = rng.uniform(-1.0, 1.0, (rows, bricks))[row, col]
    mortar = (np.mod(cy, 1.0) < 0.14) | (np.mod(cx, 1.0) < 0.045)
    return np.where(mortar, -1.6, 0.5 * shade + 0.25 * _noise(rng, 0.8, 0.8)), 0.35


def _wood_shingles(rng):
    """Wood shingles: courses of random-width shingles with dark keyways and course shadows."""
    rows = 11
    index, across = _courses(rng, rows, 0.06, 0.16)
    shade = rng.uniform(-1.0, 1.0, index.max() + 1)[index]
    keyway = (across < 0.06) | (across > 0.97)
    shadow = np.clip((np.mod(_V * rows, 1.0) - 0.82) / 0.18, 0.0, 1.0) ** 1.5
    t = 0.55 * shade + 1.4 * shadow + 0.25 * _noise(rng, 0.8, 5.0)
    return np.where(keyway, 1.6, t), 0.45


def _asphalt_shingles(rng):
    """Laminated asphalt shingles: courses of tabs in mixed shades, granules, course shadows."""
    rows = 6
    index, _ = _courses(rng, rows, 0.08, 0.22)
    shade = rng.uniform(-1.0, 1.0, index.max() + 1)[index]
    shadow = np.clip((np.mod(_V * rows, 1.0) - 0.84) / 0.16, 0.0, 1.0) ** 1.5
    return 0.6 * shade + 1.5 * shadow + 0.35 * _noise(rng, 0.6, 0.6), 0.45


def _ribbed_sheet(rng):
    """Metal roofing sheet: V ribs running up the slope, each lit on one side."""
    f = np.mod(_U * 2.0, 1.0)
    ribs = _gauss(f - 0.52, 0.012) - 0.8 * _gauss(f - 0.48, 0.012) + 0.4 * _gauss(np.minimum(f, 1.0 - f), 0.008)
    return np.broadcast_to(ribs, (SIZE, SIZE)) + 0.05 * _noise(rng, 0.7, 0.7), 0.35


def _fine_noise(rng):
    """Any other material: a plain fine noise."""
    return _noise(rng, 0.7, 0.7) + 0.5 * _noise(rng, 3.0, 3.0), 0.12


# The pattern of a texture file: the first entry whose key the upper-cased file name contains.
_PATTERNS = (
    ("LUMBER", _grain),
    ("OSB", _strands),
    ("ZIP", _strands),
    ("PLY", _plywood),
    ("HARDIPLANK", _lap_siding),
    ("BRICK", _brick),
    ("SHINGLES", _wood_shingles),
    ("CAMBRIDGE", _asphalt_shingles),
    ("FABRAL", _ribbed_sheet),
)


def _pattern(file_name):
    key = str(file_name).upper()
    for fragment, pattern in _PATTERNS:
        if fragment in key:
            return pattern
    return _fine_noise


def _pixels(file_name, image_name, tint):
    """The RGBA pixels of the image, flat, with the tint as their average colour."""
    rng = np.random.default_rng(zlib.crc32(str(image_name).encode("utf-8")))  # the same image every time
    field, amplitude = _pattern(file_name)(rng)
    deviation = field - field.mean()
    base = np.clip(np.asarray(tint[:3], dtype=np.float64), 0.0, 1.0)
    # Each channel varies by up to `amplitude` of itself, less where it would leave 0..1.
    low, high = deviation.min(), deviation.max()
    gains = []
    for value in base:
        gain = amplitude
        if high > 0.0:
            gain = min(gain, 1.0 / high)
        if low < 0.0 and value > 0.0:
            gain = min(gain, (1.0 / value - 1.0) / -low)
        gains.append(gain)
    rgb = base * (1.0 - deviation[..., None] * np.asarray(gains))
    rgba = np.empty((SIZE, SIZE, 4), dtype=np.float32)
    rgba[..., :3] = np.clip(rgb, 0.0, 1.0)
    rgba[..., 3] = tint[3]
    return rgba.ravel()


def load_packed_tarvok_image(file_name, image_name, description):
    """The image named `image_name`, generated and packed on first use."""
    image = bpy.data.images.get(image_name)
    if image is None:
        tint = _tint(image_name)
        pixels = _pixels(file_name, image_name, tint)
        image = bpy.data.images.new(image_name, SIZE, SIZE)
        try:
            image.generated_color = tint
            image.pixels.foreach_set(pixels)
            image.pack()
            image["tarvok_texture_file"] = file_name
            image["tarvok_texture_description"] = description
        except BaseException:
            bpy.data.images.remove(image)
            raise
    return image
