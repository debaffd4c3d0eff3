/*
 * Keeps a counted array of pointers in one heap block that grows by doubling. Insertions go
 * through PtrListInsertAt, which makes room with Grow before it shifts the later items up; removal
 * shifts them back down and leaves the capacity as it was. Null lists and out-of-range indexes are
 * turned away before the array is touched. Growth moves the array, so an address inside items may
 * not outlive an insertion.
 */
#include "engine/PtrList.h"

#include <cstring>

#include "engine/AudioObject.h"

namespace {

// The new block is filled before the old one is freed, and the fields change only once the
// allocation has succeeded. Capacity 0 becomes 2, 2 becomes 4.
AudioError Grow(PtrList* list)
{
    if (list->count < list->capacity)
        return AudioOk;
    const int32_t capacity = list->capacity > 0 ? list->capacity * 2 : 2;
    void** items = static_cast<void**>(AudioMalloc(sizeof(void*) * static_cast<size_t>(capacity)));
    if (!items)
        return AudioOutOfMemory;
    if (list->count > 0)
        std::memcpy(items, list->items, sizeof(void*) * static_cast<size_t>(list->count));
    AudioFree(list->items);
    list->items = items;
    list->capacity = capacity;
    return AudioOk;
}

}  // namespace

PtrList* PtrListNewWithCapacity(int32_t capacity)
{
    if (capacity < 0)
        return nullptr;
    PtrList* list = static_cast<PtrList*>(AudioCalloc(1, sizeof(PtrList)));
    if (!list)
        return nullptr;
    // Capacity 0 still allocates one slot, so a null result means failure; the recorded capacity
    // stays 0 and the first insertion replaces the block.
    list->items = static_cast<void**>(AudioCalloc(capacity > 0 ? static_cast<size_t>(capacity) : 1, sizeof(void*)));
    if (!list->items) {
        AudioFree(list);
        return nullptr;
    }
    list->capacity = capacity;
    return list;
}

PtrList* PtrListNew()
{
    return PtrListNewWithCapacity(2);
}

AudioError PtrListAppend(PtrList* list, void* item)
{
    if (!list)
        return AudioCallerError;
    return PtrListInsertAt(list, item, list->count);
}

AudioError PtrListInsertAt(PtrList* list, void* item, int32_t index)
{
    if (!list || index < 0 || index > list->count)
        return AudioCallerError;
    const AudioError status = Grow(list);
    if (status != AudioOk)
        return status;
    // With count 3 and index 1, the pointers in slots 1 and 2 move to 2 and 3; the ranges overlap,
    // hence memmove.
    std::memmove(list->items + index + 1, list->items + index, sizeof(void*) * static_cast<size_t>(list->count - index));
    list->items[index] = item;
    ++list->count;
    return AudioOk;
}

AudioError PtrListReplace(PtrList* list, void* oldItem, void* newItem)
{
    if (!list || !oldItem || !newItem)
        return AudioCallerError;
    for (int32_t i = 0; i < list->count; ++i)
        if (list->items[i] == oldItem)
            list->items[i] = newItem;
    return AudioOk;
}

int32_t PtrListCount(const PtrList* list)
{
    return list ? list->count : 0;
}

void* PtrListGet(const PtrList* list, int32_t index)
{
    if (!list || index < 0 || index >= list->count)
        return nullptr;
    return list->items[index];
}

AudioError PtrListRemoveAt(PtrList* list, int32_t index)
{
    if (!list || index < 0 || index >= list->count)
        return AudioCallerError;
    std::memmove(list->items + index, list->items + index + 1, sizeof(void*) * static_cast<size_t>(list->count - index - 1));
    --list->count;
    return AudioOk;
}

int PtrListEqual(const PtrList* a, const PtrList* b)
{
    // Two null lists are equal; a null list never equals a real one.
    if (!a || !b || a->count != b->count)
        return a == b ? 1 : 0;
    for (int32_t i = 0; i < a->count; ++i)
        if (a->items[i] != b->items[i])
            return 0;
    return 1;
}

void PtrListFree(PtrList* list)
{
    if (!list)
        return;
    AudioFree(list->items);
    AudioFree(list);
}

void PtrListFreeAll(PtrList* list)
{
    if (!list)
        return;
    // Each slot is freed in turn, so an item must not sit in two slots.
    for (int32_t i = 0; i < list->count; ++i)
        AudioFree(list->items[i]);
    PtrListFree(list);
}
