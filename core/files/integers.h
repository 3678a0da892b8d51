// Two small integer helpers that the programs share.
#pragma once

// a mod b in 0..b-1 for positive b; 0 when b is 0.
int positive_modulo(int a, int b);

// A character code held in a signed char, as 0..255.
inline int char_to_unsigned(int code) { return code < 0 ? code + 256 : code; }
