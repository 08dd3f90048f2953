#!/usr/bin/env python3
"""Copies stb_vorbis.h (Debian's libstb-dev) into the build tree with the mends below; the
build runs it when it is configured (cmake/stb_vorbis.cmake).

The mends close holes that a damaged file opens in this version's code: a sample far out
of range overflows the fast conversion to 16 bits and the test of its range; a codebook's
count of values is found through floating point that a dimension of 0 turns into an
infinity converted to int; lengths read from the file are used unchecked, so a negative or huge one wraps the size asked of the
decoder's arena and the reads that follow write past what was given; and a file whose
comment list does not fit leaves a count behind that the clean-up then walks through a
null list. Each mend names the exact text it replaces and how often it stands there, so a
libstb-dev whose code has changed stops the build instead of building unmended.

Usage: mend_stb_vorbis.py SOURCE OUT"""
import sys

MENDS = [
    # The fast float-to-int conversion subtracts in int, which overflows for the huge
    # values a damaged file decodes to; in unsigned it wraps, as intended, and the sample is
    # clamped after it all the same.
    ("   #define FAST_SCALED_FLOAT_TO_INT(temp,x,s) (temp.f = (x) + MAGIC(s), temp.i - ADDEND(s))",
     "   #define FAST_SCALED_FLOAT_TO_INT(temp,x,s) (temp.f = (x) + MAGIC(s), "
     "(int) ((unsigned int) temp.i - (unsigned int) ADDEND(s)))", 1),
    # and so is the test of its range that follows, at each of the four conversions.
    ("if ((unsigned int) (v + 32768) > 65535)", "if ((unsigned int) v + 32768u > 65535u)", 4),
    # The number of values of a lookup-1 codebook, the largest r whose dim-th power is at
    # most entries, by whole numbers (a binary search with the power cut off once it is too
    # large) rather than through floating point, whose infinities a dimension of 0 or a
    # large one turn into undefined conversions to int.
    ("""static int lookup1_values(int entries, int dim)
{
   int r = (int) floor(exp((float) log((float) entries) / dim));
   if ((int) floor(pow((float) r+1, dim)) <= entries)   // (int) cast for MinGW warning;
      ++r;                                              // floor() to avoid _ftol() when non-CRT
   if (pow((float) r+1, dim) <= entries)
      return -1;
   if ((int) floor(pow((float) r, dim)) > entries)
      return -1;
   return r;
}""",
     """static int lookup1_values(int entries, int dim)
{
   int lo = 0, hi = entries;
   if (dim <= 0 || entries < 0) return -1;
   while (lo < hi) {
      int mid = lo + (hi - lo + 1) / 2, i;
      long long p = 1;
      for (i = 0; i < dim && p <= entries; ++i) p *= mid;
      if (p <= entries) lo = mid; else hi = mid - 1;
   }
   return lo;
}"""),
    # A size that is negative or beyond 1 GB is no allocation.
    ("static void *setup_malloc(vorb *f, int sz)\n{\n",
     "static void *setup_malloc(vorb *f, int sz)\n{\n   if (sz < 0 || sz > (1 << 30)) return NULL;\n"),
    ("static void *setup_temp_malloc(vorb *f, int sz)\n{\n",
     "static void *setup_temp_malloc(vorb *f, int sz)\n{\n   if (sz < 0 || sz > (1 << 30)) return NULL;\n"),
    # The vendor string's length, the comment count and each comment's length.
    ("   len = get32_packet(f);\n   f->vendor = ",
     "   len = get32_packet(f);\n"
     "   if (len < 0 || len > (1 << 24)) return error(f, VORBIS_invalid_setup);\n"
     "   f->vendor = "),
    ("   f->comment_list_length = get32_packet(f);\n   f->comment_list = NULL;\n",
     "   f->comment_list_length = get32_packet(f);\n   f->comment_list = NULL;\n"
     "   if (f->comment_list_length < 0 || f->comment_list_length > (1 << 20)) {\n"
     "      f->comment_list_length = 0;\n"
     "      return error(f, VORBIS_invalid_setup);\n"
     "   }\n"),
    ("      if (f->comment_list == NULL)                  return error(f, VORBIS_outofmem);",
     "      if (f->comment_list == NULL) { f->comment_list_length = 0; return error(f, VORBIS_outofmem); }"),
    ("      len = get32_packet(f);\n      f->comment_list[i] = ",
     "      len = get32_packet(f);\n"
     "      if (len < 0 || len > (1 << 24)) { f->comment_list_length = i; return error(f, VORBIS_invalid_setup); }\n"
     "      f->comment_list[i] = "),
    ("      if (f->comment_list[i] == NULL)               return error(f, VORBIS_outofmem);",
     "      if (f->comment_list[i] == NULL) { f->comment_list_length = i; return error(f, VORBIS_outofmem); }"),
]


def main():
    source, out = sys.argv[1], sys.argv[2]
    with open(source, encoding="latin-1") as f:
        text = f.read()
    for mend in MENDS:
        old, new = mend[0], mend[1]
        times = mend[2] if len(mend) > 2 else 1
        if text.count(old) != times:
            sys.exit(f"{source} does not hold the code scripts/mend_stb_vorbis.py mends ({times} "
                     f"times): see whether this version still needs it:\n{old}")
        text = text.replace(old, new)
    with open(out, "w", encoding="latin-1") as f:
        f.write(text)


if __name__ == "__main__":
    main()
