#pragma once
// Numbers as the program writes them: a blank (or "-") and the digits,
// whole-valued reals without a decimal point: " 1000", " 0", "-5".

#include <string>

namespace pc {

std::string NumberText(double value);
std::string NumberText(int value);

}  // namespace pc
