// A small program that only carries a version resource (or none): the
// version-gate and self-update fixtures.
int main() { return 0; }
