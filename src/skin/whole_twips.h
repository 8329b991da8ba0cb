#pragma once

// Lengths in twips become whole twips where they are assigned to a control: the nearest whole
// number, halves to the even neighbour (3663.5 gives 3664, 1436.5 gives 1436). Values beyond the
// range of int (only from absurd stored geometry) stop at its ends; a value that is not a number
// gives 0.
namespace vyro::skin {

int WholeTwips(double twips);

// A size as a control takes it: a negative width or height is 0.
int NonNegative(int length);

}  // namespace vyro::skin
