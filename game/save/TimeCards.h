#pragma once
// The shop's two time cards, as the saved game holds them among its products,
// and the seconds each adds to every level.

inline constexpr int kTimeCardId = 32;
inline constexpr int kLongTimeCardId = 33;
inline constexpr int kTimeCardSeconds = 30;
inline constexpr int kLongTimeCardSeconds = 60;
