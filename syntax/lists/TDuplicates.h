#pragma once

// What a sorted string list does with a string it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };
