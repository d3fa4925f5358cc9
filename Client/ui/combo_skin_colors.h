// The skin's colours on a combo box, applied by its owner before showing it.
#pragma once

class CSkinComboBox;

// Faces from the list and frame colours, the list on the frame colour.
void SetComboSkinColors(CSkinComboBox& combo);
// The same with a white dropped list.
void SetComboSkinColorsWhite(CSkinComboBox& combo);
