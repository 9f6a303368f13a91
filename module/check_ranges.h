// The byte ranges of the simulator's libraries that the module checks before it touches them:
// the code around every site it patches or reads an address from. Absolute addresses in that
// code (which the loader relocates) sit in the gaps between ranges.
//
// The expected bytes belong to one simulator build; tools/check_table_gen.cpp reads them from
// that build's libraries into a check_tables_<build>.cpp.
#pragma once

#include <cstdint>

namespace zelto::module {

struct CheckRange {
  std::uint32_t offset;
  std::uint32_t length;
};

inline constexpr CheckRange kG3dRanges[] = {{97239, 2}, {97241, 15}, {97256, 4}};

inline constexpr CheckRange kWindowCameraRanges[] = {
    {10490, 11}, {10508, 3},  {10524, 17}, {9355, 11},  {9386, 4},   {9390, 6},
    {9400, 4},   {9760, 34},  {9798, 26},  {9828, 2},   {9834, 20},  {9858, 10},
    {9868, 5},   {9873, 1},   {9878, 16},  {12174, 5},  {12556, 4},  {14928, 44},
    {14976, 36}, {12064, 11}, {14720, 2},  {11472, 1},  {11477, 14}, {11984, 28},
    {12012, 5},  {12017, 8},  {12029, 23}, {11344, 17}, {11432, 27}};

inline constexpr CheckRange kWindowViewNameRanges[] = {
    {36672, 11}, {36689, 3}, {36702, 1}, {36707, 1}, {36708, 1}, {36713, 1},
    {36714, 1},  {36719, 1}, {38208, 11}, {38225, 3}, {38255, 1}, {38260, 2},
    {38278, 1},  {38283, 2}, {38301, 1}, {38306, 2}};

inline constexpr CheckRange kSim1Ranges[] = {{10128, 108}};

inline constexpr CheckRange kPanelsRanges[] = {{300688, 1}, {300693, 68}, {300832, 2}, {300838, 6}};

inline constexpr CheckRange kUtilRanges[] = {{34048, 63}};

}  // namespace zelto::module
