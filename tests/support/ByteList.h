#pragma once

#include <initializer_list>
#include <string>

// Bytes written as numbers (0 to 255), for data with bytes that have no
// readable character.
std::string Bytes(std::initializer_list<int> Values);
