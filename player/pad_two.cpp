/*
 * Pads a text shorter than two characters with one "0": "7" becomes "07", an empty text "0".
 */
#include "player/pad_two.h"

std::string PadTwo(const std::string& Text) {
  return Text.size() < 2 ? "0" + Text : Text;
}
