#pragma once
// Resource ids of the studio's own resources (its string table entries are
// used by number where they are shown).
#define IDI_STUDIO 104
