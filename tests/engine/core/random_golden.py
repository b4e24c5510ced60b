#!/usr/bin/env python3
# Works out the expected numbers of random_test.cpp without the C++ code: the 64-bit Mersenne twister
# from its published recurrence, then the rejection, 24-bit float, disc and seed-mixing rules by hand.
# Run: python3 tests/engine/core/random_golden.py
import struct
M64 = (1 << 64) - 1
class MT64:
    def __init__(self, seed):
        self.mt = [0]*312
        self.mt[0] = seed & M64
        for i in range(1, 312):
            self.mt[i] = (6364136223846793005 * (self.mt[i-1] ^ (self.mt[i-1] >> 62)) + i) & M64
        self.i = 312
    def next(self):
        if self.i >= 312:
            for k in range(312):
                x = (self.mt[k] & 0xFFFFFFFF80000000) | (self.mt[(k+1) % 312] & 0x7FFFFFFF)
                xa = x >> 1
                if x & 1: xa ^= 0xB5026F5AA96619E9
                self.mt[k] = self.mt[(k+156) % 312] ^ xa
            self.i = 0
        y = self.mt[self.i]; self.i += 1
        y ^= (y >> 29) & 0x5555555555555555
        y ^= (y << 17) & 0x71D67FFFEDA60000
        y ^= (y << 37) & 0xFFF7EEE000000000
        y ^= y >> 43
        return y & M64
def f32(x): return struct.unpack('f', struct.pack('f', x))[0]
def rng_range(mt, lo, hi):
    if hi <= lo: return lo
    span = hi - lo
    limit = M64 - (M64 % span)
    while True:
        d = mt.next()
        if d < limit: return lo + d % span
def value(mt):
    return f32(f32(mt.next() >> 40) / f32((1 << 24) - 1))
def frange(mt, lo, hi):
    span = f32(f32(hi) - f32(lo))
    return f32(f32(lo) + span * value(mt))
def circle(mt):
    while True:
        x = frange(mt, -1.0, 1.0); y = frange(mt, -1.0, 1.0)
        if x*x + y*y <= 1.0: return (x, y)
def derive(base, purpose):
    h = 1469598103934665603
    for c in purpose.encode():
        h ^= c; h = (h * 1099511628211) & M64
    z = (base ^ h) & M64
    z = (z + 0x9e3779b97f4a7c15) & M64
    z = ((z ^ (z >> 30)) * 0xbf58476d1ce4e5b9) & M64
    z = ((z ^ (z >> 27)) * 0x94d049bb133111eb) & M64
    return z ^ (z >> 31)
# sanity: the standard's check value of mt19937_64
m = MT64(5489)
for _ in range(9999): m.next()
assert m.next() == 9981545732273789042
m = MT64(2026)
print("u32", [m.next() & 0xFFFFFFFF for _ in range(3)])
m = MT64(2026)
print("range06", [rng_range(m, 0, 6) for _ in range(8)])
print("range_neg", [rng_range(m, -1000000, 1000001) for _ in range(3)])
print("range_full", [rng_range(m, -2**31, 2**31-1) for _ in range(2)])
m = MT64(2026)
print("value", [repr(value(m)) for _ in range(3)])
print("frange", [repr(frange(m, -3.5, 12.25)) for _ in range(3)])
print("circle", [tuple(map(repr, circle(m))) for _ in range(2)])
print("derive", [derive(1, "waves"), derive(1, "combat"), derive(42, "")])
