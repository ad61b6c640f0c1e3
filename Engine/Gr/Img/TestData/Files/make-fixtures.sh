#!/bin/sh
# Makes the image files written by ImageMagick and Pillow that the image file
# tests read, from crops of the rose fixture. Run once; the outputs are
# committed, so the tests need neither tool. ImageMagick 6.9's own TGA files
# store rows top first without saying so, so its TGA files here are only
# the run-length coded ones, which do say so.
set -eu
cd "$(dirname "$0")"
IM=/usr/bin/convert
PY=/usr/bin/python3
$IM ../rose.png -crop 37x23+40+40 +repage -strip PNG24:src.png
$IM src.png \( +clone -fx 'i/w' \) -alpha off -compose copy_opacity -composite -strip PNG32:srca.png
$IM src.png +dither -colors 64 -strip PNG24:srcq.png
$IM src.png -colorspace Gray -strip PNG24:srcg.png

$IM src.png BMP3:im24.bmp
$IM srcq.png -type Palette -compress none BMP3:im8.bmp
$IM srcq.png -type Palette -compress RLE BMP3:im_rle8.bmp
$IM srca.png BMP:im32a.bmp
$IM srca.png -compress RLE im_rle.tga
$IM src.png -type TrueColor im.pcx
$IM srcq.png -type Palette im8.pcx
$IM src.png -type TrueColor DCX:im.dcx
$IM srca.png im.psd
$IM src.png -type TrueColor im_rgb.psd
$IM srca.png -define dds:compression=none -define dds:mipmaps=0 im.dds
$IM srca.png -define dds:compression=dxt5 -define dds:mipmaps=0 im_dxt5.dds
$IM im_dxt5.dds -strip PNG32:im_dxt5.png

$PY - <<'PY'
from PIL import Image
src = Image.open("src.png").convert("RGB")
q = Image.open("srcq.png").convert("RGB").quantize(colors=64, dither=0)
src.save("pil24.bmp")
q.save("pil8.bmp")
src.save("pil.tga")
q.save("pil8.tga")
Image.open("srcg.png").convert("L").save("pil_grey.tga", compression="tga_rle")
Image.open("srca.png").save("pil_rle.tga", compression="tga_rle")
src.save("pil.pcx")
q.save("pil8.pcx")
PY
