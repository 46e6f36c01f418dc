"""Checks that carry on after one fails, for the drivers that run many
cases in one go: each failed check is printed and counted, and verdict()
prints the outcome and gives the exit code."""


class Expectations:
    def __init__(self):
        self.failures = []

    def __call__(self, condition, what):
        if not condition:
            self.failures.append(what)
            print(f"FAILED: {what}", flush=True)

    def verdict(self):
        print("failed" if self.failures else "passed")
        return 1 if self.failures else 0
