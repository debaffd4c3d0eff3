#pragma once
// Links every stored class of the studio's documents into a fuzz program,
// so that an archive naming one finds it registered there as in the
// studio (a class left out by the linker would read as an unknown class).
void LinkStudioClasses();
// Once per program: the studio's classes linked and the main pool reserved
// (quiet) with `bytes`; false when the pool could not be had.
bool PrepareStudioPool(unsigned bytes);
