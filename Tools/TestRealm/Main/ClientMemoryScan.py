#!/usr/bin/env python3
"""Looks through a running client's memory for the account's password.

    ClientMemoryScan.py <password file> <pid>

The password (the file's first line) is searched for as the client could hold
it: as typed, in UTF-16 and in Base64. Exits 1 naming every place found, 0
when there is none.
"""
import base64
import re
import sys


def main():
    with open(sys.argv[1], 'rb') as f:
        password = f.readline().rstrip(b'\n')
    pid = int(sys.argv[2])
    forms = {
        'text': password,
        'UTF-16': b''.join(bytes([c, 0]) for c in password),
        # The first whole groups of its Base64 form.
        'Base64': base64.b64encode(password)[:len(password) // 3 * 4],
    }
    found = 0
    with open('/proc/%d/maps' % pid) as maps, open('/proc/%d/mem' % pid, 'rb', 0) as mem:
        for line in maps:
            fields = line.split()
            start, end = (int(x, 16) for x in fields[0].split('-'))
            # Regions of 1 GiB or more are only reserved (the address
            # sanitizer's shadow and heap reserve terabytes): not read.
            if fields[1][0] != 'r' or end - start >= 1 << 30:
                continue
            try:
                mem.seek(start)
                data = mem.read(end - start)
            except (OSError, ValueError):
                continue
            for name, form in forms.items():
                for match in re.finditer(re.escape(form), data):
                    found += 1
                    where = fields[5] if len(fields) > 5 else 'anonymous memory'
                    print('ClientMemoryScan: the password (%s) at %#x in %s' % (name, start + match.start(), where))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
