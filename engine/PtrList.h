#pragma once
// The engine's growable list of pointers. The list does not own its items
// unless it is freed with PtrListFreeAll.
#include <cstdint>

#include "engine/AudioError.h"

struct PtrList {
    int32_t capacity;  // slots allocated
    int32_t count;     // slots in use
    void** items;      // items 0 .. count - 1 in order
};

PtrList* PtrListNewWithCapacity(int32_t capacity);
PtrList* PtrListNew();  // capacity 2
// Appends, doubling the slots when full (2 and the list unchanged when that fails).
AudioError PtrListAppend(PtrList* list, void* item);
// Inserts before index (index = count appends); later items move up.
AudioError PtrListInsertAt(PtrList* list, void* item, int32_t index);
// Every slot holding oldItem gets newItem.
AudioError PtrListReplace(PtrList* list, void* oldItem, void* newItem);
int32_t PtrListCount(const PtrList* list);
void* PtrListGet(const PtrList* list, int32_t index);  // NULL outside 0 .. count - 1
AudioError PtrListRemoveAt(PtrList* list, int32_t index);
int PtrListEqual(const PtrList* a, const PtrList* b);
void PtrListFree(PtrList* list);     // the slots and the list, not the items
void PtrListFreeAll(PtrList* list);  // every item (AudioFree), then the list
