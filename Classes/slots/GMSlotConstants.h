// Sheets of the floating slots; their own file names serve as their sheet keys.
#pragma once

inline constexpr char kPathNongTrai[] = "nongtraivuive.plist";
inline constexpr char kPathThanQuay[] = "trungphucsinh.plist";
