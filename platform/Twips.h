#pragma once

namespace hvx {

// Sizes and positions given in twips; 15 twips make one pixel at 96 dpi.
constexpr int twipsPerPixel = 15;
constexpr int tw(int twips) { return twips / twipsPerPixel; }
constexpr int toTwips(int pixels) { return pixels * twipsPerPixel; }

} // namespace hvx
