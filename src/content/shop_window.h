#pragma once
// The shop window of the menu scenes: a rounded frame over a dimmed backdrop, two tabs on its
// top edge (coins, loot boxes), the coins page with its three packs and the loot box page with
// its three boxes, and a close button. It starts hidden; the header's shop buttons open it.

class HeaderUI;
class RectTransform;
class Shop;

/// Builds the window and its controllers into the menu's interface root; the header's shop
/// buttons open it and a bought box flies to the header's box counter.
Shop* BuildShopWindow(RectTransform* root, HeaderUI* header);
