// Nothing: the shared object built from this file and one whole static area shows that the area links alone.
