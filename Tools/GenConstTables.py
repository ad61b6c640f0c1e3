#!/usr/bin/env python3
"""Turns one content table (Content/Tables/*.csv) into a C++ source file that
defines the constant array the game data accessors read.

Usage: GenConstTables.py <table.csv> <out.cpp>

A table file is UTF-8 text:

  #! array=s_skill type=ConstSkillData rows=3434
  # any further comment lines
  id:u32,type:u32,flags:u32,effect:u32[6],name:str,...
  0,0,0x0,2077 2077 2077 2077 2077 2077,...

The first line names the array, the C++ type of its rows and the exact row
count; a table with any other count is refused, so replaced content cannot
silently leave rows zero or run past a bound. The column header names the
fields of the row type, in their declaration order (rows are written as
designated initialisers, so a misnamed column is a compile error). Column
types:

  u32 i32 u16 u8   integer (decimal or 0x hexadecimal)
  f32              float
  str              UTF-16 text (u"..."); nstr: empty cell gives a null pointer
  astr:CP          8-bit text in code page CP (cp1252, cp949, ...)
  fid              file id in its path form, 0 or empty giving a null pointer
  u32[N] fid[N] astr[N]   N space-separated values (astr: "|"-separated,
                   each variant in its own code page, see ASTR_CODEPAGES)
  u32* fid*        a list of any length: fields <name>Count and <name>

The metadata may instead say kind=values with one column: the array is then a
plain array of that column's values. kind=bitset bits=N takes one column of
bit numbers below N and writes the 32-bit words of the set.
"""
import csv
import os
import sys

# Code pages of the embedded-text variants 0 to 10 (English, Korean, French,
# German, Italian, Spanish, traditional Chinese, simplified Chinese, Japanese,
# Polish, Russian).
ASTR_CODEPAGES = ["cp1252", "cp949", "cp1252", "cp1252", "cp1252", "cp1252",
                  "cp950", "cp936", "cp932", "cp1250", "cp1251"]


class TableError(Exception):
    pass


def parse_int(cell, kind):
    cell = cell.strip()
    if cell == "":
        return 0
    try:
        value = int(cell, 0)
    except ValueError:
        raise TableError("not an integer: %r" % cell)
    limits = {"u32": (0, 0xFFFFFFFF), "i32": (-0x80000000, 0x7FFFFFFF),
              "u16": (0, 0xFFFF), "u8": (0, 0xFF)}
    lo, hi = limits[kind]
    if not lo <= value <= hi:
        raise TableError("%s out of range for %s" % (cell, kind))
    return value


def int_literal(value, kind):
    if kind == "i32" and value == -0x80000000:
        return "(-2147483647 - 1)"
    if kind == "u32" and value > 0x7FFFFFFF:
        return "0x%Xu" % value
    return str(value)


def float_literal(cell):
    cell = cell.strip() or "0"
    try:
        value = float(cell)
    except ValueError:
        raise TableError("not a number: %r" % cell)
    text = repr(value)
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def utf16_literal(text):
    data = text.encode("utf-16-le")
    out = []
    for i in range(0, len(data), 2):
        code = data[i] | data[i + 1] << 8
        if 0x20 <= code < 0x7F and chr(code) not in "\"\\?":
            out.append(chr(code))
        else:
            # End the literal after the escape so a following hex digit is
            # not taken into it.
            out.append('\\x%04X"u"' % code)
    return 'u"' + "".join(out) + '"'


def bytes_literal(data):
    out = []
    for byte in data:
        if 0x20 <= byte < 0x7F and chr(byte) not in "\"\\?":
            out.append(chr(byte))
        else:
            out.append('\\x%02X""' % byte)
    return '"' + "".join(out) + '"'


def astr_literal(text, codepage):
    # "\n" in the table stands for a line feed.
    text = text.replace("\\n", "\n")
    try:
        return bytes_literal(text.encode(codepage))
    except UnicodeEncodeError:
        raise TableError("text not representable in %s: %r" % (codepage, text))


def fid_literal(cell):
    file_id = parse_int(cell, "u32")
    if file_id == 0:
        return "nullptr"
    if file_id > 0xFE010000:
        raise TableError("file id too large: %d" % file_id)
    low = (file_id - 1) % 0xFF00 + 0x100
    high = (file_id - 1) // 0xFF00 + 0x100
    return 'u"\\x%04X\\x%04X"' % (low, high)


def split_list(cell):
    return cell.split()


