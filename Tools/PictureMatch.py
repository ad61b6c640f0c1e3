#!/usr/bin/env python3
"""Compares a screenshot with its reference picture within the project's
tolerance for UI pictures: a pixel matches when each colour channel is
within 16 of the reference's, and the pictures match when at least 99.5 %
of the pixels do. Both pictures must be the same size.

    PictureMatch.py <reference.png> <picture.png> [<difference.png>]

Exit code 0 when they match, 1 when they do not (a line says how far off
they are, and the difference picture, when asked for, shows the mismatched
pixels in red over a dimmed copy of the picture), 2 when a picture cannot be
read or the sizes differ.
"""
import sys

from PIL import Image, ImageChops

CHANNEL_TOLERANCE = 16
MATCHING_SHARE = 0.995


def mismatch_mask(reference, picture):
    """A one-bit picture: set where some channel differs by more than the
    tolerance."""
    difference = ImageChops.difference(reference, picture)
    channels = [c.point(lambda v: 255 if v > CHANNEL_TOLERANCE else 0) for c in difference.split()]
    mask = channels[0]
    for channel in channels[1:]:
        mask = ImageChops.lighter(mask, channel)
    return mask.convert("1")


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip().splitlines()[-9], file=sys.stderr)
        return 2
    try:
        reference = Image.open(argv[1]).convert("RGB")
        picture = Image.open(argv[2]).convert("RGB")
    except OSError as error:
        print(f"PictureMatch: {error}", file=sys.stderr)
        return 2
    if reference.size != picture.size:
        print(f"PictureMatch: {argv[2]} is {picture.size[0]}x{picture.size[1]}, "
              f"the reference {reference.size[0]}x{reference.size[1]}", file=sys.stderr)
        return 2
    mask = mismatch_mask(reference, picture)
    total = reference.size[0] * reference.size[1]
    off = mask.histogram()[255]
    allowed = int(total * (1 - MATCHING_SHARE))
    if off <= allowed:
        return 0
    print(f"PictureMatch: {off} of {total} pixels ({100.0 * off / total:.2f} %) differ from "
          f"{argv[1]}; at most {allowed} may")
    if len(argv) == 4:
        dimmed = picture.point(lambda v: v // 3)
        red = Image.new("RGB", picture.size, (255, 0, 0))
        Image.composite(red, dimmed, mask).save(argv[3])
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
