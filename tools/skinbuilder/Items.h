#pragma once
// The skin's item table: items 1 to 490 with their names, rooms, rectangles
// in the layout, colour-key flags, roles and pictures.
#include "Canvas.h"

#include <string>
#include <vector>

namespace skin {

constexpr int kItemCount = 490;

struct Item {
    int number = 0;
    std::string name;   // at most 16 characters
    std::string room;   // "control", "remix", "recording", "credits", "start" or "-"
    Rect rect;          // placement and size in the layout
    bool keyed = false;
    std::string role;   // what the user-interface tests click on
    Canvas art;
};

struct SkinArt {
    std::vector<Item> items;  // items[n - 1] is item n
    Canvas splash;
    Canvas credits;
    // The Editing Studio's own file: editor[n - 1] is its item n.
    std::vector<Item> editor;
};

SkinArt BuildSkin();

}  // namespace skin