def scalar(kind, cell):
    if kind in ("u32", "i32", "u16", "u8"):
        return int_literal(parse_int(cell, kind), kind)
    if kind == "f32":
        return float_literal(cell)
    if kind == "str":
        return utf16_literal(cell)
    if kind == "nstr":
        return "nullptr" if cell == "" else utf16_literal(cell)
    if kind.startswith("astr:"):
        return astr_literal(cell, kind[5:])
    if kind == "fid":
        return fid_literal(cell)
    raise TableError("unknown column type %r" % kind)


class Generator:
    def __init__(self, meta):
        self.meta = meta
        self.helpers = []  # definitions of list arrays

    def cell(self, name, kind, cell, row_index):
        if kind.endswith("*"):
            base = kind[:-1]
            values = split_list(cell)
            if not values:
                return ".%sCount = 0, .%s = nullptr" % (name, name)
            helper = "%s_%s_%d" % (self.meta["array"], name, row_index)
            if base == "u32":
                items = [scalar("u32", v) for v in values]
                self.helpers.append("const uint32_t %s[] = {%s};" % (helper, ", ".join(items)))
            elif base == "fid":
                items = [fid_literal(v) for v in values]
                self.helpers.append("const char16_t* const %s[] = {%s};" % (helper, ", ".join(items)))
            else:
                raise TableError("unknown list type %r" % kind)
            return ".%sCount = %d, .%s = %s" % (name, len(values), name, helper)
        if kind.endswith("]"):
            base, count = kind[:-1].split("[")
            count = int(count)
            if base == "astr":
                values = cell.split("|")
                if len(values) != count:
                    raise TableError("%s: %d variants instead of %d" % (name, len(values), count))
                items = [astr_literal(v, ASTR_CODEPAGES[i]) for i, v in enumerate(values)]
            else:
                values = split_list(cell)
                if len(values) != count:
                    raise TableError("%s: %d values instead of %d" % (name, len(values), count))
                items = [scalar(base, v) for v in values]
            return ".%s = {%s}" % (name, ", ".join(items))
        return ".%s = %s" % (name, scalar(kind, cell))


def read_table(path):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().splitlines()
    if not lines or not lines[0].startswith("#!"):
        raise TableError("first line must be the #! metadata line")
    meta = dict(item.split("=", 1) for item in lines[0][2:].split())
    body = [line for line in lines[1:] if not line.startswith("#")]
    rows = list(csv.reader(body))
    if not rows:
        raise TableError("no column header")
    columns = []
    for spec in rows[0]:
        name, _, kind = spec.partition(":")
        columns.append((name.strip(), (kind or "u32").strip()))
    data = [r for r in rows[1:] if r]
    for i, r in enumerate(data):
        if len(r) != len(columns):
            raise TableError("row %d: %d cells instead of %d" % (i, len(r), len(columns)))
    return meta, columns, data


def generate(path):
    meta, columns, data = read_table(path)
    kind = meta.get("kind", "rows")
    array, ctype = meta["array"], meta["type"]
    out = []
    gen = Generator(meta)
    if kind == "bitset":
        bits = int(meta["bits"])
        words = [0] * ((bits + 31) // 32)
        for r in data:
            bit = parse_int(r[0], "u32")
            if bit >= bits:
                raise TableError("bit %d beyond %d" % (bit, bits))
            words[bit // 32] |= 1 << (bit % 32)
        body = ", ".join("0x%Xu" % w for w in words)
        out.append("const uint32_t %s[%d] = {%s};" % (array, len(words), body))
    else:
        rows = int(meta["rows"])
        if len(data) != rows:
            raise TableError("%d rows instead of %d" % (len(data), rows))
        items = []
        for i, r in enumerate(data):
            if kind == "values":
                if len(columns) != 1:
                    raise TableError("a values table has one column")
                items.append(scalar(columns[0][1], r[0]))
            else:
                cells = [gen.cell(name, k, c, i) for (name, k), c in zip(columns, r)]
                items.append("{" + ", ".join(cells) + "}")
        out.extend(gen.helpers)
        out.append("const %s %s[%d] = {\n    %s,\n};" % (ctype, array, rows, ",\n    ".join(items)))
    return out


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: GenConstTables.py <table.csv> <out.cpp>\n")
        return 2
    source, target = sys.argv[1], sys.argv[2]
    try:
        body = generate(source)
    except (TableError, KeyError, ValueError) as error:
        sys.stderr.write("%s: %s\n" % (source, error))
        return 1
    name = source.replace("\\", "/").split("/")[-1]
    text = ("// Generated from Content/Tables/%s by Tools/GenConstTables.py; do not edit.\n"
            "#include \"Game/Const/ConstData.h\"\n\nnamespace ConstData {\n\n%s\n\n}  // namespace ConstData\n"
            % (name, "\n".join(body)))
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(target + ".tmp", target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
