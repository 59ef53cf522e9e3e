// The labels of the 256 item codes, built from 128 base names.
#pragma once

#include <array>
#include <string_view>

namespace questmoor {

// Gives each one-byte item code a label while spelling out only half of them. A code below 128
// indexes the base names directly, so an entry's position is its code and reordering the list
// relabels items. A higher code takes the name 128 places lower with "@" in front: 129 becomes
// "@Club" and 254 "@Black Raven". The full table is built on the first call of itemLabel and kept,
// so the views it returns stay valid between calls. A code outside the table, such as 256 or -1,
// makes the lookup throw std::out_of_range.
inline constexpr int itemCount = 256;
// This code has the high bit set too, so the table builder must test for it before it marks a
// name. Otherwise 255 would index base name 127 and read "@Sword Horned" instead of "nothing".
inline constexpr int emptyItemCode = 255;

// Names of codes 0-127; codes 128-254 are the same items with the code's high bit set.
inline constexpr std::array<std::string_view, 128> itemBaseNames{
    "Cypress stick", "Club", "Copper sword", "Magic Knife", "Iron Spear", "Battle Axe",
    "Broad Sword", "Wizard's Wand", "Poison Needle", "Iron Claw", "Thorn Whip", "Giant Shears",
    "Chain Sickle", "Thor's Sword", "Snowblast Sword", "Demon Axe", "Staff of Rain",
    "Sword of Gaia", "Staff of Reflection", "Sword of Destruction", "Multi-Edge Sword",
    "Staff of Force", "Sword of Illusion", "Zombie Slasher", "Falchon Sword", "Sledge Hammer",
    "Thunder Sword", "Staff of Thunder", "Sword of Kings", "Orochi Sword", "Dragon Killer",
    "Staff of Judgement", "Clothes", "Training Suit", "Leather Armor", "Flashy Clothes",
    "Half Plate Armor", "Full Plate Armor", "Magic Armor", "Cloak of Evasion",
    "Armor of Radiance", "Iron Apron", "Animal Suit", "Fightting Suit", "Sacred Robe",
    "Armor of Hades", "Water Flying Cloth", "Chain Mail", "Wayfarers Clothes",
    "Revealing Swimsuit", "Magic Bikini", "Shell Armor", "Armor of Terrafirma", "Dragon Mail",
    "Swordedge Armor", "Angel's Robe", "Leather Shield", "Iron Shield", "Shield of Strength",
    "Shield of Heroes", "Shield of Sorrow", "Bronze Shield", "Silver Shield", "Golden Crown",
    "Iron Helmet", "Mysterious Hat", "Unlucky Helmet", "Turban", "Noh Mask", "Leather Helmet",
    "Iron Mask", "Sacred Amulet", "Ring of Life", "Shoes of Happiness", "Golden Claw",
    "Meteorite Armband", "Book of Satori", "'empty somthing'", "Wizard's Ring", "Black Pepper",
    "Sage's Stone", "Mirror of Ra", "Vase of Draught", "Lamp of Darkness", "Staff of Change",
    "Stone of Life", "Invisibility Herb", "Magic Ball", "Thief's Key", "Magic Key", "Final Key",
    "Dream Ruby", "Wake-up Powder", "Royal Scroll", "Oricon", "Strength Seed", "Agility Seed",
    "Vitality Seed", "Luck Seed", "Intelligence Seed", "Acorns of Life", "Medical Herb",
    "Antidote Herb", "Fairy Water", "Wing of Wyvern", "Leaf of the World Tree", "'Empty'",
    "Locket of Love", "Full Moon Herb", "Water Blaster", "Sailors Thigh Bone", "Echoing Flute",
    "Fairy Flute", "Silver Harp", "Sphere of Light", "Poison Moth Powder", "Spiders Web",
    "Stone of Sunlight", "Rainbow Drop", "Silver Orb", "Red Orb", "Yellow Orb", "Purple Orb",
    "Blue Orb", "Green Orb", "Stick Slime", "Black Raven", "Sword Horned",
};

// The label of a code 0-255: the base name, "@" and the base name for a high-bit code, or
// "nothing" for the empty slot.
std::string_view itemLabel(int code);

}  // namespace questmoor
