#!/usr/bin/env python3
"""Python models of the benchmark programs: prints, for each program, the
port writes it must make, in the "# expect:" form of its first lines
(b = byte, w = word, an address before ':' when it is not 4096).

The expectations in the .pas files were written from these models, which
follow the programs' descriptions with Python integers masked to 16 bits.
Run with --check to compare them with the lines in the files.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Noise, a good packet, noise, a bad check byte, a good one, an empty one
# and one whose sum passes 255; the count of bytes comes first.
PACKET_STREAM = [7, 170, 3, 10, 20, 30, 60, 9, 170, 2, 5, 6, 12, 170, 1, 200, 200,
                 170, 0, 0, 170, 2, 250, 10, 4]
PACKET_INPUT = [len(PACKET_STREAM)] + PACKET_STREAM


def lcg(count):
    seed, values = 1, []
    for _ in range(count):
        seed = (seed * 25173 + 13849) & 0xFFFF
        values.append(seed)
    return values


def sieve():
    flags = [True] * 200
    primes = []
    for i in range(2, 200):
        if flags[i]:
            primes.append(i)
            for j in range(i + i, 200, i):
                flags[j] = False
    return ["b%d" % p for p in primes] + ["w%d" % len(primes)]


def sort():
    return ["w%d" % v for v in sorted(lcg(24))]


def checksum():
    data = [v >> 8 for v in lcg(32)]
    crc, sum1, sum2 = 0xFFFF, 0, 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021 if crc & 0x8000 else crc << 1) & 0xFFFF
        sum1 = (sum1 + byte) % 255
        sum2 = (sum2 + sum1) % 255
    return ["w%d" % crc, "w%d" % (sum2 * 256 + sum1)]


def filter_():
    y, writes = 0, []
    for seed in lcg(32):
        x = seed >> 8
        y = (y - (y >> 2) + (x << 6)) & 0xFFFF
        writes.append("b%d" % (y >> 8))
    return writes + ["w%d" % y]


def packets():
    count, stream = PACKET_INPUT[0], PACKET_INPUT[1:]
    state, good, bad, writes = 0, 0, 0, []
    length = remaining = total = 0
    for b in stream[:count]:
        if state == 0:
            state = 1 if b == 170 else 0
        elif state == 1:
            length, remaining, total = b, b, 0
            state = 3 if b == 0 else 2
        elif state == 2:
            total += b
            remaining -= 1
            state = 3 if remaining == 0 else 2
        else:
            if total & 0xFF == b:
                writes.append("w%d" % total)
                good += 1
            else:
                writes.append("4097:b%d" % length)
                bad += 1
            state = 0
    return writes + ["w%d" % good, "w%d" % bad]


def recursive():
    def fib(n):
        return n if n < 2 else fib(n - 1) + fib(n - 2)

    def gcd(a, b):
        return a if b == 0 else gcd(b, a % b)

    def fact(n):
        return 1 if n == 0 else (n * fact(n - 1)) & 0xFFFF

    def ack(m, n):
        if m == 0:
            return n + 1
        if n == 0:
            return ack(m - 1, 1)
        return ack(m - 1, ack(m, n - 1))

    writes = ["w%d" % fib(i) for i in range(0, 17, 4)]
    return writes + ["w%d" % v for v in (gcd(46368, 28657), gcd(1071, 462), fact(8), ack(2, 3))]


PROGRAMS = {"sieve": sieve, "sort": sort, "checksum": checksum, "filter": filter_,
            "packets": packets, "recursive": recursive}


def expect_lines(name):
    with open(os.path.join(HERE, name + ".pas")) as f:
        return " ".join(line.split(":", 1)[1].strip() for line in f
                        if line.startswith("# expect:"))


def main():
    failures = 0
    for name, model in PROGRAMS.items():
        writes = " ".join(model())
        if "--check" in sys.argv:
            if expect_lines(name) != writes:
                print("%s: the file expects %s\n  the model gives %s" % (name, expect_lines(name), writes))
                failures += 1
        else:
            print("%s: # expect: %s" % (name, writes))
    if "--check" not in sys.argv:
        print("packets: # input: %s" % ",".join(map(str, PACKET_INPUT)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
