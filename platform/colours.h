// The window's own colours against the system's colour scheme. Its picture
// and its fixed colours do not follow the scheme, so what is drawn on them
// must not either; the standard controls do.
#pragma once

#include "platform/description.h"

namespace jadwal::platform {

// The standard light scheme's window text and edit background: what a
// description's default text colour and default background were drawn for.
constexpr Colour standardText = 0x00000000;
constexpr Colour standardEditBackground = 0x00FFFFFF;

// The contrast ratio of two colours as sRGB, from 1 (the same) to 21 (black
// on white): the lighter one's relative luminance plus 0.05 over the
// darker one's.
double contrastRatio(Colour a, Colour b);

// The text colour of a label, which is drawn over the window's picture and
// background, never over the scheme's window colour.
constexpr Colour labelText(const ControlDescription& label) {
  return label.textColour ? *label.textColour : standardText;
}

// The background of an edit whose text has its own colour: the scheme's,
// unless that text reads worse on it than on the standard background.
Colour editBackground(Colour text, Colour schemeBackground);

}  // namespace jadwal::platform
