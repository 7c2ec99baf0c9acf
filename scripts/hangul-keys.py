#!/usr/bin/env python3
"""Turns a key script with Hangul in it into one the headless driver plays:
every Hangul syllable becomes the keys that type it on the 2-beolsik layout
(홍길동 -> ghdrlfehd), and lines whose first mark is '#' are comments and
are dropped. The program's Hangul input must be on where such text is typed.
usage: hangul-keys.py < SCRIPT.keys > PLAIN.keys"""
import sys

# The 2-beolsik keys of the 19 initials, the 21 medials (a compound vowel as
# its two keys) and the 27 finals (a compound final as its two keys), in
# Unicode's order of the jamo.
INITIALS = "r R s e E f a q Q t T d w W c z x v g".split()
MEDIALS = "k o i O j p u P h hk ho hl y n nj np nl b m ml l".split()
FINALS = [""] + "r R rt s sw sg e f fr fa fq ft fx fv fg a q qt t T d w c z x v g".split()


def keys_for(ch):
    code = ord(ch) - 0xAC00
    if not 0 <= code < 11172:
        return ch
    return INITIALS[code // 588] + MEDIALS[code % 588 // 28] + FINALS[code % 28]


def main():
    for line in sys.stdin:
        if line.lstrip().startswith("#"):
            continue
        sys.stdout.write("".join(keys_for(ch) for ch in line))


if __name__ == "__main__":
    main()
