"""The median time of one call, in microseconds: `rounds` samples of `calls`
calls each (shared by the benchmark scripts of this folder)."""
import statistics
import time


def median_us(call, rounds=101, calls=200):
    samples = []
    for _ in range(rounds):
        start = time.perf_counter()
        for _ in range(calls):
            call()
        samples.append((time.perf_counter() - start) / calls * 1e6)
    return statistics.median(samples)
